#pragma once
// The authority whose register this is, as the administration settings keep it in the data
// folder's ZAV4.set (section CONST): its county, locality and unit name.

#include <string>

#include "ServiciiProgram.h"

namespace zav::registry {

struct DateAutoritate {
  std::string judet;       // the county of the stored index; empty when the index is outside the list
  std::string localitate;  // LOCALIT, trimmed
  std::string unitate;     // UNITATE, trimmed
};

DateAutoritate CitesteDateAutoritate(const ServiciiProgram& servicii);

}  // namespace zav::registry
