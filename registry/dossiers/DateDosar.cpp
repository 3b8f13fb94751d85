/*
 * Lists the applicant's text columns of Dosare.dbf, together with the DateDosar member behind each
 * one and its dialog label. Code can then read or fill every such column in one loop over member
 * pointers.
 */
#include "DateDosar.h"

#include <array>

namespace zav::registry {

namespace {

using D = DateDosar;

// The non-text fields are absent from this list: the dates, the flags, the type and the stage. The
// save code writes CIDataSol itself, right after CIPolSol.
constexpr std::array<CampTextDosar, 19> kSolicitant{{
    {"NUMESOL", &D::NUMESOL, "Nume si prenume / Denumire solicitant"},
    {"CNPSOL", &D::CNPSOL, "CNP"},
    {"CISeriaSol", &D::CISeriaSol, "Seria"},
    {"CINrSol", &D::CINrSol, "Numarul"},
    {"CIPolSol", &D::CIPolSol, "Eliberat de"},
    {"JudSol", &D::JudSol, "Judet / Raion"},
    {"LocSol", &D::LocSol, "Municipiu / Oras / Comuna"},
    {"SatSol", &D::SatSol, "Sat / Sector"},
    {"StrSol", &D::StrSol, "Strada"},
    {"NrSol", &D::NrSol, "Numar"},
    {"ScSol", &D::ScSol, "Scara"},
    {"EtSol", &D::EtSol, "Etaj"},
    {"ApSol", &D::ApSol, "Apartament"},
    {"CodSol", &D::CodSol, "Cod postal"},
    {"TaraSol", &D::TaraSol, "Tara"},
    {"TelSol", &D::TelSol, "Telefon / Fax"},
    {"EmailSol", &D::EmailSol, "E-mail"},
    {"ReprezSol", &D::ReprezSol, "In calitate de reprezentant al"},
    {"CUISol", &D::CUISol, "CUI / CIF"},
}};

}  // namespace

std::span<const CampTextDosar> CampuriSolicitant() { return kSolicitant; }

}  // namespace zav::registry
