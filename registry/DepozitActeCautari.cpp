// The act store's lookups for the act editor: the dossier's last act, the last fee of a code and
// the suggestion lists drawn from earlier acts.

#include <unordered_map>

#include "DepozitActe.h"
#include "DepozitActeIntern.h"
#include "Tabele.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace {

/// Distinct values in the order first seen, compared ignoring letter case.
class ValoriDistincte {
 public:
  // Holds a reference to the caller's vector and appends to it, so that vector must outlive this
  // object.
  explicit ValoriDistincte(std::vector<std::string>& valori) : valori_(valori) {}

  /// Appends the text unless it is empty or already there; returns its position (-1 if empty).
  long Adauga(const std::string& text) {
    if (text.empty()) return -1;
    // emplace leaves an existing key alone. A repeated text therefore keeps the first form seen
    // and returns that form's position, while a new text takes the vector's current size as its
    // position.
    auto [it, nou] = pozitii_.emplace(cheie(text), static_cast<long>(valori_.size()));
    if (nou) valori_.push_back(text);
    return it->second;
  }

 private:
  // Only A to Z are folded, so accented letters keep their case and their upper- and lower-case
  // forms stay distinct values.
  static std::string cheie(std::string text) {
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
  }
  std::vector<std::string>& valori_;
  std::unordered_map<std::string, long> pozitii_;
};

}  // namespace

// Reads through the caller's operation. UltimulIdActDosar below opens an operation of its own for
// a one-off lookup.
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
  // Rows run from the newest act to the oldest, and the first fee that is non-blank after trimming
  // wins. A code whose newest acts have no fee therefore still gets an older one; no rows, or only
  // blank fees, gives an empty string.
  for (; !query->eof(); query->next()) {
    std::string text = taxa.asString();
    std::string_view valoare = Taie(text);
    if (!valoare.empty()) return std::string(valoare);
  }
  return {};
}

void IncarcaListeIstoric(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                         ListeIstoric& liste) {
  // Cleared first, so a struct the caller reuses does not keep entries from an earlier load.
  liste = {};
  PregatesteBazaDate(servicii, dataDir);
  TDBFOperatie operatie(dataDir, false);
  auto query = operatie.NouQuery("SELECT IDACT, DOCURB, HOTARARE, ARHSEF FROM " +
                                 depozit::TabelCuCale(dataDir, "Acte.dbf") +
                                 " ORDER BY IDACT DESC");
  query->open();
  auto docUrb = query->fieldByName("DOCURB");
  auto hotarare = query->fieldByName("HOTARARE");
  auto arhSef = query->fieldByName("ARHSEF");
  ValoriDistincte documentatii(liste.documentatii);
  ValoriDistincte hotarari(liste.hotarari);
  ValoriDistincte arhitecti(liste.arhitectiSefi);
  for (; !query->eof(); query->next()) {
    // Trimmed once and used both for pairing with DOCURB and for the list of distinct decisions.
    std::string decizie(Taie(hotarare.asString()));
    std::size_t inainte = liste.documentatii.size();
    long i = documentatii.Adauga(std::string(Taie(docUrb.asString())));
    // A new DOCURB always adds one entry here, even when its decision is empty. That keeps
    // hotarariDocumentatii the same length as documentatii, which the index i in the next branch
    // relies on.
    if (i >= 0 && liste.documentatii.size() > inainte) {
      liste.hotarariDocumentatii.push_back(decizie);
    } else if (i >= 0 && liste.hotarariDocumentatii[i].empty()) {
      liste.hotarariDocumentatii[i] = decizie;
    }
    // An empty decision is skipped by Adauga, but it was still recorded in the parallel list
    // above.
    hotarari.Adauga(decizie);
    arhitecti.Adauga(std::string(Taie(arhSef.asString())));
  }
}

}  // namespace zav::registry
