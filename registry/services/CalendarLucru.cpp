#include "CalendarLucru.h"

#include <array>
#include <utility>

namespace zav::registry {

namespace {

/// (month, day) of the fixed legal holidays.
constexpr std::array<std::pair<int, int>, 12> kSarbatoriFixe{{
    {1, 1}, {1, 2}, {1, 6}, {1, 7}, {1, 24}, {5, 1},
    {6, 1}, {8, 15}, {11, 30}, {12, 1}, {12, 25}, {12, 26},
}};

/// Days after Easter Sunday of the holidays that move with it: Good Friday, Easter Monday and
/// Whit Monday.
constexpr std::array<int, 3> kSarbatoriMobile{-2, 1, 50};

/// Day numbers start on Monday 1 January of year 1.
bool esteSfarsitDeSaptamana(long numarZi) { return numarZi % 7 >= 5; }

}  // namespace

db::Date DataPastelui(int an) {
  // Easter in the Julian calendar, then moved to the Gregorian one.
  int a = an % 19;
  int d = (19 * a + 15) % 30;
  int e = ((2 * (an % 4) + 4 * (an % 7) - d + 34) % 7 + 7) % 7;
  int v = d + e + 114;
  db::Date iulian{an, v / 31, v % 31 + 1};
  return AdaugaZile(iulian, an / 100 - an / 400 - 2);
}

bool EsteZiLibera(db::Date data) {
  for (auto [luna, zi] : kSarbatoriFixe) {
    if (data.month == luna && data.day == zi) return true;
  }
  long ziPaste = DataPastelui(data.year).toDayNumber();
  long zi = data.toDayNumber();
  for (int decalaj : kSarbatoriMobile) {
    if (zi == ziPaste + decalaj) return true;
  }
  return false;
}

bool EsteZiLucratoare(db::Date data) {
  return !esteSfarsitDeSaptamana(data.toDayNumber()) && !EsteZiLibera(data);
}

db::Date AdaugaZileLucratoare(db::Date data, int zile) {
  long zi = data.toDayNumber();
  for (int numarate = 0; numarate < zile;) {
    ++zi;
    if (EsteZiLucratoare(db::Date::fromDayNumber(zi))) ++numarate;
  }
  return db::Date::fromDayNumber(zi);
}

db::Date Termen5ZileLucratoare(db::Date data) { return AdaugaZileLucratoare(data, 5); }
db::Date Termen10ZileLucratoare(db::Date data) { return AdaugaZileLucratoare(data, 10); }
db::Date Termen15ZileLucratoare(db::Date data) { return AdaugaZileLucratoare(data, 15); }

db::Date AdaugaZile(db::Date data, int zile) {
  return db::Date::fromDayNumber(data.toDayNumber() + zile);
}

db::Date Termen30Zile(db::Date data) { return AdaugaZile(data, 30); }

}  // namespace zav::registry
