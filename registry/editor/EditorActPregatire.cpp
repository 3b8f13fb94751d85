// Preparing the act editor: a new act of a dossier (the act that follows in the dossier, what it
// copies from the dossier and the earlier acts, its proposed number), or an existing act loaded
// for editing.

#include <array>
#include <map>

#include "ComunicareControl.h"
#include "DateAutoritate.h"
#include "DepozitActe.h"
#include "EditorAct.h"
#include "EditorActIntern.h"
#include "EroareRegistru.h"
#include "RegimuriText.h"
#include "ReguliActe.h"
#include "TDBFOperatie.h"
#include "Tabele.h"

namespace zav::registry {

using namespace editor;

namespace {

using Nume = std::initializer_list<std::string_view>;

/// What a response copies of its request, by dossier type.
const Nume kCopieRegularizare{"SitReg",     "IncArt",        "NrAutV",     "EmitAutV",
                                  "DataAutV",   "LucrariReg",    "NrPAC",      "DataPAC",
                                  "DenPAC",     "ProiectantReg", "ValoareReg", "DurataReg"};
const Nume kCopieAmplasare{"AvizCat", "AvizAnex", "AvizCond", "AvizAlte", "AvizVal", "AvizPer"};
const Nume kCopiePrimar{"AvPrInst",   "ArhSefPrimar", "NrCUPrimar", "DataCUPrimar",
                            "AvPrAnex",   "AvPrObiect",   "AvPrBaza",   "AvPrRez",
                            "AvPrMod",    "DocUrb",       "Hotarare",   "ActRegEconomic",
                            "ActRegTehnic"};
const Nume kCopieNotificare{"NotCat",        "DenProiectNot", "NrProiectNot",
                                "ProiectantNot", "LucrariNot",    "NotClar"};
// Copied only when the new act's code is F_CU_06, after the other copies from the request.
const Nume kCopieCadastrala{"Operatiune", "DescrOp", "AnexaDoc", "AnexaProp",
                                "AnexaImputernicire"};
/// What a new act of a construction dossier copies of the dossier's newest act.
const Nume kCopieSolicitant{"NumeSol", "CNPSol", "CISeriaSol", "CINrSol",  "CIPolSol",
                                "LocSol",  "SatSol", "StrSol",     "NrSol",    "ScSol",
                                "EtSol",   "ApSol",  "CodSol",     "TaraSol",  "TelSol",
                                "EmailSol", "ReprezSol", "CUISol", "JudSol"};
// Copied together with kCopieSolicitant from the newest act of a construction dossier, whatever
// that act's code.
const Nume kCopieImobil{"JudImob", "LocImob",  "satImob", "StrImob",   "NrImob",    "ScImob",
                            "EtImob",  "ApImob",   "CodImob", "NrCadImob", "CarteImob", "SupImob"};

/// The memos of regime texts: the certificate's four, and the two of regularisation.
struct MemoRegim {
  // The name of the memo control the text is written into.
  std::string_view control;
  // The regime key: it names the id column through CampIdRegim and keys the ids sent to
  // TexteRegim.
  std::string_view regim;
};
// Expertize shares JURIDIC and RaportReg shares TEHNIC with a certificate memo. When both memos of
// a pair are asked for, they read the same id column and get the same text.
constexpr std::array<MemoRegim, 6> kMemoRegimuri{{{"Juridic", "JURIDIC"},
                                                  {"Economic", "ECONOM"},
                                                  {"Tehnic", "TEHNIC"},
                                                  {"Retele", "RETELE"},
                                                  {"Expertize", "JURIDIC"},
                                                  {"RaportReg", "TEHNIC"}}};

/// The notification acts offered after the dossier's last act.
constexpr std::string_view kNot01 = "F_NOT_01 - Notificare executare lucrari";
constexpr std::string_view kNot02 = "F_NOT_02 - Confirmare inregistrare notificare";
constexpr std::string_view kNot03 = "F_NOT_03 - Solicitare clarificari si completari";
constexpr std::string_view kNot04 = "F_NOT_04 - Informare privind necesitatea autorizatiei";
constexpr std::string_view kNot05 = "F_NOT_05 - Respingerea notificarii";
constexpr std::string_view kNot06 = "F_NOT_06 - Extras stadiu si termene notificare";
constexpr std::string_view kNot07 = "F_NOT_07 - Instiintare finalizare si receptie";

// Picks the next notification acts from the code of the dossier's last act. With no act yet, the
// only choice is F_NOT_01, and F_NOT_01 leads only to F_NOT_02. After F_NOT_07 nothing is offered.
// After F_NOT_04 or F_NOT_05 only F_NOT_06 is offered. Any other code, such as F_NOT_02, F_NOT_03
// or F_NOT_06, offers F_NOT_03 through F_NOT_07. Each title starts with its 8-character code,
// which the caller cuts off as the act's code.
std::vector<std::string> ActeNotificareUrmatoare(std::string_view ultimul) {
  if (ultimul.empty()) return {std::string(kNot01)};
  if (ultimul == "F_NOT_01") return {std::string(kNot02)};
  if (ultimul == "F_NOT_07") return {};
  if (ultimul == "F_NOT_04" || ultimul == "F_NOT_05") return {std::string(kNot06)};
  return {std::string(kNot03), std::string(kNot04), std::string(kNot05), std::string(kNot06),
          std::string(kNot07)};
}

/// The codes an act can be opened for editing with.
const Nume kCoduriModificabile{"F_CU_01", "F_CU_05", "F_CU_02", "F_CU_06", "F_CU_04",
                                   "F_CU_07_0", "F_A_01", "F_A_04", "F_AR_01", "F_AR_02",
                                   "F_05",    "F_06",    "F_A_05", "F_A_06", "F_03"};

/// Sets the editor's loading flag for the life of the object, also when the preparation fails.
class Incarcare {
 public:
  explicit Incarcare(StareEditorAct& s) : s_(s) { s_.Incarcare = true; }
  ~Incarcare() { s_.Incarcare = false; }
  // Not copyable, so exactly one object clears the flag it set.
  Incarcare(const Incarcare&) = delete;
  Incarcare& operator=(const Incarcare&) = delete;

