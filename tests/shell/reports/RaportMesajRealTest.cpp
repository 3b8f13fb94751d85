// A report that cannot be saved, as the clerk meets it: the program's real message box, answered
// by a key, over the report dialog that stays open.

#include <gtest/gtest.h>

#include <QDate>
#include <QPushButton>
#include <QTest>

#include "ActeRaportFixture.h"
#include "Launcher.h"
#include "MesajReal.h"
#include "RegistruTestSupport.h"
#include "ShellTestSupport.h"
#include "TErori.h"
#include "TRaportSelect.h"
#include "ValidationBalloon.h"
#include "TXLSAdapter.h"

namespace fs = std::filesystem;
using namespace zav::shell;

namespace {

// Launcher that only counts the requests to open a file; the test expects none, since no report
// gets made.
class FaraDeschidere : public zav::os::ILauncher {
 public:
  void open(const QString&, const QString&) override { ++deschise; }
  int deschise = 0;
};

TEST(RaportMesajReal, WithoutAFreeNameTheRealBoxSaysSoAndTheDialogStaysOpen) {
  zav::registry::test::ServiciiDeTest s;
  const QDate azi = QDate::currentDate();
  zav::test::ScrieActeRaport(s.servicii, {azi.year(), azi.month(), azi.day()});
  const fs::path rapoarte = s.dir.path() / "cache" / "TEMP";
  // Rap0.xls through Rap100.xls are all written, each with a ".~lock." file beside it marking it
  // as open by another user, so no report name is free; the message then names the range "Rap0.xls
  // ... Rap100.xls".
  for (int n = 0; n <= 100; ++n) {
    const std::string nume = "Rap" + std::to_string(n) + ".xls";
    zav::test::scrieFisier(rapoarte / nume, "raport deschis");
    zav::test::scrieFisier(rapoarte / (".~lock." + nume + "#"), "alt utilizator");
  }
  zav::registry::MesajeTErori mesaje;
  zav::xls::TXLSAdapter adapter;
  FaraDeschidere launcher;
  zav::registry::ProblemeInregistrate baloane;
  const zav::registry::FoldereRulare& foldere = s.servicii.Foldere();
  // The environment the dialog asks for puts the reports in the TEMP folder filled above.
  TRaportSelect dialog{{mesaje, baloane, adapter, launcher, [&] {
                          return MediuRaport{foldere.ProgDir, foldere.DataDir, rapoarte, "Primaria Test", "Brasov"};
                        }}};
  dialog.Pregateste("CU");
  dialog.show();

  // The Return answer is set up before the click because the real box appears while the click is
  // handled; vazute records each box shown.
  zav::test::RaspunsMesajReal raspuns({Qt::Key_Return});
  QTest::mouseClick(dialog.CreazaB, Qt::LeftButton);

  ASSERT_EQ(raspuns.vazute.size(), 1u);
  EXPECT_EQ(raspuns.vazute[0].titlu, "Eroare la crearea raportului");
  EXPECT_TRUE(raspuns.vazute[0].text.startsWith("Raportul nu poate fi salvat: fisierele Rap0.xls ... Rap100.xls"))
      << raspuns.vazute[0].text.toStdString();
  EXPECT_FALSE(raspuns.vazute[0].butoane.isEmpty());
  EXPECT_TRUE(dialog.isVisible());
  // The dialog is not accepted, nothing is launched and Rap0.xls keeps its content, so the failed
  // save changed no existing report.
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(launcher.deschise, 0);
  EXPECT_EQ(zav::test::citesteFisier(rapoarte / "Rap0.xls"), "raport deschis");
}

}  // namespace
