#pragma once
// Making a CU or AC report from start to end: the template (written from the program's
// resources when it is missing), the acts of the period, the saved workbook opened for the user.

#include <filesystem>
#include <string>

#include "RaportActe.h"

namespace zav::shell {

class TExportXLSModel;

/// What a report needs from the run.
struct MediuRaport {
  std::filesystem::path progDir;     // holds the templates, under Poze/Rapoarte
  std::filesystem::path dataDir;     // the tables read
  std::filesystem::path tempSistem;  // the user's temporary folder, where reports are saved
  std::string unitate;               // the authority's name
  std::string judet;                 // its county
};

/// Makes the report and opens it. Any failure closes the workbook and passes on; the data are
/// only read.
void CreeazaRaport(const DefinitieRaport& raport, const CriteriiRaport& criterii, const MediuRaport& mediu,
                   TExportXLSModel& model);

}  // namespace zav::shell