 private:
  StareEditorAct& s_;
};

class Pregatire {
 public:
  // azi_ is the date that date controls fall back to when they are reset or when a row holds no
  // valid date.
  Pregatire(StareEditorAct& s, db::Date azi) : s_(s), azi_(azi) {}

  void ReseteazaTot() {
    // Resets by index: the state's controls follow the order of ControaleAct, as IndexControlAct
    // assumes.
    for (std::size_t i = 0; i < s_.controale.size(); ++i) s_.Reseteaza(i, azi_);
  }

  void Incarca(std::string_view control, const db::Query& rand) {
    IncarcaControl(s_[control], ControlAct(control), rand, azi_);
  }
  void Incarca(Nume controale, const db::Query& rand) {
    for (auto c : controale) Incarca(c, rand);
  }
  // Loads every control whose description places it on that page, in the order of ControaleAct.
  void IncarcaPagina(std::string_view pagina, const db::Query& rand) {
    for (const auto& d : ControaleAct()) {
      if (d.pagina == pagina) Incarca(d.nume, rand);
    }
  }

  /// The property lies in the authority's county and locality; a county the request had
  /// stored is no longer offered.
  void ImobilulAutoritatii(const DateAutoritate& autoritate) {
    // The reset drops any county loaded before. The county is then chosen among the control's own
    // alternatives by the authority's county name.
    s_.Reseteaza(IndexControlAct("JudImob"), azi_);
    s_["JudImob"].index = IndexAlegere(s_["JudImob"], autoritate.Judet);
    s_["LocImob"].text = std::string(Taie(autoritate.Localitate));
  }

