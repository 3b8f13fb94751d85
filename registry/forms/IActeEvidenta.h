#pragma once
// What the dossier list asks of the act editor and of act printing. The list holds one of these,
// so the editor and the printing plug in where the list expects them, and tests drive the list
// with a fake.

#include <QString>
#include <filesystem>

namespace zav::db {
class Query;
}

namespace zav::registry {

class ServiciiProgram;

class IActeEvidenta {
 public:
  virtual ~IActeEvidenta() = default;

  /// Prepares the editor for a new act of the dossier on which `Ds` stands (open, positioned).
  virtual void PregatesteActNou(db::Query& Ds) = 0;
  /// Prepares the editor to change the act on which `Ac` stands.
  virtual void PregatesteModificare(db::Query& Ac) = 0;
  /// Shows the prepared editor with the caption; true when an act was saved. The list's
  /// datasets are closed meanwhile, so the act store can lock the tables.
  virtual bool Executa(const QString& titlu) = 0;
  /// The id of the act the last Executa saved.
  virtual double IdActSalvat() const = 0;

  /// Prints the act on which `Ac` stands (the act's document, made from its model when it does
  /// not exist yet, opened for the operator). The list disables `Ac`'s views before and reloads
  /// the acts after; failures pass to the list.
  virtual void ListeazaAct(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                           db::Query& Ac) = 0;
};

}  // namespace zav::registry
