#pragma once
// Fills one row of the act table the way the act editor fills it for the act's code: identity,
// the applicant copied from the dossier, the property, and the pages of its code.

#include <array>

#include "DataPlan.h"
#include "Random.h"
#include "RowWriter.h"

namespace zav::bench {

/// Ids of the act's four regime texts (legal, economic, technical, networks); 0 for none.
using RegimeIds = std::array<int, 4>;

/// Appends the act's row.
void writeActRow(RowWriter& row, Random& random, const DataPlan& plan, const ActPlan& act,
                 const RegimeIds& regimes);

}  // namespace zav::bench