  /// The two capacity flags: the holder's wins; the dossier's may be in any letter case.
  void IncarcaCalitate(const db::Query& rand) {
    // The holder's flag is read first, and the mandate flag is ticked only if the holder's is not,
    // so at most one is ticked. For example, "x" in both columns ticks only TitRepSol.
    s_["TitRepSol"].bifat = EgalFaraCaz(TextColoana(rand, "TITREPSOL"), "X");
    s_["ImpRepSol"].bifat =
        !s_["TitRepSol"].bifat && EgalFaraCaz(TextColoana(rand, "IMPREPSOL"), "X");
  }

  void IncarcaTipImobil(const db::Query& rand) {
    // The comparison is case-sensitive, unlike the capacity flags. Only CONSTR "X" with TEREN not
    // "X" counts as a construction. "X" in both, or in neither, ticks the land box.
    const bool constructie = TextColoana(rand, "CONSTR") == "X" && TextColoana(rand, "TEREN") != "X";
    s_["TipCon"].bifat = constructie;
    s_["TipTeren"].bifat = !constructie;
  }

  void IncarcaControlul(const db::Query& rand) {
    AlegeValoareStocata(s_["CtrlCom"], TextComunicareControl(TextColoana(rand, "CTRLCOM")));
    // Any stage other than FINALIZAT, in any letter case, including an empty one, selects the
    // first alternative.
    s_["CtrlStad"].index = EgalFaraCaz(TextColoana(rand, "CTRLSTAD"), "FINALIZAT") ? 1 : 0;
    // When no organ was loaded, the first alternative is preselected.
    if (s_["CtrlOrg"].index < 0) s_["CtrlOrg"].index = 0;
    auto& temei = s_["CtrlTemei"].bife;
    // The two legal grounds are rebuilt from the article texts already loaded. A ground is ticked
    // when its article text is non-empty after trimming, so this must run after those controls
    // were loaded.
    temei.assign(2, false);
    temei[0] = !Taie(s_["Ctrl144"].text).empty();
    temei[1] = !Taie(s_["Ctrl570"].text).empty();
  }

  /// For a demolition dossier whose act has no demolition category, the category of works.
  void DemolareDinLucrare(const db::Query& rand) {
    // Applies only to demolition dossiers and only while TipDemol is unselected (negative index),
    // so a stored demolition category always wins over the category of works.
    if (!EgalFaraCaz(s_.TipDos, kTipDesfiintare) || s_["TipDemol"].index >= 0) return;
    s_["TipDemol"].index = IndexAlegere(s_["TipDemol"], TextColoana(rand, "TIPLUCRARE"));
  }

  void StadiuDinFaza(const db::Query& rand) {
    static constexpr std::array<std::string_view, 4> kFaze{"ACORD_TACIT", "IN_CLARIFICARE",
                                                           "NECESITA_AUTORIZATIE", "RESPINSA"};
    // The comparison is exact and case-sensitive after trimming. For example, "IN_CLARIFICARE"
    // gives index 1, and any other text leaves the index at -1.
    const std::string faza(Taie(TextColoana(rand, "NOTFAZA")));
    s_["StadiuNot"].index = -1;
    for (std::size_t i = 0; i < kFaze.size(); ++i) {
      if (faza == kFaze[i]) s_["StadiuNot"].index = static_cast<int>(i);
    }
  }

  /// The request's number and date, which the answering act shows but cannot change.
  void CerereDin(const db::Query& rand) {
    s_["NrCerere"].text = TextColoana(rand, "NRACT");
    s_["NrCerere"].doarCitire = true;
    ValoareControl& data = s_["DataCerere"];
    db::Date d = rand.fieldByName("DATAACT").asDate();
    // An invalid stored date falls back to today. The date is then marked present and disabled, so
    // the clerk cannot change it.
    data.data = d.isValid() ? d : azi_;
    data.bifat = true;
    data.activ = false;
  }

