// Act numbers: the number key that makes numbers unique per year, and the per-year proposal of
// the next number kept in NrActe.dbf.

#include <charconv>
#include <cstdio>

#include "DepozitActe.h"
#include "DepozitActeIntern.h"
#include "EroareRegistru.h"
#include "Tabele.h"
#include "TextRegistru.h"

namespace zav::registry {

// Trims the number, allows one leading sign and then demands only digits, parsing them into a
// 64-bit value; an empty text, any other character or a value out of range gives false. For
// example, " +007 " gives true and 7. A null valoare makes it only a test.
bool NumarNumeric(std::string_view numar, std::int64_t* valoare) {
  std::string_view text = Taie(numar);
  bool negativ = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negativ = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  // Reading the sign with the digits lets the most negative value fit.
  std::string cuSemn(negativ ? "-" : "");
  cuSemn += text;
  std::int64_t n = 0;
  auto [capat, eroare] = std::from_chars(cuSemn.data(), cuSemn.data() + cuSemn.size(), n);
  if (eroare != std::errc() || capat != cuSemn.data() + cuSemn.size()) return false;
  if (valoare) *valoare = n;
  return true;
}

// Numeric numbers are keyed by their value, so "007", "+7" and "7" share the key "7". Any other
// number is trimmed and its letters a-z are upper-cased, so "12a" and "12A" share one key.
std::string CheieNumar(std::string_view numar) {
  std::int64_t n = 0;
  if (NumarNumeric(numar, &n)) return std::to_string(n);
  std::string cheie(Taie(numar));
  for (char& c : cheie) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return cheie;
}

namespace depozit {

std::string TextId(double id) {
  char text[32];
  // "%.0f" writes no decimals, so 12.0 becomes "12".
  std::snprintf(text, sizeof text, "%.0f", id);
  return text;
}

std::string TabelCuCale(const std::filesystem::path& dataDir, std::string_view fisier) {
  std::string tabel = "\"";
  tabel += (dataDir / fisier).string();
  tabel += '"';
  return tabel;
}

// A numeric number n proposes n + 1: "41" writes URMATOR "42".
void ActualizeazaNumerotare(TDBFOperatie& operatie, int an, std::string_view numar) {
  std::int64_t n = 0;
  const bool numeric = NumarNumeric(numar, &n);
  // An act number has at most 12 characters, so n + 1 cannot overflow.
  const std::string urmator = numeric ? std::to_string(n + 1) : "1";
  // A numeric number updates the year's row, and only a year without a row reaches the INSERT
  // below.
  if (numeric) {
    auto actualizeaza =
        operatie.NouQuery("UPDATE \"NrActe.dbf\" SET URMATOR=:NR WHERE ANACT=:AN");
    actualizeaza->params().setText("NR", urmator);
    actualizeaza->params().setFloat("AN", an);
    actualizeaza->execSql();
    // More than one row for the year is an error; exactly one updated row ends the work.
    if (actualizeaza->rowsAffected() > 1) throw EroareRegistru("An duplicat in numerotare.");
    if (actualizeaza->rowsAffected() == 1) return;
  } else {
    auto cauta = operatie.NouQuery("SELECT ANACT FROM \"NrActe.dbf\" WHERE ANACT=:AN");
    cauta->params().setFloat("AN", an);
    cauta->open();
    // A non-numeric number leaves an existing proposal as it is and adds "1" only for a year
    // without a row.
    if (!cauta->isEmpty()) return;
  }
  auto adauga =
      operatie.NouQuery("INSERT INTO \"NrActe.dbf\" (ANACT,URMATOR) VALUES (:AN,:NR)");
  adauga->params().setFloat("AN", an);
  adauga->params().setText("NR", urmator);
  adauga->execSql();
}

}  // namespace depozit

std::string UrmatorulNumarAct(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                              db::Date data) {
  PregatesteBazaDate(servicii, dataDir);
  TDBFOperatie operatie(dataDir, false);
  auto query = operatie.NouQuery("SELECT URMATOR FROM \"NrActe.dbf\" WHERE ANACT=:AN");
  query->params().setFloat("AN", data.year);
  query->open();
  // A year without a row, or one whose URMATOR is empty, proposes "1".
  if (!query->isEmpty()) {
    std::string urmator = query->fieldByName("URMATOR").asString();
    if (!urmator.empty()) return urmator;
  }
  return "1";
}

}  // namespace zav::registry
