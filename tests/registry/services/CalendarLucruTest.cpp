#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "CalendarLucru.h"
#include "DataTestSupport.h"

namespace {

using zav::db::Date;
using namespace zav::registry;

TEST(CalendarLucru, EasterMatchesAnIndependentTable) {
  std::ifstream tabel(ZAV4_FIXTURES "/registry/easter_1900_2099.txt");
  ASSERT_TRUE(tabel) << "missing fixture";
  int an = 1900;
  for (std::string linie; std::getline(tabel, linie); ++an) {
    Date asteptat{std::stoi(linie.substr(0, 4)), std::stoi(linie.substr(5, 2)),
                  std::stoi(linie.substr(8, 2))};
    ASSERT_EQ(asteptat.year, an);
    EXPECT_EQ(DataPastelui(an), asteptat) << an;
  }
  EXPECT_EQ(an, 2100);
}

TEST(CalendarLucru, Holidays) {
  struct Caz {
    Date data;
    bool libera;
  };
  const std::array<Caz, 12> cazuri{{
      {{2024, 1, 24}, true},   // fixed
      {{2024, 11, 30}, true},  // fixed
      {{2024, 5, 3}, true},    // Good Friday, Easter 5 May 2024
      {{2024, 5, 6}, true},    // Easter Monday
      {{2024, 6, 24}, true},   // Whit Monday: Easter + 50
      {{2024, 5, 5}, false},   // Easter Sunday itself is a Sunday, not a listed holiday
      {{2024, 5, 7}, false},
      {{2025, 4, 18}, true},   // Good Friday 2025
      {{2025, 6, 9}, true},    // Whit Monday 2025
      {{2024, 3, 29}, false},  // Western Good Friday
      {{2024, 12, 27}, false},
      {{2023, 1, 3}, false},
  }};
  for (const auto& c : cazuri) EXPECT_EQ(EsteZiLibera(c.data), c.libera) << c.data.toString();
}

TEST(CalendarLucru, WorkingDayDeadlines) {
  struct Caz {
    Date start;
    int zile;
    Date termen;
  };
  const std::array<Caz, 8> cazuri{{
      // Friday; skips the weekend, 1 May, Good Friday 3 May and Easter Monday 6 May.
      {{2024, 4, 26}, 5, {2024, 5, 8}},
      // 20 Dec 2023: skips 25, 26 Dec, 1, 2 Jan 2024 and the weekends (6, 7 Jan are a weekend).
      {{2023, 12, 20}, 15, {2024, 1, 16}},
      // 20 Dec 2024: 25, 26 Dec, 1, 2, 6, 7 Jan all fall on working days of the week.
      {{2024, 12, 20}, 15, {2025, 1, 20}},
      // A start on a Saturday or a holiday counts from the next day.
      {{2024, 5, 4}, 5, {2024, 5, 13}},
      {{2024, 5, 1}, 5, {2024, 5, 10}},
      {{2024, 3, 1}, 10, {2024, 3, 15}},
      {{2025, 1, 23}, 1, {2025, 1, 27}},  // 24 Jan holiday (Friday), then the weekend
      {{2024, 2, 28}, 1, {2024, 2, 29}},
  }};
  for (const auto& c : cazuri) {
    EXPECT_EQ(AdaugaZileLucratoare(c.start, c.zile), c.termen)
        << c.start.toString() << " + " << c.zile;
  }
  EXPECT_EQ(Termen5ZileLucratoare({2024, 4, 26}), (Date{2024, 5, 8}));
  EXPECT_EQ(Termen10ZileLucratoare({2024, 3, 1}), (Date{2024, 3, 15}));
  EXPECT_EQ(Termen15ZileLucratoare({2023, 12, 20}), (Date{2024, 1, 16}));
  EXPECT_EQ(Termen30Zile({2024, 3, 10}), (Date{2024, 4, 9}));
  EXPECT_EQ(Termen30Zile({2023, 12, 15}), (Date{2024, 1, 14}));
}

}  // namespace