  /// Reads the regime texts of the act row into the memos: each text once, however many memos
  /// show it, and only those the editor has not read before. Returns the texts by id.
  std::map<double, std::string> IncarcaRegimuri(MemorieEditorAct& memorie, TDBFOperatie& operatie,
                                                const db::Query& rand, Nume memo) {
    // A missing id column gives 0, which counts as no id: the memo then gets TextRegimVechi's text
    // instead.
    auto idRegim = [&rand](std::string_view regim) {
      int index = rand.fieldIndex(CampIdRegim(regim));
      return index < 0 ? 0.0 : rand.field(index).asFloat();
    };
    std::map<std::string, double> iduri;
    for (const auto& m : kMemoRegimuri) {
      // Only the memos asked for and with a positive id enter the map. Memos sharing a regime key
      // make a single entry, so each text is fetched once.
      if (Intre(m.control, memo) && idRegim(m.regim) > 0) iduri[std::string(m.regim)] = idRegim(m.regim);
    }
    // The returned map is keyed by regime id, not by regime key.
    const auto texte = memorie.TexteRegim(operatie, rand.fieldByName("IDACT").asFloat(), iduri);
    for (const auto& m : kMemoRegimuri) {
      if (!Intre(m.control, memo)) continue;
      const double id = idRegim(m.regim);
      // at() throws std::out_of_range when TexteRegim returned no text for an id that was asked
      // for.
      s_[m.control].text = id > 0 ? texte.at(id) : TextRegimVechi(rand, m.regim);
    }
    // PregatesteModificare keeps these texts in ActIncarcat next to the loaded row.
    return texte;
  }

  void SeteazaAlegeri(std::string_view control, std::vector<std::string> alegeri) {
    s_[control].alegeri = std::move(alegeri);
    // New alternatives always drop the previous selection.
    s_[control].index = -1;
  }
  void AlegeUnic(std::string_view control, std::string text) {
    SeteazaAlegeri(control, {std::move(text)});
    // The only alternative is also the selected one.
    s_[control].index = 0;
  }

  void IncarcaIstoric(MemorieEditorAct& memorie, ServiciiProgram& servicii,
                      const std::filesystem::path& dataDir) {
    // The chief-architect list fills both the certificate's control and the mayor's-notice
    // control.
    const ListeIstoric& liste = memorie.Istoric(servicii, dataDir);
    SeteazaAlegeri("DocUrb", liste.documentatii);
    SeteazaAlegeri("Hotarare", liste.hotarari);
    SeteazaAlegeri("ArhSef", liste.arhitectiSefi);
    SeteazaAlegeri("ArhSefPrimar", liste.arhitectiSefi);
    s_.ListaHotarari = liste.hotarariDocumentatii;
  }

