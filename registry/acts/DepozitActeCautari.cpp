// The act store's lookups for the act editor: the dossier's last act, the last fee of a code and
// the suggestion lists drawn from earlier acts.

#include <optional>
#include <unordered_map>

#include "DepozitActe.h"
#include "DepozitActeIntern.h"
#include "Tabele.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace {

/// The distinct texts of one column read row by row: trimmed, without the empty one, compared
/// ignoring letter case, each kept in the form first seen. Over years of acts most rows repeat a
/// text already seen, so a row is looked up by its stored bytes and decoded only when it is new.
class ValoriDistincte {
 public:
  ValoriDistincte(db::QueryField camp, std::vector<std::string>& valori)
      : camp_(std::move(camp)), valori_(valori) {}

  /// The current row's place in the list, which it joins when it is new; -1 for an empty text.
  long Citeste() {
    // Code page 1250 and UTF-8 share the blanks and the letters A-Z, so trimming and the key
    // read the same from the stored bytes as from the text.
    std::optional<std::string_view> stocat = camp_.storedText();
    std::string text;
    if (!stocat) text = std::string(Taie(camp_.asString()));
    cheie_.assign(Taie(stocat ? *stocat : text));
    if (cheie_.empty()) return -1;
    for (char& c : cheie_) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (auto it = pozitii_.find(cheie_); it != pozitii_.end()) return it->second;
    const long pozitie = static_cast<long>(valori_.size());
    pozitii_.emplace(cheie_, pozitie);
    valori_.push_back(stocat ? std::string(Taie(camp_.asString())) : std::move(text));
    return pozitie;
  }

 private:
  db::QueryField camp_;
  std::vector<std::string>& valori_;
  std::unordered_map<std::string, long> pozitii_;
  std::string cheie_;
};

}  // namespace

double UltimulIdActDosarOp(TDBFOperatie& operatie, double idDos) {
  auto query =
      operatie.NouQuery("SELECT MAX(IDACT) AS MAXID FROM \"Acte.dbf\" WHERE IDDOS=:IDDOS");
  query->params().setFloat("IDDOS", idDos);
  query->open();
  return query->fieldByName("MAXID").asFloat();
}

double UltimulIdActDosar(const std::filesystem::path& dataDir, double idDos) {
  TDBFOperatie operatie(dataDir, false);
  return UltimulIdActDosarOp(operatie, idDos);
}

std::string UltimaTaxa(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                       std::string_view tipAct) {
  PregatesteBazaDate(servicii, dataDir);
  TDBFOperatie operatie(dataDir, false);
  auto query = operatie.NouQuery("SELECT IDACT, TAXA FROM " +
                                 depozit::TabelCuCale(dataDir, "Acte.dbf") +
                                 " WHERE TIPACT=:TIPACT ORDER BY IDACT DESC");
  query->params().setText("TIPACT", std::string(tipAct));
  query->open();
  auto taxa = query->fieldByName("TAXA");
  for (; !query->eof(); query->next()) {
    std::string text = taxa.asString();
    std::string_view valoare = Taie(text);
    if (!valoare.empty()) return std::string(valoare);
  }
  return {};
}

void IncarcaListeIstoric(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                         ListeIstoric& liste) {
  liste = {};
  PregatesteBazaDate(servicii, dataDir);
  TDBFOperatie operatie(dataDir, false);
  auto query = operatie.NouQuery("SELECT IDACT, DOCURB, HOTARARE, ARHSEF FROM " +
                                 depozit::TabelCuCale(dataDir, "Acte.dbf") +
                                 " ORDER BY IDACT DESC");
  query->open();
  db::QueryField hotarare = query->fieldByName("HOTARARE");
  ValoriDistincte documentatii(query->fieldByName("DOCURB"), liste.documentatii);
  ValoriDistincte hotarari(hotarare, liste.hotarari);
  ValoriDistincte arhitecti(query->fieldByName("ARHSEF"), liste.arhitectiSefi);
  std::vector<std::string>& hotarariDocumentatii = liste.hotarariDocumentatii;
  for (; !query->eof(); query->next()) {
    const long documentatie = documentatii.Citeste();
    hotarari.Citeste();
    arhitecti.Citeste();
    if (documentatie < 0) continue;
    const auto pozitie = static_cast<std::size_t>(documentatie);
    if (pozitie == hotarariDocumentatii.size()) {
      hotarariDocumentatii.emplace_back(Taie(hotarare.asString()));
    } else if (hotarariDocumentatii[pozitie].empty()) {
      hotarariDocumentatii[pozitie] = Taie(hotarare.asString());
    }
  }
}

}  // namespace zav::registry
