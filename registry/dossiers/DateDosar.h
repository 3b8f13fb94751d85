#pragma once
// A dossier as the dossier dialog confirms it: its date, type and stage, and the applicant with
// identity card, address, contacts and representation.

#include <span>
#include <string>
#include <string_view>

#include "Value.h"

namespace zav::registry {

struct DateDosar {
  db::Date DATADOS;
  std::string TIPDOS;
  std::string ETAPA;
  std::string NUMESOL;
  std::string CNPSOL;
  std::string CISeriaSol;
  std::string CINrSol;
  std::string CIPolSol;
  db::Date CIDataSol;
  std::string JudSol;
  std::string LocSol;
  std::string SatSol;
  std::string StrSol;
  std::string NrSol;
  std::string ScSol;
  std::string EtSol;
  std::string ApSol;
  std::string CodSol;
  std::string TaraSol;
  std::string TelSol;
  std::string EmailSol;
  std::string ReprezSol;
  std::string CUISol;
  bool TitRepSol = false;  // "Titular al dreptului de proprietate"
  bool ImpRepSol = false;  // "Imputernicit al titularului"
};

/// A text column of Dosare.dbf, the member that holds it, and the label the dossier dialog shows
/// beside it.
struct CampTextDosar {
  std::string_view coloana;
  std::string DateDosar::*camp;
  std::string_view eticheta;
};

/// The applicant's text columns that the dialog edits, in the order of the dossier row, from
/// NUMESOL to CUISol.
std::span<const CampTextDosar> CampuriSolicitant();

}  // namespace zav::registry
