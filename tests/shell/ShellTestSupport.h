#pragma once
// Helpers of the shell tests: files, the independent archive tool, and a message box that
// answers from a script and records what it was asked.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Connection.h"
#include "DialoguriFisiere.h"
#include "Query.h"
#include "Resurse.h"
#include "SecventaPornire.h"

namespace zav::test {

/// Registers the program's resources once for the whole test program, as main does for the
/// program: the start-up sequence, the forms and the resource tests read them.
class ResurseInregistrate : public ::testing::Environment {
 public:
  void SetUp() override { zav::shell::IncarcaResurse(); }
};
inline const ::testing::Environment* const kResurseInregistrate =
    ::testing::AddGlobalTestEnvironment(new ResurseInregistrate);

inline void scrieFisier(const std::filesystem::path& cale, const std::string& continut) {
  std::filesystem::create_directories(cale.parent_path());
  std::ofstream(cale, std::ios::binary) << continut;
}

/// The two tables that a restored archive must hold for the registry (Dosare.dbf and Acte.dbf), in
/// `folder`, empty, with one column each.
inline void creeazaTabeleDeRestaurat(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  db::Connection conexiune(folder);
  for (const char* tabel : {"Dosare.dbf", "Acte.dbf"}) {
    db::Query creare(conexiune);
    creare.setSql(std::string("CREATE TABLE \"") + tabel + "\" (ID DECIMAL(10,0))");
    creare.execSql();
  }
}

inline std::string citesteFisier(const std::filesystem::path& cale) {
  std::ifstream in(cale, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct RezultatProces {
  int cod = -1;
  std::string iesire;
  std::string erori;
};

/// Runs the independent archive tool with Debian's python3; fails the test when it cannot start.
inline RezultatProces ruleazaZa4Tool(const QStringList& argumente) {
  QProcess proces;
  proces.start("/usr/bin/python3",
               QStringList{QString(ZAV4_SOURCE_DIR) + "/tests/shell/archive/za4_tool.py"} + argumente);
  RezultatProces r;
  if (!proces.waitForFinished(60000)) return r;
  r.cod = proces.exitCode();
  r.iesire = proces.readAllStandardOutput().toStdString();
  r.erori = proces.readAllStandardError().toStdString();
  return r;
}

/// File choosers that answer what the test set.
class DialoguriInregistrate : public registry::IDialoguriFisiere {
 public:
  QString folder, deschis, salvat;
  QString AlegeFolder(QWidget*, const QString&) override { return folder; }
  QString FisierDeDeschis(QWidget*, const QString&, const QString&) override { return deschis; }
  QString FisierDeSalvat(QWidget*, const QString&, const QString&) override { return salvat; }
};

/// Records what the start-up sequence shows.
class AfisareInregistrata : public shell::IAfisarePornire {
 public:
  QStringList stari;
  int ultimaPozitie = 0;
  int ultimulMaxim = 0;
  void Stare(const QString& text) override { stari << text; }
  void Progres(int pozitie, int maxim) override {
    ultimaPozitie = pozitie;
    ultimulMaxim = maxim;
  }
  void Proceseaza() override {}
};

}  // namespace zav::test
