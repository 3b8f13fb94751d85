#pragma once
// The statements the registry runs most, with parameters taken from the data folder's own rows.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Connection.h"
#include "Statements.h"

namespace zav::bench {

struct BenchCase {
  std::string label = {};
  std::string table = {};    // the file whose sequential reading is the baseline
  double goal = 0;           // highest ratio to the baseline allowed; 0 for none
  bool write = false;        // a changing statement, committed in its own transaction
  bool freshConnection = false;  // run by a new connection each time, as a store operation does
  bool newProcess = false;       // run as the first query of a program just started
  std::size_t rowLimit = 0;  // rows of the result read, as a grid reads its first screen; 0: all
  /// The statement of the n-th run (parameters vary so no run repeats the last one's rows).
  std::function<Statement(std::size_t run)> statement = {};
  /// A changing statement committed, untimed, before each run (a save before the list reopens).
  std::function<Statement(std::size_t run)> before = {};
  bool remoteBefore = false;  // `before` is committed by another process (another computer)
};

/// The label of the case whose statement is the act store's committed UPDATE of an act.
inline constexpr const char* kUpdateActLabel = "UPDATE one act, committed";

/// The cases: reads first, then those that write (a changed table is read anew, which would
/// disturb the reads after it), the INSERT last (it grows the act table).
std::vector<BenchCase> makeCases(db::Connection& connection);

}  // namespace zav::bench
