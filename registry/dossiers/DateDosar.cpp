#include "DateDosar.h"

#include <array>

namespace zav::registry {

namespace {

using D = DateDosar;

constexpr std::array<CampTextDosar, 19> kSolicitant{{
    {"NUMESOL", &D::NUMESOL},     {"CNPSOL", &D::CNPSOL},   {"CISeriaSol", &D::CISeriaSol},
    {"CINrSol", &D::CINrSol},     {"CIPolSol", &D::CIPolSol}, {"JudSol", &D::JudSol},
    {"LocSol", &D::LocSol},       {"SatSol", &D::SatSol},   {"StrSol", &D::StrSol},
    {"NrSol", &D::NrSol},         {"ScSol", &D::ScSol},     {"EtSol", &D::EtSol},
    {"ApSol", &D::ApSol},         {"CodSol", &D::CodSol},   {"TaraSol", &D::TaraSol},
    {"TelSol", &D::TelSol},       {"EmailSol", &D::EmailSol}, {"ReprezSol", &D::ReprezSol},
    {"CUISol", &D::CUISol},
}};

}  // namespace

std::span<const CampTextDosar> CampuriSolicitant() { return kSolicitant; }

}  // namespace zav::registry
