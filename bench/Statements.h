#pragma once
// A statement as both engines run it: its text (tables named by quoted file name, :NAME
// parameters) and the parameter values.

#include <string>
#include <utility>
#include <vector>

#include "Value.h"

namespace zav::bench {

using Parameters = std::vector<std::pair<std::string, db::Value>>;

struct Statement {
  std::string sql;
  Parameters parameters;
};

}  // namespace zav::bench
