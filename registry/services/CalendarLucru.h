#pragma once
// Romanian working days: neither Saturday, Sunday nor a legal holiday. Deadlines of the registry
// are counted in them.

#include "Value.h"

namespace zav::registry {

/// Orthodox Easter Sunday of the year, as a Gregorian date.
db::Date DataPastelui(int an);

/// True for a legal holiday (fixed, or moved with Easter); weekends are not tested here.
bool EsteZiLibera(db::Date data);

/// True for a day that is neither Saturday, Sunday nor a legal holiday.
bool EsteZiLucratoare(db::Date data);

/// The n-th working day after the date; the date itself is never counted.
db::Date AdaugaZileLucratoare(db::Date data, int zile);

db::Date Termen5ZileLucratoare(db::Date data);
db::Date Termen10ZileLucratoare(db::Date data);
db::Date Termen15ZileLucratoare(db::Date data);

/// The date plus a number of calendar days.
db::Date AdaugaZile(db::Date data, int zile);
db::Date Termen30Zile(db::Date data);

}  // namespace zav::registry
