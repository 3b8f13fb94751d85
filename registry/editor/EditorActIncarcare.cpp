// Putting a stored value back into an editor control: the inverse of each encoding of the
// control table.

#include <QString>
#include <charconv>

#include "EditorActIntern.h"
#include "Judete.h"

namespace zav::registry::editor {

namespace {

// The value of the named column, or a null value when the row has no such column (fieldIndex below
// 0), which TextColoana then turns into an empty text.
db::Value ValoareColoana(const db::Query& rand, std::string_view coloana) {
  int index = rand.fieldIndex(coloana);
  return index < 0 ? db::Value() : rand.field(index).value();
}

// A value the engine already holds as a date is kept as is; any other kind, the null of a missing
// column included, goes through Date::parse of its text, and IncarcaControl tests the result with
// isValid.
db::Date DataColoana(const db::Query& rand, std::string_view coloana) {
  db::Value v = ValoareColoana(rand, coloana);
  if (v.kind() == db::ValueKind::Date) return v.asDate();
  return db::Date::parse(v.asText());
}

/// The number written in the text, when it is one and names an entry; -1 otherwise.
int IndexNumeric(const ValoareControl& valoare, std::string_view text) {
  // The whole trimmed text must be the number: with four entries "2" gives 2, while "4", "-1" and
  // "2a" all give -1.
  text = Taie(text);
  int index = -1;
  auto [fine, eroare] = std::from_chars(text.data(), text.data() + text.size(), index);
  if (eroare != std::errc() || fine != text.data() + text.size()) return -1;
  return index >= 0 && index < static_cast<int>(valoare.alegeri.size()) ? index : -1;
}

/// The token an entry is written as in a multiple-choice value.
std::string Jeton(Codare codare, std::size_t i, std::string_view intrare) {
  switch (codare) {
    // Letters count from 'a' (entry 2 is "c"); codes are an entry's text before its first blank,
    // or the whole entry when it has none.
    case Codare::CaListaLitere: return std::string(1, static_cast<char>('a' + i));
    case Codare::CaListaCoduri: return std::string(intrare.substr(0, intrare.find(' ')));
    default: return std::to_string(i);
  }
}

}  // namespace

std::string TextColoana(const db::Query& rand, std::string_view coloana) {
  return ValoareColoana(rand, coloana).asText();
}

int IndexAlegere(const ValoareControl& valoare, std::string_view text) {
  text = Taie(text);
  // An empty text never chooses an entry, even an empty one.
  if (text.empty()) return -1;
  for (std::size_t i = 0; i < valoare.alegeri.size(); ++i) {
    if (valoare.alegeri[i] == text) return static_cast<int>(i);
  }
  // Exact matches are tried first, so an exact entry wins over an earlier entry that only matches
  // in the county form.
  const QString forma = FormaJudet(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  for (std::size_t i = 0; i < valoare.alegeri.size(); ++i) {
    if (FormaJudet(QString::fromStdString(valoare.alegeri[i])) == forma) return static_cast<int>(i);
  }
  return -1;
}

void AlegeValoareStocata(ValoareControl& v, const std::string& stocat) {
  v.index = IndexAlegere(v, stocat);
  // With three entries, a stored "X" that none names becomes entry 3 and is chosen.
  if (v.index < 0 && !Taie(stocat).empty()) {
    v.alegeri.push_back(stocat);
    v.index = static_cast<int>(v.alegeri.size()) - 1;
  }
  // textStocat stays empty exactly when nothing is chosen.
  v.textStocat = v.index < 0 ? std::string() : stocat;
  v.indexStocat = v.index;
}

void IncarcaControl(ValoareControl& v, const DescriereControl& d, const db::Query& rand,
                    db::Date azi) {
  switch (d.codare) {
    case Codare::Nimic:
    case Codare::CaRegim: return;
    case Codare::CaText:
    case Codare::CaTextTaiat:
      v.text = TextColoana(rand, d.cheie);
      v.textStocat = v.text;
      return;
    // Ticked only when the column holds exactly the control's ticked value.
    case Codare::CaBifa: v.bifat = TextColoana(rand, d.cheie) == d.valoareBifat; return;
    case Codare::CaData: {
      db::Date data = DataColoana(rand, d.cheie);
      // The tick records whether a date was stored; without one the control shows azi.
      v.bifat = data.isValid();
      v.data = data.isValid() ? data : azi;
      return;
    }
    case Codare::CaIndex:
    case Codare::CaIndexOptional: v.index = IndexNumeric(v, TextColoana(rand, d.cheie)); return;
    case Codare::CaTextAles: AlegeValoareStocata(v, TextColoana(rand, d.cheie)); return;
    case Codare::CaListaIndexuri:
    case Codare::CaListaLitere:
    case Codare::CaListaCoduri: {
      const std::string stocat = TextColoana(rand, d.cheie);
      // Ticks are rebuilt to match the entries; each one is set when its token stands between
      // bars, so "|a|c|" ticks entries 0 and 2, and "|1|" does not match inside "|12|".
      v.bife.assign(v.alegeri.size(), false);
      for (std::size_t i = 0; i < v.alegeri.size(); ++i) {
        v.bife[i] = stocat.find("|" + Jeton(d.codare, i, v.alegeri[i]) + "|") != std::string::npos;
      }
      return;
    }
  }
}

}  // namespace zav::registry::editor
