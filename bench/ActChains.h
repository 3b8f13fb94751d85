#pragma once
// Which acts a dossier of each type holds and in what order, as the registry's succession rules
// let them follow each other; titles and stages of the acts.

#include <string>
#include <string_view>
#include <vector>

#include "Random.h"

namespace zav::bench {

/// A dossier type that can hold `actCount` acts, drawn with the frequencies of a town's office.
std::string_view dossierTypeFor(Random& random, int actCount);

/// The codes of `actCount` acts of a dossier of the type, in the order they were registered.
std::vector<std::string_view> actCodes(Random& random, std::string_view dossierType, int actCount);

/// The title stored with an act of the code in a dossier of the type.
std::string actTitle(std::string_view code, std::string_view dossierType);

/// The dossier's stage after an act of the code.
std::string_view stageAfter(std::string_view code);

/// True for the acts the office issues (certificates, permits, notices), as opposed to requests.
bool isIssuedAct(std::string_view code);

/// True for the urbanism certificates, which carry the four regime texts.
bool isCertificate(std::string_view code);

}  // namespace zav::bench
