/*
 * Checks a suggestion form, builds its query string and sends it. VerificaSugestie cleans nume and
 * telefon in place and returns the first failing field in the order name, phone, mail, text.
 * InterogareSugestie percent-encodes each cleaned field through CodificaValoare. TrimiteCerere
 * downloads the URL to a temporary file and counts the request as accepted when the reply contains
 * "SUCCES".
 */
#include "CerereSugestie.h"

#include <fstream>
#include <sstream>

#include "Cp1250.h"
#include "NumeTemporare.h"
#include "PrelucrareText.h"
#include "VerificariCampuri.h"

namespace zav::shell {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTitluProdus = "ZAVOTA IV";

// Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): "Ană" is 4 bytes
// and 3 characters.
std::size_t caractere(std::string_view utf8) {
  std::size_t numar = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80) ++numar;
  }
  return numar;
}

}  // namespace

std::optional<ProblemaSugestie> VerificaSugestie(DateSugestie& date) {
  // The cleaned name and phone are written back to date. The mail is not cleaned, and the text is
  // checked on a cleaned copy only.
  date.nume = registry::CurataText(date.nume);
  if (caractere(date.nume) < 3) return ProblemaSugestie{CampSugestie::Nume, "Nume incorect!"};
  date.telefon = registry::CurataText(date.telefon);
  if (!registry::VerificaTelefon(date.telefon)) {
    return ProblemaSugestie{CampSugestie::Telefon, "Telefon incorect!"};
  }
  if (!registry::VerificaEmail(date.mail)) return ProblemaSugestie{CampSugestie::Mail, "Email incorect!"};
  if (caractere(registry::CurataText(date.text)) < 2) {
    return ProblemaSugestie{CampSugestie::Text, "Sugestia dvs este prea scurta!"};
  }
  return std::nullopt;
}

std::string CodificaValoare(std::string_view utf8) {
  static const char* cifre = "0123456789ABCDEF";
  std::string rezultat;
  // Text is converted to CP1250 first, so every byte that is not plain ASCII becomes one %XX
  // escape. A space becomes '+', and '/' becomes "%2F".
  for (unsigned char c : cp1250::fromUtf8(utf8)) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
        c == '-' || c == '.' || c == '_') {
      rezultat.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      rezultat.push_back('+');
    } else {
      // The high nibble is written before the low one.
      rezultat += {'%', cifre[c >> 4], cifre[c & 0x0F]};
    }
  }
  return rezultat;
}

std::string InterogareSugestie(const DateSugestie& date) {
  auto valoare = [](const std::string& text) { return CodificaValoare(registry::CurataText(text)); };
  // The product field is the title, ": " and the cleaned text, all encoded together, so ": " is
  // sent as "%3A+".
  const std::string produs = std::string(kTitluProdus) + ": " + registry::CurataText(date.text);
  return "nume=" + valoare(date.nume) + "&comuna=" + valoare(date.comuna) + "&telefon_fax=" +
         valoare(date.telefon) + "&mail=" + valoare(date.mail) + "&produs=" +
         CodificaValoare(produs) + "%0D%0A";
}

bool TrimiteCerere(const QString& url, const fs::path& tempDir, const OptiuniHttp& optiuni) {
  const fs::path fisier = registry::NumeFisierTemp(tempDir, "Rez", ".txt");
  // An empty temporary name, or any download result other than HttpDescarcat, returns false
  // without reading a file.
  if (fisier.empty() || HttpGetToFile(url, fisier, optiuni) != HttpDescarcat) return false;
  std::string continut;
  {
    std::ifstream in(fisier, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    continut = text.str();
  }
  std::error_code ignorat;
  // The temporary file is removed before the reply is checked, and a failure to remove it is
  // ignored.
  fs::remove(fisier, ignorat);
  // "SUCCES" may appear anywhere in the reply.
  return continut.find("SUCCES") != std::string::npos;
}

}  // namespace zav::shell
