#pragma once
// Collects the time per iteration of every benchmark of the run and prints the statements' times
// as ratios: to the baseline of reading the table's file once, and to the peer engine.

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace zav::bench {

/// Prints like the console reporter and keeps each benchmark's best time per iteration (the
/// smallest over its repetitions: the least disturbed by other work on the machine).
class TimeCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  /// Seconds per iteration; a negative number when the benchmark did not run or failed.
  double seconds(const std::string& name) const;

 private:
  std::map<std::string, double> best_;
};

struct RatioLine {
  std::string label;
  std::string benchmark;  // ours
  std::string baseline;   // reading the table's file
  std::string peer;       // the same statement in SQLite; empty when there is none
  double goal = 0;        // highest ratio to the baseline allowed; 0 when there is no goal
  double peerGoal = 1.0;  // highest ratio to SQLite allowed
};

struct GoalCount {
  int met = 0;
  int missed = 0;
  int unmeasured = 0;  // the statement or its baseline was left out of the run (or failed)
  std::vector<std::string> missedGoals;  // "<statement> / baseline" or "<statement> / SQLite"
};

/// Prints the table of ratios and counts the goals.
GoalCount printRatioTable(const TimeCollector& times, const std::vector<RatioLine>& lines,
                    std::ostream& out);

}  // namespace zav::bench
