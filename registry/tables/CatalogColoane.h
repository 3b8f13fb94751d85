#pragma once
// The columns of the registry's six tables, in order: one declaration shared by table creation,
// the column upgrade and the act field list.

#include <span>
#include <string>
#include <string_view>

namespace zav::registry {

enum class TipColoana { Char, Decimal, Date };

struct Coloana {
  std::string_view nume;
  TipColoana tip;
  int lungime = 0;  // characters of a CHAR, digits of a DECIMAL, 0 for a DATE
};

/// A table: its file name as the registry names it, and its columns in order.
struct TabelRegistru {
  std::string_view fisier;
  std::span<const Coloana> coloane;
};

const TabelRegistru& TabelDosare();
const TabelRegistru& TabelActe();
const TabelRegistru& TabelNrActe();
const TabelRegistru& TabelRegimuri();
const TabelRegistru& TabelDosLink();
const TabelRegistru& TabelLog();

/// The columns that the upgrade adds to an older Acte.dbf, in the order it adds them.
std::span<const std::string_view> ColoaneActeDeAdaugat();

/// The four regimes, in their fixed order (JURIDIC, ECONOM, TEHNIC, RETELE).
std::span<const std::string_view> NumeRegimuri();
/// The legacy text columns of a regime: name 1 to name 8 (JURIDIC1 .. JURIDIC8).
constexpr int kColoaneVechiPeRegim = 8;
std::string ColoanaVecheRegim(std::string_view regim, int numar);

/// The column of the table by name (ignoring case), or nullptr.
const Coloana* CautaColoana(const TabelRegistru& tabel, std::string_view nume);

/// "CHAR(80)", "DECIMAL(10,0)" or "DATE".
std::string TipSql(const Coloana& coloana);
/// "NAME TYPE" for every column, joined by `separator`.
std::string DefinitiiSql(std::span<const Coloana> coloane, std::string_view separator);

/// The width of the columns that hold long texts in two halves (DOCX1/DOCX2, CALE/CALE2).
constexpr int kLatimeTextLung = 254;
/// Splits a text into the first 254 characters and the rest.
std::pair<std::string, std::string> ImparteTextLung(std::string_view text);
/// Joins the two halves: the first padded with blanks to 254 characters when a second follows.
std::string UnesteTextLung(std::string_view prima, std::string_view aDoua);

}  // namespace zav::registry
