/*
 * TimeCollector sits between the benchmark library and the ratio table. As runs are reported, it
 * keeps each benchmark's real time per iteration under its function name and still prints as the
 * console reporter does. printRatioTable then looks up each line's statement, baseline and
 * optional peer by name and reduces each to one time by the chosen statistic. It prints the ratios
 * and checks them against the goals, tallying the results into a GoalCount.
 */
#include "RatioReport.h"

#include <algorithm>
#include <cstdio>

namespace zav::bench {

void TimeCollector::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Aggregate rows produced by repetitions are skipped, as are failed and zero-iteration runs,
    // so only raw repetitions are stored.
    if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
    // Keyed by function name, so all repetitions of one benchmark land in one vector.
    times_[run.run_name.function_name].push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
  }
  ConsoleReporter::ReportRuns(runs);
}

double TimeCollector::seconds(const std::string& name) const {
  auto found = times_.find(name);
  if (found == times_.end() || found->second.empty()) return -1;
  // A sorted copy, so the stored times stay as they are in a const method.
  std::vector<double> times = found->second;
  std::sort(times.begin(), times.end());
  if (statistic_ == Statistic::Best) return times.front();
  const size_t middle = times.size() / 2;
  // For an odd count, the middle value: {1,2,3} gives 2. For an even count, the mean of the two
  // middle values: {1,2,3,4} gives 2.5.
  return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

namespace {

std::string ratioText(double numerator, double denominator) {
  // A negative time means the benchmark is missing; "-" is shown instead of a ratio.
  if (numerator < 0 || denominator <= 0) return "-";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", numerator / denominator);
  return buffer;
}

}  // namespace

namespace {

/// Counts one goal: the ratio of two times against the highest allowed; "yes", "NO" or "-".
std::string checkGoal(double numerator, double denominator, double goal, const std::string& name, GoalCount& count) {
  // A line without a goal is not counted at all, not even as unmeasured.
  if (goal <= 0) return "-";
  if (numerator < 0 || denominator <= 0) {
    ++count.unmeasured;
    return "-";
  }
  // A ratio exactly equal to the goal counts as met.
  if (numerator / denominator <= goal) {
    ++count.met;
    return "yes";
  }
  ++count.missed;
  count.missedGoals.push_back(name);
  return "NO";
}

}  // namespace

GoalCount printRatioTable(const TimeCollector& times, const std::vector<RatioLine>& lines,
                          std::ostream& out) {
  GoalCount count;
  char row[320];
  std::snprintf(row, sizeof row, "\n%-52s %10s %6s %5s %9s %6s %5s\n", "statement", "/ baseline", "goal", "met?",
                "/ SQLite", "goal", "met?");
  out << row << std::string(100, '-') << '\n';
  for (const RatioLine& line : lines) {
    double ours = times.seconds(line.benchmark);
    double baseline = times.seconds(line.baseline);
    std::string goal = "-";
    if (line.goal > 0) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "%.2f", line.goal);
      goal = buffer;
    }
    // The baseline goal is checked on every line; the peer goal only when a peer is named.
    std::string met = checkGoal(ours, baseline, line.goal, line.label + " / baseline", count);
    std::string peer = "-", peerGoal = "-", peerMet = "-";
    if (!line.peer.empty()) {
      const double theirs = times.seconds(line.peer);
      peer = ratioText(ours, theirs);
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "%.2f", line.peerGoal);
      peerGoal = buffer;
      peerMet = checkGoal(ours, theirs, line.peerGoal, line.label + " / SQLite", count);
    }
    std::snprintf(row, sizeof row, "%-52s %10s %6s %5s %9s %6s %5s\n", line.label.c_str(),
                  ratioText(ours, baseline).c_str(), goal.c_str(), met.c_str(), peer.c_str(), peerGoal.c_str(),
                  peerMet.c_str());
    out << row;
  }
  return count;
}

}  // namespace zav::bench
