#pragma once
// The columns of the registry's six tables, in table order, as the registry creates them.

#include <vector>

#include "DbfTable.h"

namespace zav::bench {

std::vector<db::FieldDef> dosareFields();
std::vector<db::FieldDef> acteFields();
std::vector<db::FieldDef> nrActeFields();
std::vector<db::FieldDef> regimuriFields();
std::vector<db::FieldDef> dosLinkFields();
std::vector<db::FieldDef> logFields();

}  // namespace zav::bench