 private:
  StareEditorAct& s_;
  db::Date azi_;
};

// Any code other than F_A_05 gets the F_A_06 title.
std::string TitluAvizPrimar(std::string_view tipAct) {
  return tipAct == "F_A_05" ? "F_A_05 - Cerere pentru emiterea avizului primarului"
                            : "F_A_06 - Avizul primarului";
}

/// The pages shown by dossier type after the title and the code's pages.
void PaginiDupaTipDosar(StareEditorAct& s) {
  // Each of these pages is shown for its own dossier type and hidden for every other.
  s.ArataPagina("RegularizareTab", EgalFaraCaz(s.TipDos, kTipRegularizare));
  s.ArataPagina("NotificareTab", EgalFaraCaz(s.TipDos, kTipNotificare));
  s.ArataPagina("AmplasareTab", EgalFaraCaz(s.TipDos, kTipAmplasare));
  s.ArataPagina("AvizPrimarTab", EgalFaraCaz(s.TipDos, kTipPrimar));
  s.ArataPagina("ControlTab", EgalFaraCaz(s.TipDos, kTipControl));
}

// ordine is appended to the SQL text as it stands. With "DESC", the first row is the dossier's
// newest act.
std::unique_ptr<db::Query> ActeleDosarului(TDBFOperatie& operatie, double idDos,
                                           std::string_view ordine) {
  auto query = operatie.NouQuery("SELECT * FROM \"Acte.dbf\" WHERE IDDOS=:IDDOS ORDER BY IDACT " +
                                 std::string(ordine));
  query->params().setFloat("IDDOS", idDos);
  query->open();
  return query;
}

/// The code of the dossier's last act, trimmed; empty when it has none.
std::string UltimulCod(TDBFOperatie& operatie, double idDos, std::string_view coloane) {
  // coloane must include TIPACT, which is read below. Rows are ordered by ascending IDACT, so
  // last() lands on the highest IDACT.
  auto query = operatie.NouQuery("SELECT " + std::string(coloane) +
                                 " FROM \"Acte.dbf\" WHERE IDDOS=:IDDOS ORDER BY IDACT");
  query->params().setFloat("IDDOS", idDos);
  query->open();
  if (query->isEmpty()) return {};
  query->last();
  return std::string(Taie(query->fieldByName("TIPACT").asString()));
}

}  // namespace

void EditorAct::PregatesteActNou(const db::Query& randLista) {
  StareEditorAct& s = stare_;
  // The loading flag stays set until this function returns or throws.
  Incarcare incarcare(s);
  Pregatire p(s, azi());
  const std::filesystem::path dataDir = DataDir();
  // A new act keeps nothing of a row loaded for modification.
  incarcat_ = {};

  // The dossier as it is stored now, not as the list read it: another computer may have changed
  // its applicant since, and the new act copies the applicant.
  PregatesteBazaDate(servicii_, dataDir);
  TDBFOperatie operatie(dataDir, false);
  auto citit = operatie.NouQuery("SELECT * FROM \"Dosare.dbf\" WHERE IDDOS=:IDDOS");
  citit->params().setFloat("IDDOS", randLista.fieldByName("IDDOS").asFloat());
  citit->open();
  // Throws before the reset, so the controls keep their earlier values.
  if (citit->isEmpty()) throw EroareRegistru("Dosarul selectat nu mai exista.");
  const db::Query& dosar = *citit;

  // Every control is reset before the dossier type and codes are set. What follows only overwrites
  // these defaults.
  p.ReseteazaTot();
  s.IdDos = dosar.fieldByName("IDDOS").asFloat();
  SeteazaTipDosar(dosar.fieldByName("TIPDOS").asString());
  // pereche holds the dossier type's request and response codes.
  const PerecheActe pereche = PerecheActeDosar(s.TipDos);
  // A new act has no id, document path or saved id. Its request number and date stay editable
  // until an earlier act is found.
  s.IdAct = 0;
  s.CaleDocx.clear();
  s.IdActSalvat = 0;
  s["NrCerere"].doarCitire = false;
  s["DataCerere"].activ = true;
  s["ActNotificare"].activ = true;
  s["ActAmplasare"].activ = true;
  s["ActNotificare"].alegeri.clear();
  s["ActAmplasare"].alegeri.clear();
  s["ActAvizPrimar"].alegeri.clear();

  // The applicant is taken from the dossier first; an existing request below overrides it.
  p.IncarcaPagina("Solicitant", dosar);
  p.IncarcaCalitate(dosar);
  const DateAutoritate autoritate = DateAutoritate::Citeste(servicii_);
  p.ImobilulAutoritatii(autoritate);
  // The area and code of the property are cleared, so they are not carried over from earlier.
  s["SupImob"].text.clear();
  s["CodImob"].text.clear();
  p.IncarcaIstoric(memorie_, servicii_, dataDir);
  // The act is the request unless a request already exists in the dossier.
  s.TipAct = std::string(pereche.cerere);

  {
    // Ordered by IDACT DESC, so the row read is the dossier's newest request.
    auto cerere = operatie.NouQuery(
        "SELECT * FROM \"Acte.dbf\" WHERE IDDOS=:IDDOS AND TIPACT=:TIPACT ORDER BY IDACT DESC");
    cerere->params().setFloat("IDDOS", s.IdDos);
    cerere->params().setText("TIPACT", std::string(pereche.cerere));
    cerere->open();
    if (!cerere->isEmpty()) {
      const db::Query& r = *cerere;
      s.TipAct = std::string(pereche.raspuns);
      // The request's applicant and capacity replace the dossier's, and the new response shows the
      // request's number and date, read-only.
      p.IncarcaPagina("Solicitant", r);
      p.IncarcaCalitate(r);
      p.CerereDin(r);
      if (EgalFaraCaz(s.TipDos, kTipRegularizare)) {
        p.Incarca(kCopieRegularizare, r);
        p.IncarcaRegimuri(memorie_, operatie, r, {"Expertize", "RaportReg"});
      } else if (EgalFaraCaz(s.TipDos, kTipAmplasare)) {
        p.Incarca(kCopieAmplasare, r);
      } else if (EgalFaraCaz(s.TipDos, kTipPrimar)) {
        p.Incarca(kCopiePrimar, r);
        p.IncarcaRegimuri(memorie_, operatie, r, {"Juridic", "Economic", "Tehnic", "Retele"});
      } else if (EgalFaraCaz(s.TipDos, kTipControl)) {
        p.IncarcaPagina("ControlTab", r);
        p.IncarcaControlul(r);
      } else if (EgalFaraCaz(s.TipDos, kTipNotificare)) {
        p.Incarca(kCopieNotificare, r);
      }
      // The property page comes from the request. For regularisation dossiers, county and locality
      // are then set again to the authority's.
      p.IncarcaPagina("TabSheet1", r);
      p.IncarcaTipImobil(r);
      if (EgalFaraCaz(s.TipDos, kTipRegularizare)) {
        p.ImobilulAutoritatii(autoritate);
      }
      if (s.TipAct == "F_CU_06") p.Incarca(kCopieCadastrala, r);
    }
  }

  // For construction dossiers the newest act decides the code: F_CU_04 leads to F_CU_07_0,
  // F_CU_07_0 leads to F_A_01, and any other code leads to F_A_04. This overrides the code chosen
  // from the request above.
  if (TipConstructie(s.TipDos)) {
    auto acte = ActeleDosarului(operatie, s.IdDos, "DESC");
    if (!acte->isEmpty()) {
      const db::Query& r = *acte;
      const std::string ultimul(Taie(r.fieldByName("TIPACT").asString()));
      s.TipAct = ultimul == "F_CU_04" ? "F_CU_07_0" : ultimul == "F_CU_07_0" ? "F_A_01" : "F_A_04";
      p.Incarca(kCopieSolicitant, r);
      p.Incarca(kCopieImobil, r);
      p.IncarcaPagina("InvestitieTab", r);
      p.DemolareDinLucrare(r);
      // When the newest act is the certificate, its number, date and the authority's unit fill the
      // certificate fields. An invalid date keeps the reset value.
      if (ultimul == "F_CU_07_0") {
        s["NrCU"].text = TextColoana(r, "NRACT");
        db::Date data = r.fieldByName("DATAACT").asDate();
        if (data.isValid()) s["DataCU"].data = data;
        s["CUEmitent"].text = std::string(Taie(autoritate.Unitate));
      }
      p.CerereDin(r);
    }
  }

  if (EgalFaraCaz(s.TipDos, kTipNotificare)) {
    // The alternatives follow the last act's code. When there are any, the first is selected and
    // its leading 8 characters become the code, for example "F_NOT_03".
    s["ActNotificare"].alegeri = ActeNotificareUrmatoare(UltimulCod(operatie, s.IdDos, "IDACT, TIPACT, NOTFAZA"));
    if (!s["ActNotificare"].alegeri.empty()) {
      s["ActNotificare"].index = 0;
      s.TipAct = s["ActNotificare"].alegeri[0].substr(0, 8);
    }
  }
  if (EgalFaraCaz(s.TipDos, kTipAmplasare)) {
    const std::string ultimul = UltimulCod(operatie, s.IdDos, "IDACT, TIPACT");
    // No act yet leads to the request F_05, and a last F_05 leads to the notice F_06. After any
    // other code, the code stays as set above and no alternative is offered.
    if (ultimul.empty()) {
      s.TipAct = "F_05";
      p.AlegeUnic("ActAmplasare", "F_05 - Cerere aviz de amplasare");
    } else if (ultimul == "F_05") {
      s.TipAct = "F_06";
      p.AlegeUnic("ActAmplasare", "F_06 - Aviz de amplasare");
    }
  }
  if (EgalFaraCaz(s.TipDos, kTipPrimar)) p.AlegeUnic("ActAvizPrimar", TitluAvizPrimar(s.TipAct));

  // The proposed number depends on the act's date, which is still the reset value here.
  s.NrPropus = UrmatorulNumarAct(servicii_, dataDir, s["DataAct"].data);
  s["NrAct"].text = s.NrPropus;
  ActualizeazaTitlu();
  PaginiDupaTipDosar(s);
  // Control dossiers open on their own page; every other type opens on the applicant's page.
  s.paginaActiva = EgalFaraCaz(s.TipDos, kTipControl) ? "ControlTab" : "Solicitant";
}

void EditorAct::PregatesteModificare(const db::Query& randLista) {
  StareEditorAct& s = stare_;
  Incarcare incarcare(s);
  Pregatire p(s, azi());
  const std::filesystem::path dataDir = DataDir();
  // Stays empty until the whole load succeeds, so a failure leaves nothing to compare at save.
  incarcat_ = {};

  // The act as it is stored now, not as the list read it: another computer may have changed it
  // since, and the save compares with what is loaded here.
  const double idDos = randLista.fieldByName("IDDOS").asFloat();
  TDBFOperatie operatie(dataDir, false);
  // Both ids must match, so an act moved to another dossier is not found.
  auto citit = operatie.NouQuery("SELECT * FROM \"Acte.dbf\" WHERE IDACT=:IDACT AND IDDOS=:IDDOS");
  citit->params().setFloat("IDACT", randLista.fieldByName("IDACT").asFloat());
  citit->params().setFloat("IDDOS", idDos);
  citit->open();
  if (citit->isEmpty()) throw EroareRegistru("Actul nu mai exista in dosarul selectat.");
  const db::Query& act = *citit;

  const std::string tipAct(Taie(act.fieldByName("TIPACT").asString()));
  // Unsupported codes are rejected before any control changes.
  if (!Intre(tipAct, kCoduriModificabile)) {
    throw EroareRegistru("Modificarea acestui tip de act nu este implementata.");
  }
  std::string tipDos;
  {
    auto dosar = operatie.NouQuery("SELECT TIPDOS FROM \"Dosare.dbf\" WHERE IDDOS=:IDDOS");
    dosar->params().setFloat("IDDOS", idDos);
    dosar->open();
    if (dosar->isEmpty()) throw EroareRegistru("Dosarul actului nu mai exista.");
    tipDos = dosar->fieldByName("TIPDOS").asString();
  }

  // The reset comes only after both reads succeed, so a failed read leaves the controls as they
  // were.
  p.ReseteazaTot();
  s.TipAct = tipAct;
  SeteazaTipDosar(tipDos);
  s.IdDos = idDos;
  s.IdAct = act.fieldByName("IDACT").asFloat();
  s.CaleDocx = CaleDocxAct(act);
  s.IdActSalvat = 0;
  p.IncarcaIstoric(memorie_, servicii_, dataDir);
  s["NrAct"].text = TextColoana(act, "NRACT");
  s.NrPropus = s["NrAct"].text;
  db::Date data = act.fieldByName("DATAACT").asDate();
  // An invalid stored date falls back to today.
  s["DataAct"].data = data.isValid() ? data : azi();

  const bool cadastral = Intre(tipAct, {"F_CU_02", "F_CU_06"});
  // Controls without a page, such as the act's number loaded above, are skipped. Cadastral groups
  // are loaded only for F_CU_02 and F_CU_06.
  for (const auto& d : ControaleAct()) {
    if (d.pagina.empty()) continue;
    if (!cadastral && (d.grup == Grup::Cadastral || d.grup == Grup::ConditiiCadastrale)) continue;
    p.Incarca(d.nume, act);
  }
  // All six memos are asked for, so the shared JURIDIC and TEHNIC ids are each fetched once and
  // appear once in the map.
  ActIncarcat incarcat{RandIncarcat(act),
                       p.IncarcaRegimuri(memorie_, operatie, act,
                                         {"Juridic", "Economic", "Tehnic", "Retele", "Expertize", "RaportReg"})};
  // These run after the generic load: they read or overwrite values it set. For example, the
  // grounds need Ctrl144 and Ctrl570 loaded, and DemolareDinLucrare needs TipDemol already loaded.
  p.IncarcaCalitate(act);
  p.IncarcaTipImobil(act);
  p.IncarcaControlul(act);
  p.DemolareDinLucrare(act);
  p.StadiuDinFaza(act);

  // For an issued act, the request number is read-only and the request date disabled; otherwise
  // both stay editable.
  const bool emis = CodEmis(tipAct);
  s["NrCerere"].doarCitire = emis;
  s["DataCerere"].activ = !emis;
  s["ActNotificare"].alegeri.clear();
  s["ActAmplasare"].alegeri.clear();
  s["ActAvizPrimar"].alegeri.clear();

  ActualizeazaTitlu();
  PaginiDupaTipDosar(s);
  if (EgalFaraCaz(s.TipDos, kTipAmplasare)) {
    // The amplasare choice shows the act's own code and stored name and is disabled, so the code
    // cannot change while editing.
    p.AlegeUnic("ActAmplasare", tipAct + " - " + TextColoana(act, "DENACT"));
    s["ActAmplasare"].activ = false;
  }
  if (EgalFaraCaz(s.TipDos, kTipPrimar)) p.AlegeUnic("ActAvizPrimar", TitluAvizPrimar(tipAct));

  // The first matching case wins: codes are checked before dossier types, and the applicant's page
  // is the fallback.
  if (tipAct == "F_AR_02") {
    s.paginaActiva = "RegularizareTab";
  } else if (Intre(tipAct, {"F_CU_05", "F_CU_06", "F_CU_07_0", "F_A_04"})) {
    s.paginaActiva = "CertificatTab";
  } else if (tipAct == "F_CU_02") {
    s.paginaActiva = "OperatiuneTab";
  } else if (Intre(tipAct, {"F_CU_04", "F_A_01"})) {
    s.paginaActiva = "InvestitieTab";
  } else if (EgalFaraCaz(s.TipDos, kTipAmplasare)) {
    s.paginaActiva = "AmplasareTab";
  } else if (EgalFaraCaz(s.TipDos, kTipPrimar)) {
    s.paginaActiva = "AvizPrimarTab";
  } else if (EgalFaraCaz(s.TipDos, kTipControl)) {
    s.paginaActiva = "ControlTab";
  } else {
    s.paginaActiva = "Solicitant";
  }
  // Assigned last, so it holds a row only after every step above has succeeded.
  incarcat_ = std::move(incarcat);
}

}  // namespace zav::registry
