#include "EditorActMemorie.h"

#include <algorithm>

#include "CatalogColoane.h"
#include "Cp1250.h"
#include "DbfFile.h"
#include "RegimuriText.h"
#include "Tabele.h"
#include "TextRegistru.h"

namespace zav::registry {

VersiuneTabel VersiuneTabel::Curenta(db::Connection& conexiune, std::string_view tabel) {
  const db::TableView vedere = conexiune.viewTable(tabel);
  return {vedere.shared(), vedere.table().commitCounter()};
}

bool VersiuneTabel::Aceeasi(const VersiuneTabel& alta) const {
  // A state no longer held may have been replaced by another read of the same counter: only the
  // very state a reader still holds counts as unchanged.
  const auto a = stare.lock();
  return a && a == alta.stare.lock() && contor == alta.contor;
}

int TexteColoana::Forma(std::string_view octeti) {
  // Over years of acts most rows repeat a text already seen: found by its bytes, a row is decoded
  // only when its text is new.
  octeti = Taie(octeti);
  if (octeti.empty()) return -1;
  if (auto it = dupaOcteti_.find(octeti); it != dupaOcteti_.end()) return it->second;
  // Code page 1250 keeps A-Z where ASCII has them, so the key reads the same from the bytes.
  cheie_.assign(octeti);
  for (char& c : cheie_) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  auto cheie = chei_.find(std::string_view(cheie_));
  if (cheie == chei_.end()) cheie = chei_.emplace(cheie_, static_cast<int>(chei_.size())).first;
  const int forma = static_cast<int>(forme_.size());
  forme_.push_back(cp1250::toUtf8(octeti));
  cheiaFormei_.push_back(cheie->second);
  dupaOcteti_.emplace(octeti, forma);
  return forma;
}

void TexteColoana::Rezerva(std::size_t texte) {
  dupaOcteti_.reserve(texte);
  chei_.reserve(texte);
  forme_.reserve(texte);
  cheiaFormei_.reserve(texte);
}

const ListeIstoric& MemorieEditorAct::Istoric(ServiciiProgram& servicii,
                                               const std::filesystem::path& dataDir) {
  PregatesteBazaDate(servicii, dataDir);
  db::Connection conexiune(dataDir);
  const VersiuneTabel acum = VersiuneTabel::Curenta(conexiune, "Acte.dbf");
  if (folderIstoric_ != dataDir || !acte_.Aceeasi(acum)) {
    citesteActele(dataDir);
    folderIstoric_ = dataDir;
    acte_ = acum;  // taken before the reading: a commit meanwhile shows as a change next time
  }
  if (!listeFacute_) refaListele();
  return liste_;
}

void MemorieEditorAct::citesteActele(const std::filesystem::path& dataDir) {
  acteDupaId_.clear();
  documentatii_ = {};
  hotarari_ = {};
  arhitecti_ = {};
  listeFacute_ = false;
  TDBFOperatie operatie(dataDir, false);
  auto query = operatie.NouQuery("SELECT IDACT, DOCURB, HOTARARE, ARHSEF FROM \"Acte.dbf\"");
  query->open();
  const auto randuri = static_cast<std::size_t>(query->recordCount());
  acteDupaId_.reserve(randuri);
  for (TexteColoana* texte : {&documentatii_, &hotarari_, &arhitecti_}) texte->Rezerva(randuri);
  const db::QueryField id = query->fieldByName("IDACT");
  const db::QueryField documentatie = query->fieldByName("DOCURB");
  const db::QueryField hotarare = query->fieldByName("HOTARARE");
  const db::QueryField arhitect = query->fieldByName("ARHSEF");
  auto forma = [](TexteColoana& texte, const db::QueryField& camp) {
    const std::optional<std::string_view> octeti = camp.storedText();
    return octeti ? texte.Forma(*octeti) : texte.Forma(cp1250::fromUtf8(camp.asString()));
  };
  for (; !query->eof(); query->next()) {
    acteDupaId_.push_back({id.asFloat(),
                           {forma(documentatii_, documentatie), forma(hotarari_, hotarare),
                            forma(arhitecti_, arhitect)}});
  }
  std::sort(acteDupaId_.begin(), acteDupaId_.end(),
            [](const RandAct& a, const RandAct& b) { return a.id > b.id; });
}

void MemorieEditorAct::refaListele() {
  liste_ = {};
  std::vector<int> pozitieDocumentatie(static_cast<std::size_t>(documentatii_.NumarChei()), -1);
  std::vector<bool> hotarareVazuta(static_cast<std::size_t>(hotarari_.NumarChei()), false);
  std::vector<bool> arhitectVazut(static_cast<std::size_t>(arhitecti_.NumarChei()), false);
  auto distinct = [](TexteColoana& texte, int forma, std::vector<bool>& vazute,
                     std::vector<std::string>& lista) {
    if (forma < 0) return;
    const auto cheie = static_cast<std::size_t>(texte.Cheie(forma));
    if (vazute[cheie]) return;
    vazute[cheie] = true;
    lista.push_back(texte.Text(forma));
  };
  for (const auto& [id, v] : acteDupaId_) {  // newest first: the newest form of a text is kept
    distinct(hotarari_, v.hotarare, hotarareVazuta, liste_.hotarari);
    distinct(arhitecti_, v.arhitect, arhitectVazut, liste_.arhitectiSefi);
    if (v.documentatie < 0) continue;
    // Each documentation brings the newest decision seen with it.
    int& pozitie = pozitieDocumentatie[static_cast<std::size_t>(documentatii_.Cheie(v.documentatie))];
    const std::string hotarare = v.hotarare < 0 ? std::string() : hotarari_.Text(v.hotarare);
    if (pozitie < 0) {
      pozitie = static_cast<int>(liste_.documentatii.size());
      liste_.documentatii.push_back(documentatii_.Text(v.documentatie));
      liste_.hotarariDocumentatii.push_back(hotarare);
    } else if (liste_.hotarariDocumentatii[static_cast<std::size_t>(pozitie)].empty()) {
      liste_.hotarariDocumentatii[static_cast<std::size_t>(pozitie)] = hotarare;
    }
  }
  listeFacute_ = true;
}

void MemorieEditorAct::DupaSalvare(const std::filesystem::path& dataDir, double idAct,
                                   const ListaCampuriAct& lista) {
  try {
    db::Connection conexiune(dataDir);
    actualizeazaListele(conexiune, idAct, lista);
    tineTexteleSalvate(conexiune, idAct, lista);
  } catch (const std::exception&) {
    // The act is saved; a table that cannot be read now is read, and its failure reported, when
    // the editor next opens.
    acte_ = {};
    regimuri_ = {};
  }
}

void MemorieEditorAct::actualizeazaListele(db::Connection& conexiune, double idAct,
                                           const ListaCampuriAct& lista) {
  if (folderIstoric_ != conexiune.folder() || acte_.contor == 0) return;
  const VersiuneTabel inainte = acte_;
  acte_ = {};  // unless the save is the one change, everything is read again at the next opening
  const VersiuneTabel acum = VersiuneTabel::Curenta(conexiune, "Acte.dbf");
  if (acum.contor != inainte.contor + 1) return;  // another commit came between
  // The act's texts as the table stores them (a cedilla letter as the comma-below one).
  const ValoriAct noi{documentatii_.Forma(cp1250::fromUtf8(lista.Valoare("DOCURB"))),
                      hotarari_.Forma(cp1250::fromUtf8(lista.Valoare("HOTARARE"))),
                      arhitecti_.Forma(cp1250::fromUtf8(lista.Valoare("ARHSEF")))};
  auto act = std::lower_bound(acteDupaId_.begin(), acteDupaId_.end(), idAct,
                              [](const RandAct& r, double id) { return r.id > id; });
  if (act == acteDupaId_.end() || act->id != idAct) {
    act = acteDupaId_.insert(act, {idAct, {}});  // a new act: the newest
  }
  if (!(act->valori == noi)) {
    act->valori = noi;
    listeFacute_ = false;
  }
  acte_ = acum;
}

void MemorieEditorAct::tineTexteleSalvate(db::Connection& conexiune, double idAct,
                                          const ListaCampuriAct& lista) {
  // The save dropped the act's former ids; a later save may number other texts with them.
  for (double id : iduriCitite_) texte_.erase(id);
  iduriCitite_.clear();
  texteSalvate_.clear();
  idActSalvat_ = 0;
  if (folderRegimuri_ != conexiune.folder() || regimuri_.contor == 0) return;
  const VersiuneTabel inainte = regimuri_;
  regimuri_ = {};
  const VersiuneTabel acum = VersiuneTabel::Curenta(conexiune, "Regimuri.dbf");
  // No regime text written and none dropped leaves the table as it was.
  if (acum.contor != inainte.contor + 1 && acum.contor != inainte.contor) return;
  for (auto regim : NumeRegimuri()) {
    const std::string& text = lista.Valoare(CheieRegim(regim));
    // As the table gives it back: a cedilla letter comes back with its comma below.
    if (!text.empty()) texteSalvate_[std::string(regim)] = cp1250::toUtf8(cp1250::fromUtf8(text));
  }
  idActSalvat_ = idAct;
  regimuri_ = acum;
}

std::map<double, std::string> MemorieEditorAct::TexteRegim(TDBFOperatie& operatie, double idAct,
                                                           const std::map<std::string, double>& iduri) {
  const VersiuneTabel acum = VersiuneTabel::Curenta(operatie.Database(), "Regimuri.dbf");
  const std::filesystem::path folder = operatie.Database().folder();
  if (folderRegimuri_ != folder || !regimuri_.Aceeasi(acum)) {
    texte_.clear();
    texteSalvate_.clear();
    idActSalvat_ = 0;
    folderRegimuri_ = folder;
    regimuri_ = acum;
  }
  // The act saved last, opened again: its texts are those the save wrote under its new ids.
  if (idAct == idActSalvat_) {
    for (const auto& [regim, id] : iduri) {
      if (auto text = texteSalvate_.find(regim); text != texteSalvate_.end()) texte_[id] = text->second;
    }
    texteSalvate_.clear();
    idActSalvat_ = 0;
  }
  std::set<double> lipsa;
  for (const auto& [regim, id] : iduri) {
    if (!texte_.contains(id)) lipsa.insert(id);
  }
  if (!lipsa.empty()) {
    const auto linii = CitesteLiniiRegimuri(operatie, lipsa);
    for (double id : lipsa) {
      auto it = linii.find(id);
      texte_[id] = TextDinLinii(id, it == linii.end() ? LiniiRegim{} : it->second);
    }
  }
  std::map<double, std::string> texte;
  iduriCitite_.clear();
  for (const auto& [regim, id] : iduri) {
    texte[id] = texte_.at(id);
    iduriCitite_.insert(id);
  }
  return texte;
}

}  // namespace zav::registry
