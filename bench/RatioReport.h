#pragma once
// Collects the time per iteration of every benchmark of the run and prints the statements' times
// as ratios: to the baseline of reading the table's file once, and to the peer engine.

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace zav::bench {

/// Which time per iteration stands for a benchmark's repetitions: the best (the smallest, the
/// least disturbed by other work on the machine), or the median (what a user meets, a wait for
/// the disk included).
enum class Statistic { Best, Median };

/// Prints like the console reporter and keeps each benchmark's times per iteration, one per
/// repetition.
class TimeCollector : public benchmark::ConsoleReporter {
 public:
  explicit TimeCollector(Statistic statistic = Statistic::Best) : statistic_(statistic) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  /// Seconds per iteration over the repetitions, by the statistic; a negative number when the
  /// benchmark did not run or failed.
  double seconds(const std::string& name) const;

 private:
  Statistic statistic_;
  std::map<std::string, std::vector<double>> times_;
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
