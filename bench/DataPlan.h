#pragma once
// What a generated data folder holds, decided before anything is written: the dossiers, their
// acts in the order the registry appended them (ids, dates, numbers per year, stages), and the
// next number proposed for each year.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "SampleText.h"
#include "Value.h"

namespace zav::bench {

struct GeneratorOptions {
  int dossiers = 20000;
  int acts = 60000;
  std::uint64_t seed = 1;
};

struct DossierPlan {
  int id = 0;
  db::Date date;
  std::string_view type;
  Person applicant;
  Address address;
  Address property;
  std::string stage;       // after its last act
  db::Date deadline;       // invalid once the dossier reached a final stage
  std::vector<int> acts;   // indexes into DataPlan::acts, in registration order
};

struct ActPlan {
  int id = 0;              // IDACT: the order in which the acts were appended
  int dossier = 0;         // index into DataPlan::dossiers
  int sequence = 0;        // 0 for the dossier's first act
  std::string_view code;
  db::Date date;
  std::string number;      // NRACT
  std::string key;         // NRKEY
  std::string stageBefore; // ETAPAANT
};

struct DataPlan {
  std::vector<DossierPlan> dossiers;
  std::vector<ActPlan> acts;                      // in IDACT order
  std::map<int, std::string> nextNumberByYear;    // NrActe.dbf
};

/// Decides the whole folder's contents; the same options always give the same plan.
DataPlan planData(const GeneratorOptions& options);

}  // namespace zav::bench
