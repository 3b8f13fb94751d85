// The keywords chosen by the dossier type: the type's title for documents, the kind of permit,
// and the check marks of the choices that each kind of dossier records.

#include <array>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>

#include "CuvinteCheieIntern.h"
#include "TextRegistru.h"

namespace zav::registry::cuvinte {

namespace {

bool contine(std::string_view text, std::string_view parte) {
  return text.find(parte) != std::string_view::npos;
}

// The cast to unsigned char keeps std::toupper defined for bytes above 127.
std::string majuscule(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

/// Ticks keys[i] when the multiple choice `alegeri` holds "|i|".
template <std::size_t N>
void bifeIndexuri(ListaCuvinteCheie& v, const std::string& alegeri,
                  const std::array<std::string_view, N>& chei) {
  // Every key is set, ticked or unticked, and each index is matched as a whole token: with
  // `alegeri` "|0|2|", only chei[0] and chei[2] are ticked.
  for (std::size_t i = 0; i < N; ++i) {
    v.SeteazaBifa(chei[i], contine(alegeri, "|" + std::to_string(i) + "|"));
  }
}

// SITREG and INCART are compared as exact text, without trimming. A value outside "0"/"1", or
// outside "0" to "3", leaves every check of its group unticked.
void regularizare(const RandAct& act, ListaCuvinteCheie& v) {
  v.Seteaza("TIPDOS_AFISARE", "Regularizare");
  v.Seteaza("TIP_AUTORIZATIE", "Autorizatie de regularizare");
  const std::string situatie = act.Text("SITREG");
  v.SeteazaBifa("REG_FARA_AUTORIZATIE", situatie == "0");
  v.SeteazaBifa("REG_NERESPECTARE_AUTORIZATIE", situatie == "1");
  const std::string articol = act.Text("INCART");
  const std::array<std::string_view, 4> chei{"REG_ALIN2_LOCUINTA", "REG_ALIN2_ANEXA",
                                             "REG_ALIN2_BALCON", "REG_ALIN7_ALTE"};
  for (std::size_t i = 0; i < chei.size(); ++i) {
    v.SeteazaBifa(chei[i], articol == std::to_string(i));
  }
}

void notificare(const RandAct& act, ListaCuvinteCheie& v) {
  v.Seteaza("TIPDOS_AFISARE", "Lucrari prin notificare");
  // The categories are upper-cased so that a stored "|a.1|" still ticks NOT_A1.
  const std::string categorii = majuscule(act.Text("NOTCAT"));
  v.SeteazaBifa("NOT_A1", contine(categorii, "|A.1|"));
  v.SeteazaBifa("NOT_A2", contine(categorii, "|A.2|"));
  // Each letter has its own count of categories: B.1 to B.11, C.1 to C.6 and D.1 to D.8.
  for (const auto& [litera, numar] : {std::pair{'B', 11}, {'C', 6}, {'D', 8}}) {
    for (int n = 1; n <= numar; ++n) {
      char cheie[16];
      // The key pads the number to two digits while the searched token does not: 'B' and 3 give
      // the key "NOT_B03" for the token "|B.3|". The longest key has seven characters, so it fits
      // the buffer.
      std::snprintf(cheie, sizeof cheie, "NOT_%c%.2d", litera, n);
      v.SeteazaBifa(cheie, contine(categorii, std::string("|") + litera + "." +
                                                  std::to_string(n) + "|"));
    }
  }
  // The phase is compared case-sensitively with each name, so only an exact match such as
  // "RESPINSA" ticks NOT_RESPINSA.
  const std::string faza = act.Text("NOTFAZA");
  for (std::string_view stadiu :
       {"ACORD_TACIT", "IN_CLARIFICARE", "NECESITA_AUTORIZATIE", "RESPINSA"}) {
    v.SeteazaBifa("NOT_" + std::string(stadiu), faza == stadiu);
  }
  bifeIndexuri<7>(v, act.Text("NOTANEXE"),
                  {"NOT_ANEXA_TITLU", "NOT_ANEXA_PROIECT", "NOT_ANEXA_GEO", "NOT_ANEXA_TOPO",
                   "NOT_ANEXA_PATRIMONIU", "NOT_ANEXA_ARHSEF", "NOT_ANEXA_TAXA"});
  bifeIndexuri<4>(v, act.Text("NOTREAS"),
                  {"NOT_R_294", "NOT_R_CALITATE", "NOT_R_MEDIU", "NOT_R_ALTE"});
}

void avizAmplasare(const RandAct& act, ListaCuvinteCheie& v) {
  v.Seteaza("TIPDOS_AFISARE", "Aviz de amplasare");
  for (const auto& [cheie, coloana] :
       {std::pair{"AVIZ_VALABILITATE", "AVIZVAL"}, {"AVIZ_PERIOADA", "AVIZPER"},
        {"AVIZ_ALTE_CONDITII", "AVIZALTE"}, {"AVIZ_NUMAR_CERERE", "NRCERERE"},
        {"AVIZ_DATA_CERERE", "DATACERERE"}}) {
    // These take the plain column text, and an empty column sets no line for its key.
    v.Seteaza(cheie, act.Text(coloana));
  }
  const std::string obiecte = act.Text("AVIZCAT");
  // The object letters are searched in lowercase, as "|c|", in the text as stored, and are named
  // in uppercase in the key, as AVIZ_OBIECT_C.
  for (char litera = 'a'; litera <= 'i'; ++litera) {
    v.SeteazaBifa(std::string("AVIZ_OBIECT_") + static_cast<char>(std::toupper(litera)),
                  contine(obiecte, std::string("|") + litera + "|"));
  }
  bifeIndexuri<7>(v, act.Text("AVIZANEX"),
                  {"AVIZ_ANEXA_CUI", "AVIZ_ANEXA_ID", "AVIZ_ANEXA_CF", "AVIZ_ANEXA_PLAN",
                   "AVIZ_ANEXA_CONTRACT", "AVIZ_ANEXA_MEMORIU", "AVIZ_ANEXA_ANTERIOR"});
  bifeIndexuri<2>(v, act.Text("AVIZCOND"), {"AVIZ_COND_TRAFIC", "AVIZ_COND_UTILITATI"});
  static constexpr std::array<std::string_view, 9> kTexte{
      "rastele / statii de incarcare", "punct de masurare a calitatii aerului",
      "sisteme de colectare deseuri reciclabile", "semnalizare / identificare / monitorizare trafic",
      "toalete ecologice mobile", "tonete / automate / rulote, max. 12 mp",
      "mobilier pentru comert de intampinare", "amenajari temporare in aer liber",
      "statie de monitorizare a zgomotului"};
  for (std::size_t i = 0; i < kTexte.size(); ++i) {
    // The nine fixed texts are named AVIZ_TEXT_A to AVIZ_TEXT_I, matching the object letters a to
    // i.
    v.Seteaza(std::string("AVIZ_TEXT_") + static_cast<char>('A' + i), std::string(kTexte[i]));
  }
}

void avizulPrimarului(const RandAct& act, ListaCuvinteCheie& v) {
  v.Seteaza("TIPDOS_AFISARE", "Avizul primarului");
  static constexpr std::pair<std::string_view, std::string_view> kDinColoane[] = {
      {"AVPR_INSTITUTIE", "AVPRINST"},      {"AVPR_ARHSEF", "ARHSEF"},
      {"AVPR_OBIECTIV", "AVPROBIECT"},      {"AVPR_CONDITII_MOTIVARE", "AVPRMOD"},
      {"AVPR_NUMAR_CERERE", "NRCERERE"},    {"AVPR_DATA_CERERE", "DATACERERE"}};
  for (const auto& [cheie, coloana] : kDinColoane) v.Seteaza(cheie, act.Text(coloana));
  // Intreg gives -1 when AVPRREZ holds no whole number, so AVPR_REZULTAT is never empty and is
  // always present.
  v.Seteaza("AVPR_REZULTAT", std::to_string(act.Intreg("AVPRREZ", -1)));
  static constexpr std::pair<std::string_view, std::string_view> kDinColoane2[] = {
      {"AVPR_NRCU", "NRCU"},           {"AVPR_DATACU", "DATACU"},
      {"AVPR_TEMEIURI", "AVPRBAZA"},   {"AVPR_DOC_URB", "DOCURB"},
      {"AVPR_HOTARARE", "HOTARARE"},   {"AVPR_ACT_REG_ECONOMIC", "ACTREGE"},
      {"AVPR_ACT_REG_TEHNIC", "ACTREGT"}};
  for (const auto& [cheie, coloana] : kDinColoane2) v.Seteaza(cheie, act.Text(coloana));
  v.SeteazaBifa("AVPR_ANEXA_CU", act.Bifat("AVPRANEX"));
  v.SeteazaBifa("AVPR_IMOBIL_TEREN", act.Bifat("TEREN"));
  v.SeteazaBifa("AVPR_IMOBIL_CONSTRUCTII", act.Bifat("CONSTR"));
  // The result checks compare the column's text, not the number read above.
  const std::string rezultat = act.Text("AVPRREZ");
  v.SeteazaBifa("AVPR_REZ_FAVORABIL", rezultat == "0");
  v.SeteazaBifa("AVPR_REZ_CONDITII", rezultat == "1");
  v.SeteazaBifa("AVPR_REZ_NEFAVORABIL", rezultat == "2");
  // AVPRBAZA is printed whole as AVPR_TEMEIURI above and is also read here as a multiple choice.
  bifeIndexuri<3>(v, act.Text("AVPRBAZA"),
                  {"AVPR_TEMEI_ART_41", "AVPR_TEMEI_ART_69", "AVPR_TEMEI_ART_304"});
}

/// The checks of the object of a demolition or of building and demolition.
void obiect(const RandAct& act, ListaCuvinteCheie& v) {
  const std::string tip = act.Text("TIPOBIECT");
  v.SeteazaBifa("OBIECT_CLADIRI_AMENAJARI", EgalFaraCaz(tip, "Cladiri si amenajari"));
  v.SeteazaBifa("OBIECT_LUCRARI_INGINERESTI", EgalFaraCaz(tip, "Lucrari ingineresti"));
  v.SeteazaBifa("OBIECT_CONSTRUCTII_SPECIALE", EgalFaraCaz(tip, "Constructii speciale"));
}

// Both demolition checks are always set; the building branch passes an empty type so that they are
// set there as well.
void demolare(ListaCuvinteCheie& v, const std::string& tip) {
  v.SeteazaBifa("DEMOLARE_PARTIALA", EgalFaraCaz(tip, "Desfiintare partiala"));
  v.SeteazaBifa("DEMOLARE_TOTALA", EgalFaraCaz(tip, "Desfiintare totala"));
}

// The permit check and the project check of each kind always carry the same value.
void autorizatii(ListaCuvinteCheie& v, bool construire, bool desfiintare) {
  v.SeteazaBifa("AUTORIZATIE_CONSTRUIRE", construire);
  v.SeteazaBifa("AUTORIZATIE_DESFIINTARE", desfiintare);
  v.SeteazaBifa("PROIECT_CONSTRUIRE", construire);
  v.SeteazaBifa("PROIECT_DESFIINTARE", desfiintare);
}

}  // namespace

// Each TipEste test compares the whole type, so "Construire si desfiintare" does not fall into the
// "Desfiintare" branch.
void CuvinteTipDosar(const RandAct& act, std::string_view tipDosar, ListaCuvinteCheie& v) {
  // The first four types set no AUTORIZATIE_, PROIECT_, DEMOLARE_ or OBIECT_ keys, and of them
  // only regularizare sets TIP_AUTORIZATIE.
  if (TipEste(tipDosar, "Regularizare")) {
    regularizare(act, v);
  } else if (TipEste(tipDosar, "Lucrari prin notificare")) {
    notificare(act, v);
  } else if (TipEste(tipDosar, "Aviz de amplasare")) {
    avizAmplasare(act, v);
  } else if (TipEste(tipDosar, "Avizul primarului")) {
    avizulPrimarului(act, v);
  } else if (TipEste(tipDosar, "Desfiintare")) {
    v.Seteaza("TIPDOS_AFISARE", "Desfiintare");
    v.Seteaza("TIP_AUTORIZATIE", "Autorizatie de desfiintare");
    autorizatii(v, false, true);
    // A demolition dossier reads its kind from TIPLUCRARE, while building and demolition reads it
    // from TIPDEMOL.
    demolare(v, act.Text("TIPLUCRARE"));
    obiect(act, v);
  } else if (TipEste(tipDosar, "Construire si desfiintare")) {
    v.Seteaza("TIPDOS_AFISARE", "Construire si desfiintare");
    v.Seteaza("TIP_AUTORIZATIE", "Autorizatie de construire si desfiintare");
    autorizatii(v, true, true);
    demolare(v, act.Text("TIPDEMOL"));
    obiect(act, v);
  } else {
    // Any other type, an empty one included, is handled as a building permit and shown as given;
    // an empty type sets no TIPDOS_AFISARE line.
    v.Seteaza("TIPDOS_AFISARE", std::string(tipDosar));
    v.Seteaza("TIP_AUTORIZATIE", "Autorizatie de construire");
    autorizatii(v, true, false);
    demolare(v, {});
    // The object checks are set unticked, since no object column is read for a building permit.
    for (std::string_view cheie : {"OBIECT_CLADIRI_AMENAJARI", "OBIECT_LUCRARI_INGINERESTI",
                                   "OBIECT_CONSTRUCTII_SPECIALE"}) {
      v.SeteazaBifa(cheie, false);
    }
  }
}

}  // namespace zav::registry::cuvinte
