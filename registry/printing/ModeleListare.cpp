#include "ModeleListare.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <string>

#include "ResurseProgram.h"

// The models are compiled into this library; a static library's resources are registered when
// the program first asks for them. Qt's initialiser must be called outside any namespace.
static void incarcaModeleListare() { Q_INIT_RESOURCE(ModeleListare); }

namespace zav::registry {

namespace {

constexpr std::array<std::string_view, 20> kCoduriListabile{
    "F_CU_01", "F_CU_05", "F_CU_02",  "F_CU_06",  "F_CU_04",  "F_CU_07_0", "F_A_01",
    "F_A_04",  "F_NOT_01", "F_NOT_02", "F_NOT_03", "F_NOT_04", "F_NOT_05",  "F_NOT_06",
    "F_NOT_07", "F_05",    "F_06",     "F_A_05",   "F_A_06",   "F_03"};

}  // namespace

std::span<const std::string_view> CoduriListabile() { return kCoduriListabile; }

bool EsteCodListabil(std::string_view cod) {
  return std::find(kCoduriListabile.begin(), kCoduriListabile.end(), cod) != kCoduriListabile.end();
}

std::filesystem::path CaleModel(const std::filesystem::path& dataDir, std::string_view cod) {
  return dataDir / ("Model" + std::string(cod) + ".docx");
}

void ScrieModelInitial(std::string_view cod, const std::filesystem::path& fisier) {
  static const bool incarcate = (incarcaModeleListare(), true);
  (void)incarcate;
  ResursaInFisier(cod, "MODEL", fisier);
}

std::filesystem::path ModelInFolder(const std::filesystem::path& dataDir, std::string_view cod) {
  std::filesystem::path model = CaleModel(dataDir, cod);
  if (!std::filesystem::exists(model)) ScrieModelInitial(cod, model);
  return model;
}

}  // namespace zav::registry
