#pragma once
// The start-up sequence without its window: it fixes the folders of the run, records the
// installation, chooses the data folder (local, a server folder, or an archive named on the
// command line), prepares the tables and writes the start-up files. The splash form runs it and
// shows its progress; the main window then works on the services it set up.

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ArhivaZa4.h"
#include "FoldereRulare.h"
#include "IMesaje.h"
#include "ServiciiProgram.h"

namespace zav::shell {

/// The program's version, as the settings record it.
inline constexpr const char* kVersiune = "1.0004";

/// The six tables of a data folder, in the order they are packed and checked.
const std::vector<std::string>& NumeTabele();

/// What the sequence shows while it works.
class IAfisarePornire {
 public:
  virtual ~IAfisarePornire() = default;
  virtual void Stare(const QString& text) = 0;
  virtual void Progres(int pozitie, int maxim) = 0;
  /// Lets the windows repaint between steps.
  virtual void Proceseaza() = 0;
  /// Runs long work (unpacking, the weekly pack), reporting its progress; the splash runs it on
  /// a worker thread so that it keeps painting.
  virtual void Lucreaza(const std::function<void(const ProgresArhiva&)>& lucru) {
    lucru([this](int pozitie, int maxim) { Progres(pozitie, maxim); });
  }
};

struct ParametriPornire {
  registry::FoldereRulare foldere = registry::FoldereRulare::initiale();
  std::vector<std::string> argumente;      // the command line after the program's name
  std::filesystem::path program;           // the running program file
  std::filesystem::path folderDateXdg;     // where the archive type is registered
};

class SecventaPornire {
 public:
  SecventaPornire(ParametriPornire parametri, registry::IMesaje& mesaje,
                  IAfisarePornire& afisare);

  /// Runs the sequence up to the main window. `dupaAlegereaDatelor` runs once the data folder is
  /// chosen (the administration settings load then). Returns false when the program must end
  /// without its main window (the message was shown). Other failures throw.
  bool Ruleaza(const std::function<void()>& dupaAlegereaDatelor = {});

  registry::ServiciiProgram& Servicii() { return *servicii_; }
  const registry::FoldereRulare& Foldere() const { return servicii_->Foldere(); }
  /// The run works in the local data folder (also when an archive is open).
  bool RulareLocala() const;
  /// The working mode for the main window's status bar.
  const QString& TextStare() const { return textStare_; }

  /// Deletes the temporary folders of the run; in archive mode the work folder is left to the
  /// main window, which removes it once the archive is saved.
  void Curata();

  /// Days since 30 December 1899 divided by 7: the week number of the weekly pack.
  static long NumarSaptamana(const db::Date& data);

 private:
  void pregatesteFoldere();
  /// Finishes or undoes a restore of `dataDir` cut short, and says which. Throws EroareArhiva
  /// when the folder can be neither finished nor put back, and must not be used.
  void terminaRestaurarea(const std::filesystem::path& dataDir);
  void inregistreazaInstalarea();
  void citesteLiniaDeComanda();
  bool deschideArhiva();
  void alegeServerul();
  bool verificaServerul(const std::filesystem::path& server, std::string& cauza);
  void pregatesteDateleLocale();
  void impacheteazaSaptamanal();
  void extrageResurseStart();
  void mesajEroare(const QString& titlu, const QString& text);

  ParametriPornire parametri_;
  registry::IMesaje& mesaje_;
  IAfisarePornire& afisare_;
  std::unique_ptr<registry::ServiciiProgram> servicii_;
  QString textStare_;
};

}  // namespace zav::shell
