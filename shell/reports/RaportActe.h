#pragma once
// The period reports of the acts issued: "AC" lists the building, demolition and regularisation
// permits, "CU" the urbanism certificates. The acts of the period are read from the data folder
// and chosen by the dossier's purpose and the applicant; each becomes one row of the report
// (ScriereRaport.h writes the rows into the kind's workbook template).

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Value.h"
#include "XlsCellValue.h"

namespace zav::shell {

/// What sets one kind of report apart.
struct DefinitieRaport {
  std::string tip;             // "AC" or "CU"
  std::string filtru;          // the condition on TIPACT
  std::string titlu;           // the title in the workbook
  std::string sablon;          // the template, relative to the program folder
  std::string resursa;         // the template's resource name (type "MODEL")
  int primulRand = 0;          // the template row, 1-based
  std::string titluDialog;     // the dialog's caption
  std::vector<std::string> scopuri;  // the purposes offered, "* indiferent *" first
};

/// The report of a kind, given in any letter case and with blanks around it; any other kind
/// raises "Tip de raport necunoscut.".
const DefinitieRaport& DefinitieRaportDupaTip(std::string_view tip);

/// The first item of the applicant list: no applicant chosen.
inline constexpr std::string_view kOriceSolicitant = "* INDIFFERENT *";

/// The applicants of all acts of the kind, in the order of their names, each once (letter case
/// aside), after "* INDIFFERENT *".
std::vector<std::string> SolicitantiRaport(const std::filesystem::path& dataDir, const DefinitieRaport& raport);

struct CriteriiRaport {
  db::Date dela;           // both ends included
  db::Date pana;
  std::string scop;        // the dossier type asked for; empty: any
  std::string solicitant;  // the applicant asked for; empty: any
  bool dupaNumar = false;  // order by number then date; else by date then number
};

/// One row of the report: the values of its columns, from column 1.
using RandRaport = std::vector<xls::XlsVariant>;

/// The rows read, and then written, together: few enough to stay in the processor's caches
/// from the reading to the writing.
inline constexpr size_t kRanduriPeLot = 64;

/// The height in twips a row needs in the workbook; measured on the reading thread.
using InaltimeRandRaport = std::function<int(const RandRaport&)>;

/// Reads the rows of the acts the criteria choose, in the order asked for, and hands them to
/// `primeste` a few at a time, on the calling thread, while the next ones are read on a thread of
/// their own (the rows handed over are filled again with later acts once `primeste` returns).
/// `unitate` is the authority's name, written in column 2. With `inaltime`, each row's height
/// comes with it, measured on the reading thread (which has time to spare while the caller
/// writes); without it, the heights handed over are empty.
void CitesteRanduriRaport(const std::filesystem::path& dataDir, const DefinitieRaport& raport,
                          const CriteriiRaport& criterii, const std::string& unitate,
                          const InaltimeRandRaport& inaltime,
                          const std::function<void(std::span<const RandRaport> randuri, std::span<const int> inaltimi)>& primeste);

/// The rows of the acts the criteria choose, all of them.
std::vector<RandRaport> RanduriRaport(const std::filesystem::path& dataDir, const DefinitieRaport& raport,
                                      const CriteriiRaport& criterii, const std::string& unitate);

}  // namespace zav::shell
