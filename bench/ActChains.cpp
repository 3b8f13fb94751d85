/*
 * Draws a dossier type weighted by how often the office sees it, keeping only types whose
 * succession admits the requested number of acts. It then builds the ordered act codes such a
 * dossier holds, and supplies each act's title and the stage it leaves the dossier in. Pass the
 * same actCount to dossierTypeFor and then to actCodes. The fixed chains in actCodes are only as
 * long as each type's maxActs, so a type drawn under another count could yield fewer codes than
 * asked. Titles and stages come from kActs by code.
 */
#include "ActChains.h"

#include <array>
#include <utility>

namespace zav::bench {

namespace {

using namespace std::string_view_literals;

// One entry of the weighted draw; weight is a relative share among the types eligible for a given
// act count.
struct WeightedType {
  std::string_view type;
  int weight;
  int maxActs;  // acts the succession allows; 0 for no limit
};

// With every type eligible the weights sum to 100. Each nonzero maxActs equals the length of the
// chain actCodes builds for that type, so a drawn type can always supply actCount codes.
constexpr std::array kTypes = {
    WeightedType{"Construire"sv, 35, 4},
    WeightedType{"Informare"sv, 15, 2},
    WeightedType{"Operatiuni cadastrale"sv, 15, 2},
    WeightedType{"Desfiintare"sv, 4, 4},
    WeightedType{"Construire si desfiintare"sv, 4, 4},
    WeightedType{"Regularizare"sv, 5, 2},
    WeightedType{"Lucrari prin notificare"sv, 8, 0},
    WeightedType{"Aviz de amplasare"sv, 5, 2},
    WeightedType{"Avizul primarului"sv, 4, 2},
    WeightedType{"Control si contraventii"sv, 5, 1},
};

// A row of the act catalogue; stage is what stageAfter returns for the code.
struct ActInfo {
  std::string_view code;
  std::string_view title;  // empty: depends on the dossier type
  std::string_view stage;
};

// Codes are unique, so findAct's first match is the only one. The four entries with empty titles
// are the building chain, whose titles actTitle builds from the dossier type.
constexpr std::array kActs = {
    ActInfo{"F_CU_01"sv, "Cerere certificat de urbanism de informare"sv, "Cerere inregistrata"sv},
    ActInfo{"F_CU_05"sv, "Certificat de urbanism de informare"sv, "Certificat emis"sv},
    ActInfo{"F_CU_02"sv, "Cerere certificat de urbanism pentru operatiuni cadastrale"sv,
            "Cerere inregistrata"sv},
    ActInfo{"F_CU_06"sv, "Certificat de urbanism pentru operatiuni cadastrale"sv,
            "Certificat emis"sv},
    ActInfo{"F_CU_04"sv, ""sv, "Cerere inregistrata"sv},
    ActInfo{"F_CU_07_0"sv, ""sv, "Certificat emis"sv},
    ActInfo{"F_A_01"sv, ""sv, "Cerere autorizatie inregistrata"sv},
    ActInfo{"F_A_04"sv, ""sv, "Autorizatie emisa"sv},
    ActInfo{"F_AR_01"sv, "Cerere autorizatie de regularizare"sv,
            "Cerere regularizare inregistrata"sv},
    ActInfo{"F_AR_02"sv, "Autorizatie de regularizare"sv, "Autorizatie regularizare emisa"sv},
    ActInfo{"F_NOT_01"sv, "Notificare executare lucrari"sv, "Notificare inregistrata"sv},
    ActInfo{"F_NOT_02"sv, "Confirmare inregistrare notificare"sv, "Notificare confirmata"sv},
    ActInfo{"F_NOT_03"sv, "Solicitare clarificari si completari notificare"sv, "In clarificare"sv},
    ActInfo{"F_NOT_04"sv, "Informare privind necesitatea autorizatiei"sv, "Necesita autorizatie"sv},
    ActInfo{"F_NOT_05"sv, "Informare privind respingerea notificarii"sv, "Notificare respinsa"sv},
    ActInfo{"F_NOT_06"sv, "Extras stadiu si termene notificare"sv, "Stadiu notificare actualizat"sv},
    ActInfo{"F_NOT_07"sv, "Instiintare finalizare lucrari notificate si receptie"sv,
            "Lucrari finalizate - receptie notificata"sv},
    ActInfo{"F_05"sv, "Cerere aviz de amplasare"sv, "Cerere aviz inregistrata"sv},
    ActInfo{"F_06"sv, "Aviz de amplasare"sv, "Aviz emis"sv},
    ActInfo{"F_A_05"sv, "Cerere pentru emiterea avizului primarului"sv, "Cerere aviz inregistrata"sv},
    ActInfo{"F_A_06"sv, "Avizul primarului"sv, "Aviz emis"sv},
    ActInfo{"F_03"sv,
            "Proces-verbal de constatare si sanctionare a contraventiilor - autoritatea locala"sv,
            "Proces-verbal intocmit"sv},
};

// Linear scan over the static table. The returned pointer stays valid for the program's lifetime;
// unknown codes give null.
const ActInfo* findAct(std::string_view code) {
  for (const ActInfo& act : kActs)
    if (act.code == code) return &act;
  return nullptr;
}

// The three types that share the four-act certificate-and-permit chain in actCodes.
bool isBuildingType(std::string_view type) {
  return type == "Construire" || type == "Desfiintare" || type == "Construire si desfiintare";
}

// Request and response of the two-act types.
std::pair<std::string_view, std::string_view> requestAndResponse(std::string_view type) {
  if (type == "Informare") return {"F_CU_01", "F_CU_05"};
  if (type == "Operatiuni cadastrale") return {"F_CU_02", "F_CU_06"};
  if (type == "Aviz de amplasare") return {"F_05", "F_06"};
  if (type == "Avizul primarului") return {"F_A_05", "F_A_06"};
  // Any other type, "Regularizare" or an unknown one, gets the regularisation pair.
  return {"F_AR_01", "F_AR_02"};
}

// F_NOT_01, F_NOT_02, then clarifications and status extracts; the last act may close the works.
std::vector<std::string_view> notificationCodes(Random& random, int actCount) {
  std::vector<std::string_view> codes{"F_NOT_01", "F_NOT_02"};
  // Trims the opening pair when fewer acts are asked, e.g. actCount 1 leaves only F_NOT_01.
  codes.resize(std::min(actCount, 2));
  while (static_cast<int>(codes.size()) < actCount) {
    // Only the final act may close the works or end in refusal. For it: F_NOT_07 with 0.4;
    // otherwise 0.6×0.1 = 0.06 split evenly between F_NOT_04 and F_NOT_05; else a clarification or
    // extract. Earlier acts are F_NOT_03 with 0.3, otherwise F_NOT_06.
    bool last = static_cast<int>(codes.size()) == actCount - 1;
    if (last && random.chance(0.4)) codes.push_back("F_NOT_07");
    else if (last && random.chance(0.1)) codes.push_back(random.chance(0.5) ? "F_NOT_04" : "F_NOT_05");
    else codes.push_back(random.chance(0.3) ? "F_NOT_03" : "F_NOT_06");
  }
  return codes;
}

}  // namespace

// Cumulative weighted pick. For actCount 3 the eligible types are Construire, Desfiintare,
// Construire si desfiintare and Lucrari prin notificare, totalling 35+4+4+8 = 51. A draw of 40
// passes Construire (40−35 = 5), then Desfiintare (5−4 = 1), and lands on Construire si
// desfiintare.
std::string_view dossierTypeFor(Random& random, int actCount) {
  int total = 0;
  for (const WeightedType& t : kTypes)
    if (t.maxActs == 0 || t.maxActs >= actCount) total += t.weight;
  int draw = static_cast<int>(random.below(total));
  for (const WeightedType& t : kTypes) {
    // Must apply the same filter as the summing loop, or draws would shift onto ineligible types.
    if (t.maxActs != 0 && t.maxActs < actCount) continue;
    if (draw < t.weight) return t.type;
    draw -= t.weight;
  }
  // Reached only if the draw is not below total.
  return kTypes.front().type;
}

std::vector<std::string_view> actCodes(Random& random, std::string_view dossierType, int actCount) {
  // Notification dossiers have no fixed chain; their codes are generated to any length.
  if (dossierType == "Lucrari prin notificare") return notificationCodes(random, actCount);
  std::vector<std::string_view> chain;
  if (dossierType == "Control si contraventii") chain = {"F_03"};
  else if (isBuildingType(dossierType)) chain = {"F_CU_04", "F_CU_07_0", "F_A_01", "F_A_04"};
  else {
    auto [request, response] = requestAndResponse(dossierType);
    chain = {request, response};
  }
  // Fixed chains are cut to actCount, e.g. a building type with 2 acts keeps only the certificate
  // request and certificate.
  chain.resize(std::min<std::size_t>(chain.size(), actCount));
  return chain;
}

std::string actTitle(std::string_view code, std::string_view dossierType) {
  const ActInfo* act = findAct(code);
  if (act == nullptr) return {};
  if (!act->title.empty()) return std::string(act->title);
  // Plain "Construire" and any other type fall to the combined wording.
  std::string_view object = dossierType == "Desfiintare"                 ? "desfiintare"
                            : dossierType == "Construire si desfiintare" ? "construire si desfiintare"
                                                                          : "construire/desfiintare";
  if (code == "F_CU_04") return "Cerere certificat de urbanism pentru " + std::string(object);
  if (code == "F_CU_07_0") return "Certificat de urbanism pentru " + std::string(object);
  if (code == "F_A_01") return "Cerere autorizatie de " + std::string(object);
  // F_A_04 is the only other catalogue code with an empty title, so it takes this branch.
  return "Autorizatie de " + std::string(object);
}

std::string_view stageAfter(std::string_view code) {
  const ActInfo* act = findAct(code);
  // Codes outside the catalogue leave the dossier at its initial stage.
  return act == nullptr ? "Dosar nou"sv : act->stage;
}

// Only the listed request codes return false; every other code, including unknown ones, counts as
// issued.
bool isIssuedAct(std::string_view code) {
  static constexpr std::array kRequests = {"F_CU_01"sv, "F_CU_02"sv, "F_CU_04"sv, "F_A_01"sv,
                                           "F_AR_01"sv, "F_NOT_01"sv, "F_05"sv, "F_A_05"sv};
  for (std::string_view request : kRequests)
    if (request == code) return false;
  return true;
}

bool isCertificate(std::string_view code) {
  return code == "F_CU_05" || code == "F_CU_06" || code == "F_CU_07_0";
}

}  // namespace zav::bench
