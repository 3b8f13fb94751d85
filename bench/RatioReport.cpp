#include "RatioReport.h"

#include <algorithm>
#include <cstdio>

namespace zav::bench {

void TimeCollector::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
    double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
    std::string name = run.run_name.function_name;
    auto found = best_.find(name);
    if (found == best_.end()) best_.emplace(name, perIteration);
    else found->second = std::min(found->second, perIteration);
  }
  ConsoleReporter::ReportRuns(runs);
}

double TimeCollector::seconds(const std::string& name) const {
  auto found = best_.find(name);
  return found == best_.end() ? -1 : found->second;
}

namespace {

std::string ratioText(double numerator, double denominator) {
  if (numerator < 0 || denominator <= 0) return "-";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", numerator / denominator);
  return buffer;
}

}  // namespace

GoalCount printRatioTable(const TimeCollector& times, const std::vector<RatioLine>& lines,
                          std::ostream& out) {
  GoalCount count;
  char row[256];
  std::snprintf(row, sizeof row, "\n%-44s %12s %6s %6s %10s\n", "statement", "/ baseline", "goal",
                "met?", "/ SQLite");
  out << row << std::string(82, '-') << '\n';
  for (const RatioLine& line : lines) {
    double ours = times.seconds(line.benchmark);
    double baseline = times.seconds(line.baseline);
    std::string goal = "-", met = "-";
    if (line.goal > 0) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "%.2f", line.goal);
      goal = buffer;
      if (ours >= 0 && baseline > 0) {
        bool ok = ours / baseline <= line.goal;
        met = ok ? "yes" : "NO";
        ++(ok ? count.met : count.missed);
      } else {
        ++count.unmeasured;
      }
    }
    std::string peer = line.peer.empty() ? "-" : ratioText(ours, times.seconds(line.peer));
    std::snprintf(row, sizeof row, "%-44s %12s %6s %6s %10s\n", line.label.c_str(),
                  ratioText(ours, baseline).c_str(), goal.c_str(), met.c_str(), peer.c_str());
    out << row;
  }
  return count;
}

}  // namespace zav::bench
