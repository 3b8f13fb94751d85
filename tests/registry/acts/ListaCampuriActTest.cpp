/*
 * Checks `ListaCampuriAct`, an ordered list of act fields held as text, together with the helpers
 * around it. The typed setters encode dates, checkboxes, indexes and choice sets.
 * `SeteazaValoareRegim` stores a regime's text under its REG_ key, and the accepted-key check
 * guards the keys. `ValoriColoaneAct` turns the list into one typed value per column, refusing
 * what a column cannot hold. Tests fill a list with setters and read it back through `Campuri`,
 * `Valoare`, `Alegeri` or the column conversion.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EroareRegistru.h"
#include "ListaCampuriAct.h"
#include "ListaCampuriActColoane.h"

namespace {

using namespace zav::registry;
using zav::db::Date;
using zav::db::Value;

// Each field is rendered as "name=value" in `Campuri` order, so one comparison covers both content
// and order.
std::vector<std::string> linii(const ListaCampuriAct& lista) {
  std::vector<std::string> rezultat;
  for (const auto& camp : lista.Campuri()) rezultat.push_back(camp.nume + "=" + camp.valoare);
  return rezultat;
}

// Returns "" when the action completes. Exceptions other than `EroareRegistru` are not caught and
// fail the test.
std::string mesaj(auto&& actiune) {
  try {
    actiune();
    return {};
  } catch (const EroareRegistru& e) {
    return e.what();
  }
}

TEST(ListaCampuriAct, AnEmptyValueRemovesTheLineAndOrderIsKept) {
  ListaCampuriAct lista;
  lista.Seteaza("NUMESOL", "Ion");
  lista.Seteaza("LOCSOL", "Cluj");
  lista.Seteaza("TAXA", "12");
  lista.Seteaza("NUMESOL", "Ana");  // replaced in place
  lista.Seteaza("LOCSOL", "");
  // The replaced NUMESOL keeps its first position. The emptied LOCSOL leaves no line at all.
  EXPECT_EQ(linii(lista), (std::vector<std::string>{"NUMESOL=Ana", "TAXA=12"}));
  EXPECT_EQ(lista.Valoare("LOCSOL"), "");
  EXPECT_FALSE(lista.Contine("LOCSOL"));
  // Keys are compared exactly.
  EXPECT_EQ(lista.Valoare("numesol"), "");
}

TEST(ListaCampuriAct, ValuesAreWrittenInTheirEncodings) {
  ListaCampuriAct lista;
  lista.SeteazaData("DATACU", Date{2024, 3, 5});
  // An empty date writes no line, like the false checkbox below.
  lista.SeteazaData("NOTRESP", Date{});
  lista.SeteazaBifa("TEREN", true);
  lista.SeteazaBifa("CONSTR", false);
  lista.SeteazaIndex("REZULTAT", 2);
  lista.SeteazaIndex("CTRLORG", 0);
  lista.SeteazaAlegeriLitere("AVIZCAT", {true, false, true});
  lista.SeteazaAlegeriIndexuri("AVIZANEX", {true, false, true, false});
  // With nothing chosen the field is still written, as the bare "|", while `Alegeri` reads it back
  // as empty.
  lista.SeteazaAlegeriIndexuri("NOTREAS", {false, false});
  // Only the first word of each chosen label is stored, so "B2 Racorduri" becomes B2.
  lista.SeteazaAlegeriCoduri("NOTCAT", {"A1 Imprejmuiri", "B2 Racorduri", "C3"}, {false, true, true});
  // The date is zero-padded to DD.MM.YYYY, and index 0 is kept rather than dropped. Choice letters
  // and indexes come from positions 0 and 2.
  EXPECT_EQ(linii(lista), (std::vector<std::string>{"DATACU=05.03.2024", "TEREN=X", "REZULTAT=2",
                                                    "CTRLORG=0", "AVIZCAT=|a|c|", "AVIZANEX=|0|2|",
                                                    "NOTREAS=|", "NOTCAT=|B2|C3|"}));
  EXPECT_TRUE(lista.Bifa("TEREN"));
  EXPECT_FALSE(lista.Bifa("CONSTR"));
  EXPECT_EQ(lista.Alegeri("AVIZCAT"), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(lista.Alegeri("NOTCAT"), (std::vector<std::string>{"B2", "C3"}));
  EXPECT_TRUE(lista.Alegeri("NOTREAS").empty());
}

TEST(ListaCampuriAct, RegimeTextsGoUnderTheirCanonicalKey) {
  ListaCampuriAct lista;
  // The regime name is matched ignoring case and stored under the upper-case REG_ key. The value
  // keeps its trailing CRLF.
  SeteazaValoareRegim(lista, "juridic", "Teren intravilan.\r\n");
  SeteazaValoareRegim(lista, "RETELE", "Apa, canal.");
  EXPECT_EQ(lista.Valoare("REG_JURIDIC"), "Teren intravilan.\r\n");
  EXPECT_EQ(lista.Valoare("REG_RETELE"), "Apa, canal.");
  SeteazaValoareRegim(lista, "Juridic", "");
  EXPECT_FALSE(lista.Contine("REG_JURIDIC"));
  // An unknown regime is refused, naming it as given.
  EXPECT_EQ(mesaj([&] { SeteazaValoareRegim(lista, "FISCAL", "x"); }), "Regim necunoscut: FISCAL");
}

TEST(ListaCampuriAct, OnlyTheEditorsColumnsAndRegimeKeysAreAccepted) {
  // Exactly 123 editor columns are accepted. REG_ keys pass the check below although they are not
  // counted among them.
  EXPECT_EQ(ColoaneActAcceptate().size(), 123u);
  for (const char* cheie : {"NUMESOL", "IMPREPSOL", "SUPIMOB", "DATATRANS", "ACTREGT", "ARHSEF",
                            "TIPDEMOL", "DENPROIECT", "NOTRECEP", "AVIZPER", "AVPRANEX", "CTRLORG",
                            "CTRLSTAD", "REG_JURIDIC", "REG_ECONOM", "REG_TEHNIC", "REG_RETELE"}) {
    EXPECT_TRUE(EsteCheieAcceptata(cheie)) << cheie;
  }
  for (const char* cheie : {"IDACT", "IDDOS", "ANACT", "TIPACT", "DENACT", "NRACT", "NRKEY",
                            "DATAACT", "IDJURIDIC", "IDECONOM", "IDTEHNIC", "IDRETELE", "ETAPAANT",
                            "DOCX1", "DOCX2", "OBSERVATII", "numesol", "REG_juridic", "REG_",
                            "JURIDIC1", "TIPDOS", ""}) {
    // Identity and numbering columns are refused, and so are wrong case, a bare "REG_" prefix and
    // the empty key.
    EXPECT_FALSE(EsteCheieAcceptata(cheie)) << cheie;
  }
  ListaCampuriAct lista;
  lista.Seteaza("NUMESOL", "Ion");
  lista.Seteaza("OBSERVATII", "nota");
  // NUMESOL passes and the check stops at OBSERVATII, naming it.
  EXPECT_EQ(mesaj([&] { VerificaCheiAcceptate(lista); }), "Camp neacceptat: OBSERVATII");
}

TEST(ListaCampuriAct, ColumnValuesFollowTheColumnsKinds) {
  ListaCampuriAct lista;
  lista.Seteaza("DATACU", "5.3.2024");
  lista.Seteaza("NUMESOL", "Ion");
  lista.Seteaza("LOCSOL", "Brașov");
  // One value comes back for every accepted column, in the table's order, which starts with
  // NUMESOL.
  auto valori = ValoriColoaneAct(lista);
  ASSERT_EQ(valori.size(), ColoaneActAcceptate().size());
  auto valoare = [&](std::string_view nume) {
    auto it = std::find_if(valori.begin(), valori.end(),
                           [nume](const ValoareColoana& v) { return v.coloana->nume == nume; });
    // A missing column yields the "(lipsa)" text, so it fails the comparisons below instead of
    // reading past the end.
    return it == valori.end() ? Value(std::string("(lipsa)")) : it->valoare;
  };
  // The unpadded "5.3.2024" is still read as 5 March 2024.
  EXPECT_EQ(valoare("DATACU"), Value(Date{2024, 3, 5}));
  EXPECT_EQ(valoare("LOCSOL"), Value(std::string("Brașov")));
  // A column never set comes back null, not as an empty string.
  EXPECT_TRUE(valoare("CNPSOL").isNull());
  EXPECT_EQ(valori.front().coloana->nume, "NUMESOL");  // the table's order
}

TEST(ListaCampuriAct, ValuesTheColumnsCannotHoldAreRefused) {
  struct Caz {
    const char* cheie;
    std::string valoare;
    std::string mesaj;  // "" when accepted
  };
  // NUMESOL takes 80 characters and refuses 81. Eighty "ș" (160 bytes here) still fit, because
  // width counts characters.
  const std::vector<Caz> cazuri{
      {"NUMESOL", std::string(80, 'a'), ""},
      // Width counts characters: a Romanian letter is one byte in the table.
      {"NUMESOL", [] { std::string t; for (int i = 0; i < 80; ++i) t += "ș"; return t; }(), ""},
      {"NUMESOL", std::string(81, 'a'), "Text prea lung pentru NUMESOL."},
      {"TEREN", "XX", "Text prea lung pentru TEREN."},
      {"DATACU", "31.02.2024", "'31.02.2024' nu este o data valida (DATACU)."},
      {"DATACU", "2024-03-05", "'2024-03-05' nu este o data valida (DATACU)."},
      {"NUMESOL", "Ion ☃",
       "Campul \"NUMESOL\" contine un caracter care nu poate fi pastrat in baza de date: "
       "\"☃\" (U+2603). Inlocuiti-l cu litere, cifre sau semne obisnuite si salvati din nou."},
      {"REG_TEHNIC", std::string(500, 'x') + "☃",
       "Campul \"REG_TEHNIC\" contine un caracter care nu poate fi pastrat in baza de date: "
       "\"☃\" (U+2603). Inlocuiti-l cu litere, cifre sau semne obisnuite si salvati din nou."},
      {"REG_TEHNIC", std::string(5000, 'x') + "\t\x01", ""},
  };
  for (const auto& c : cazuri) {
    // Each case gets a fresh list, so only its own field is converted.
    ListaCampuriAct lista;
    lista.Seteaza(c.cheie, c.valoare);
    EXPECT_EQ(mesaj([&] { ValoriColoaneAct(lista); }), c.mesaj) << c.cheie << "=" << c.valoare;
  }
}

}  // namespace
