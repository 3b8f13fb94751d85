/*
 * Builds the whole DataPlan from the options before anything is written. Dossiers are spread
 * evenly over a fixed span of days. Act counts are drawn per dossier and adjusted to the requested
 * total, and each dossier's acts are laid out in date order. All acts are then merged by date to
 * assign ids, stages, deadlines and per-year numbers. Every draw comes from one Random in a fixed
 * order, so the plan depends only on the options.
 */
#include "DataPlan.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "ActChains.h"

namespace zav::bench {

namespace {

constexpr db::Date kFirstDay{2019, 1, 7};
// Dossier dates run from kFirstDay over kSpanDays days.
constexpr int kSpanDays = 2520;  // about seven years of registrations

bool isFinalStage(std::string_view stage) {
  static constexpr std::array<std::string_view, 7> kFinal = {
      "Certificat emis", "Aviz emis", "Autorizatie emisa", "Autorizatie regularizare emisa",
      "Lucrari finalizate - receptie notificata", "Notificare respinsa", "Proces-verbal intocmit"};
  return std::find(kFinal.begin(), kFinal.end(), stage) != kFinal.end();
}

// Acts per dossier: mostly two to four, so the mean is near three; then nudged to the total.
std::vector<int> actCounts(Random& random, int dossiers, int acts) {
  std::vector<int> counts(dossiers);
  long sum = 0;
  for (int& count : counts) {
    int draw = random.between(0, 99);
    // Draws 0–99 map to: 3% none, 10% one, 30% two, 25% three, 24% four, and 8% five to eight.
    count = draw < 3 ? 0 : draw < 13 ? 1 : draw < 43 ? 2 : draw < 68 ? 3 : draw < 92 ? 4
                                                                        : random.between(5, 8);
    sum += count;
  }
  // Single acts are added to or removed from random dossiers until the sum matches. Removal skips
  // empty dossiers, and because acts is not negative, some count is still positive while sum >
  // acts.
  while (sum < acts) {
    ++counts[random.below(dossiers)];
    ++sum;
  }
  while (sum > acts) {
    int& count = counts[random.below(dossiers)];
    if (count > 0) {
      --count;
      --sum;
    }
  }
  return counts;
}

db::Date addDays(db::Date date, int days) {
  return db::Date::fromDayNumber(date.toDayNumber() + days);
}

DossierPlan planDossier(Random& random, int index, int dossierCount) {
  DossierPlan dossier;
  dossier.id = index + 1;
  // Computed in long so index × kSpanDays does not overflow int: index 10,000 of 20,000 gives
  // 1,260 days.
  long offset = static_cast<long>(index) * kSpanDays / std::max(dossierCount, 1);
  dossier.date = addDays(kFirstDay, static_cast<int>(offset));
  dossier.applicant = randomApplicant(random, dossier.date);
  dossier.address = randomAddress(random);
  // 60% of properties are at the applicant's address.
  dossier.property = random.chance(0.6) ? dossier.address : randomAddress(random);
  return dossier;
}

// Numbers acts per year in the order they were appended: mostly the next number of the year, now
// and then a "bis" number ("123a") that does not move the year's counter.
void numberActs(Random& random, DataPlan& plan) {
  std::map<int, int> lastNumber;
  for (ActPlan& act : plan.acts) {
    int& last = lastNumber[act.date.year];
    // A "bis" number needs a regular number earlier in the same year, so a year's first act is
    // always regular. NRACT gets "a" and NRKEY gets "A".
    if (last > 0 && random.chance(0.02)) {
      act.number = std::to_string(last) + "a";
      act.key = std::to_string(last) + "A";
    } else {
      act.number = act.key = std::to_string(++last);
    }
  }
  // The next number is the last regular number plus one; bis numbers do not move it.
  for (auto [year, last] : lastNumber) plan.nextNumberByYear[year] = std::to_string(last + 1);
}

}  // namespace

DataPlan planData(const GeneratorOptions& options) {
  if (options.dossiers < 1 || options.acts < 0)
    throw std::invalid_argument("At least one dossier and no negative act count are needed.");
  Random random(options.seed);
  DataPlan plan;
  std::vector<int> counts = actCounts(random, options.dossiers, options.acts);

  for (int d = 0; d < options.dossiers; ++d) {
    DossierPlan dossier = planDossier(random, d, options.dossiers);
    dossier.type = dossierTypeFor(random, counts[d]);
    // The first act falls 0–3 days after the dossier date, each later one 2–40 days after the one
    // before.
    db::Date date = addDays(dossier.date, random.between(0, 3));
    int sequence = 0;
    for (std::string_view code : actCodes(random, dossier.type, counts[d])) {
      ActPlan act;
      act.dossier = d;
      act.sequence = sequence++;
      act.code = code;
      act.date = date;
      plan.acts.push_back(act);
      date = addDays(date, random.between(2, 40));
    }
    plan.dossiers.push_back(std::move(dossier));
  }

  // The registry appends acts as they are registered: order them by date across dossiers.
  std::stable_sort(plan.acts.begin(), plan.acts.end(), [](const ActPlan& a, const ActPlan& b) {
    return a.date < b.date;
  });
  for (std::size_t i = 0; i < plan.acts.size(); ++i) {
    ActPlan& act = plan.acts[i];
    act.id = static_cast<int>(i) + 1;
    DossierPlan& dossier = plan.dossiers[act.dossier];
    // A dossier's first act starts from "Dosar nou"; each later act starts from the stage the act
    // before it left.
    act.stageBefore = dossier.acts.empty() ? "Dosar nou" : dossier.stage;
    dossier.acts.push_back(static_cast<int>(i));
    dossier.stage = std::string(stageAfter(act.code));
  }
  for (DossierPlan& dossier : plan.dossiers) {
    if (dossier.acts.empty()) dossier.stage = "Dosar nou";
    db::Date from = dossier.acts.empty() ? dossier.date : plan.acts[dossier.acts.back()].date;
    // An open dossier gets a deadline 30 days after its last act, or after its own date if it has
    // no acts; a dossier in a final stage keeps the default date.
    if (!isFinalStage(dossier.stage)) dossier.deadline = addDays(from, 30);
  }
  // Numbering comes after the sort because numbers follow the order acts were appended within each
  // year.
  numberActs(random, plan);
  return plan;
}

}  // namespace zav::bench
