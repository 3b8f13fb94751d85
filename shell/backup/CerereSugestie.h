#pragma once
// A suggestion for the maker, without any window: the checks of its fields, the query of the
// HTTP request that carries it, and sending it. Each value of the query is form-encoded from its
// code page 1250 bytes, so the server reads exactly what was typed.

#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "DescarcareHttp.h"

namespace zav::shell {

/// The longest suggestion text accepted (characters).
inline constexpr int kLungimeMaximaSugestie = 1000;

struct DateSugestie {
  std::string nume;
  std::string comuna;
  std::string telefon;
  std::string mail;
  std::string text;
};

enum class CampSugestie { Nume, Telefon, Mail, Text };

struct ProblemaSugestie {
  CampSugestie camp;
  QString mesaj;
};

/// Cleans the name and the telephone (written back into `date`) and checks the fields in order;
/// the first problem found, or nothing when the suggestion may be sent.
std::optional<ProblemaSugestie> VerificaSugestie(DateSugestie& date);

/// "nume=...&comuna=...&telefon_fax=...&mail=...&produs=..." with every value cleaned and
/// form-encoded; the text goes as "ZAVOTA IV: <text>" and a line break.
std::string InterogareSugestie(const DateSugestie& date);

/// Form-encodes the code page 1250 bytes of a UTF-8 text: letters, digits and "*-._" stay,
/// a blank becomes "+", every other byte "%XX".
std::string CodificaValoare(std::string_view utf8);

/// Fetches `url` into a temporary file of `tempDir` and deletes it; true when the answer holds
/// "SUCCES".
bool TrimiteCerere(const QString& url, const std::filesystem::path& tempDir,
                   const OptiuniHttp& optiuni = {});

}  // namespace zav::shell
