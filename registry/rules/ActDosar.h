#pragma once
// What the act rules and the stage machine read of a dossier's acts.

#include <string>
#include <vector>

#include "Value.h"

namespace zav::registry {

/// One act row, reduced to the columns that decide successions, stages and deadlines. A date that
/// is not set is an invalid (default) Date.
struct ActDosar {
  double IDACT = 0;
  std::string TIPACT;    // trimmed
  db::Date DATAACT;
  db::Date DATATRANS;    // hand-over date of an issued act
  db::Date NOTRESP;      // date the requested clarifications were received
  std::string NOTFAZA;   // phase of a works-notification status extract
  db::Date NOTFINAL;
  db::Date NOTRECEP;
  std::string CTRLSTAD;  // state of the measures of a control report
  db::Date CTRLTERM;     // deadline of those measures
};

/// A dossier's acts in increasing IDACT.
using ActeDosar = std::vector<ActDosar>;

/// The act of the code with the greatest IDACT, or nullptr.
const ActDosar* UltimulActDeTip(const ActeDosar& acte, std::string_view cod);

}  // namespace zav::registry
