// The attached-files window: attaching with duplicates and failures, opening present and missing
// files, removing a link while the file stays, and long paths.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "EvidentaTestSupport.h"
#include "LegaturiDosar.h"
#include "StergereDosar.h"
#include "TErori.h"
#include "TFisiereDosar.h"

namespace {

namespace fs = std::filesystem;
using namespace zav::registry;
using namespace zav::registry::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct FisiereDeTest : EvidentaDeTest {
  // Built from the fixture's services, messages, file chooser and launcher.
  TFisiereDosar fereastra{servicii, mesaje, alegere, launcher};

  // Two dossiers exist, so a link of dossier 4 can be told apart from links of dossier 3.
  FisiereDeTest() {
    dosarComplet(3, {2024, 1, 1}, "Construire", "Dosar nou", "POPA VASILE");
    dosarComplet(4, {2024, 1, 2}, "Construire", "Dosar nou", "ALTUL");
  }
  // Turns a filesystem path into the QString form the fakes record.
  QString cale(const fs::path& p) const { return QString::fromStdString(p.string()); }
  // Lists the linked paths in record order and returns to the saved bookmark, so reading does not
  // move the current link. Returns empty when the window has no open links.
  std::vector<std::string> legate() const {
    std::vector<std::string> cai;
    zav::db::Query* fx = fereastra.Fx();
    if (!fx || !fx->isOpen()) return cai;
    const auto pastrat = fx->bookmark();
    for (fx->first(); !fx->eof(); fx->next()) cai.push_back(CaleLink(*fx));
    fx->gotoBookmark(pastrat);
    return cai;
  }
};

TEST(TFisiereDosar, ShowsTheDossiersLinksAndEnablesWhatApplies) {
  FisiereDeTest t;
  // A link of dossier 4 is not shown for dossier 3, which has none, so only AdaugaB is enabled.
  t.legatura(1, 4, "/altundeva/alt.pdf");
  t.fereastra.Deschide(t.date(), "POPA VASILE", 3);
  EXPECT_EQ(t.fereastra.windowTitle(), "Fisiere atasate dosarului");
  EXPECT_EQ(t.fereastra.Titlu->text(), "Dosar nr. 3 - POPA VASILE");
  EXPECT_TRUE(t.legate().empty());
  EXPECT_FALSE(t.fereastra.DeschideB->isEnabled());
  EXPECT_FALSE(t.fereastra.StergeB->isEnabled());
  EXPECT_TRUE(t.fereastra.AdaugaB->isEnabled());
  t.fereastra.Inchide();
}

TEST(TFisiereDosar, AttachingThreeFilesOfWhichOneIsLinkedAddsTwo) {
  FisiereDeTest t;
  fs::path plan = DosareDeTest::fisier(t.dir / "scanari/plan.pdf");
  fs::path aviz = DosareDeTest::fisier(t.dir / "scanari/aviz.pdf");
  fs::path cerere = DosareDeTest::fisier(t.dir / "scanari/cerere.pdf");
  // plan is linked before the window opens, so it comes first in the list.
  AdaugaLink(t.servicii, t.date(), plan.string(), 3);
  t.fereastra.Deschide(t.date(), "POPA VASILE", 3);
  // The chooser returns aviz, plan and cerere. plan is skipped as already linked, the other two
  // follow in the chosen order, and one informational message reports the skip.
  t.alegere.raspuns = {t.cale(aviz), t.cale(plan), t.cale(cerere)};
  t.fereastra.AdaugaBClick();
  EXPECT_EQ(t.alegere.titlu, "Selectati fisierele pentru acest dosar");
  EXPECT_EQ(t.alegere.filtru, "Toate fisierele (*)");
  EXPECT_THAT(t.legate(), ElementsAre(plan.string(), aviz.string(), cerere.string()));
  EXPECT_EQ(t.fereastra.Fx()->fieldByName("IDLINK").asFloat(), 1);  // the current link stays
  ASSERT_EQ(t.mesaje.apeluri.size(), 1u);
  EXPECT_EQ(t.mesaje.apeluri[0].titlu, "Informatie");
  EXPECT_EQ(t.mesaje.apeluri[0].text,
            "Linkurile deja existente in acest dosar nu au fost adaugate din nou.");
  EXPECT_EQ(t.mesaje.apeluri[0].tip, TipInformatie);
  EXPECT_TRUE(t.fereastra.DeschideB->isEnabled());

  t.mesaje.apeluri.clear();
  t.alegere.raspuns.clear();  // cancelled
  t.fereastra.AdaugaBClick();
  // An empty answer from the chooser adds nothing and shows no message.
  EXPECT_TRUE(t.mesaje.apeluri.empty());
  EXPECT_EQ(t.legate().size(), 3u);
  t.fereastra.Inchide();
}

TEST(TFisiereDosar, AFailedAttachStopsAndKeepsTheFilesBefore) {
  FisiereDeTest t;
  fs::path plan = DosareDeTest::fisier(t.dir / "plan.pdf");
  fs::path aviz = DosareDeTest::fisier(t.dir / "aviz.pdf");
  t.fereastra.Deschide(t.date(), "POPA VASILE", 3);
  // The missing file in the middle stops the attaching: plan before it is kept and aviz after it
  // is not.
  t.alegere.raspuns = {t.cale(plan), t.cale(t.dir / "disparut.pdf"), t.cale(aviz)};
  t.fereastra.AdaugaBClick();
  EXPECT_THAT(t.legate(), ElementsAre(plan.string()));
  ASSERT_EQ(t.mesaje.apeluri.size(), 1u);
  EXPECT_EQ(t.mesaje.apeluri[0].titlu, "Eroare");
  EXPECT_TRUE(t.mesaje.apeluri[0].text.startsWith("Nu am putut atasa toate linkurile.\r\nFisierul nu exista: "));
  EXPECT_EQ(t.mesaje.apeluri[0].tip, TipEroare);
  t.fereastra.Inchide();
}

// A name that ends with a blank would be kept without it and name its twin: refused as a name with
// a cedilla letter is, and the twin attached, opened and deleted with the dossier is the twin.
TEST(TFisiereDosar, ANameEndingInABlankIsRefusedAndItsTwinIsTheOneOpenedAndDeleted) {
  FisiereDeTest t;
  // The two files differ only by the blank at the end of the first name.
  const fs::path cuSpatiu = DosareDeTest::fisier(t.dir / "dosar.pdf ");
  const fs::path geaman = DosareDeTest::fisier(t.dir / "dosar.pdf");
  t.fereastra.Deschide(t.date(), "POPA VASILE", 3);
  t.fereastra.show();
  t.alegere.raspuns = {t.cale(cuSpatiu), t.cale(geaman)};
  // Real clicks on the shown window go through the button's connection rather than a direct call.
  QTest::mouseClick(t.fereastra.AdaugaB, Qt::LeftButton);
  EXPECT_TRUE(t.legate().empty());  // the first refusal stops the attaching
  ASSERT_EQ(t.mesaje.apeluri.size(), 1u);
  EXPECT_EQ(t.mesaje.apeluri[0].titlu, "Eroare");
  EXPECT_EQ(t.mesaje.apeluri[0].text,
            "Nu am putut atasa toate linkurile.\r\nCalea se termina cu un spatiu, pe care baza de date "
            "nu il pastreaza: fisierul nu ar mai fi gasit. Redenumiti fisierul sau folderul, fara "
            "spatiul de la sfarsit, si reincercati. Linkul nu a fost salvat:\r\n" +
                t.cale(cuSpatiu));

  // Attached on its own, the twin is linked, and it is the file DeschideB opens.
  t.alegere.raspuns = {t.cale(geaman)};
  QTest::mouseClick(t.fereastra.AdaugaB, Qt::LeftButton);
  EXPECT_THAT(t.legate(), ElementsAre(geaman.string()));
  QTest::mouseClick(t.fereastra.DeschideB, Qt::LeftButton);
  ASSERT_EQ(t.launcher.deschise.size(), 1u);
  EXPECT_EQ(t.launcher.deschise[0].cale, t.cale(geaman));
  t.fereastra.Inchide();
  // Deleting dossier 3 removes the linked twin from disk, while the refused file stays.
  StergeDosar(t.servicii, t.date(), 3);
  EXPECT_FALSE(fs::exists(geaman));
  EXPECT_TRUE(fs::exists(cuSpatiu));
}

TEST(TFisiereDosar, OpeningStartsTheFilesProgramOrReportsItMissing) {
  FisiereDeTest t;
  fs::path plan = DosareDeTest::fisier(t.dir / "scanari/plan.pdf");
  AdaugaLink(t.servicii, t.date(), plan.string(), 3);
  // This link points at a path where no file exists.
  t.legatura(2, 3, (t.dir / "mutat.pdf").string());
  t.fereastra.Deschide(t.date(), "POPA VASILE", 3);
  // Opening hands the file and its folder to the launcher.
  t.fereastra.DeschideBClick();
  ASSERT_EQ(t.launcher.deschise.size(), 1u);
  EXPECT_EQ(t.launcher.deschise[0].cale, t.cale(plan));
  EXPECT_EQ(t.launcher.deschise[0].folder, t.cale(t.dir / "scanari"));
  t.fereastra.Fx()->last();  // a link whose file was moved stays in the list
  // A double click on the moved file's link shows an error with its path, starts nothing, and
  // leaves both links in place.
  t.fereastra.LinkGridDblClick();
  EXPECT_EQ(t.launcher.deschise.size(), 1u);
  ASSERT_EQ(t.mesaje.apeluri.size(), 1u);
  EXPECT_EQ(t.mesaje.apeluri[0].text,
            "Fisierul nu mai exista sau nu este accesibil:\r\n" + t.cale(t.dir / "mutat.pdf"));
  EXPECT_EQ(t.mesaje.apeluri[0].tip, TipEroare);
  EXPECT_EQ(t.legate().size(), 2u);
  t.fereastra.Inchide();
}

TEST(TFisiereDosar, RemovingALinkLeavesTheFileOnDisk) {
  FisiereDeTest t;
  fs::path plan = DosareDeTest::fisier(t.dir / "scanari/plan.pdf");
  fs::path aviz = DosareDeTest::fisier(t.dir / "scanari/aviz.pdf");
  AdaugaLink(t.servicii, t.date(), plan.string(), 3);
  AdaugaLink(t.servicii, t.date(), aviz.string(), 3);
  t.fereastra.Deschide(t.date(), "POPA VASILE", 3);
  // Answered No first: the question names the current link's file, plan.pdf, and both links stay.
  t.mesaje.raspunsuri = {RezultatNu};
  t.fereastra.StergeBClick();
  ASSERT_EQ(t.mesaje.apeluri.size(), 1u);
  EXPECT_EQ(t.mesaje.apeluri[0].titlu, "Confirmare");
  EXPECT_EQ(t.mesaje.apeluri[0].text,
            "Stergeti linkul catre \"plan.pdf\"?\r\nFisierul original ramane pe disc.");
  EXPECT_EQ(t.legate().size(), 2u);
  // On yes, only the link is removed and plan stays on disk; removing the last link then disables
  // both remove and open.
  t.fereastra.StergeBClick();  // yes
  EXPECT_THAT(t.legate(), ElementsAre(aviz.string()));
  EXPECT_TRUE(fs::exists(plan));
  EXPECT_TRUE(t.fereastra.StergeB->isEnabled());
  t.fereastra.StergeBClick();
  EXPECT_TRUE(t.legate().empty());
  EXPECT_FALSE(t.fereastra.StergeB->isEnabled());
  EXPECT_FALSE(t.fereastra.DeschideB->isEnabled());
  t.fereastra.Inchide();
}

TEST(TFisiereDosar, APathLongerThanOneColumnIsOpenedWhole) {
  FisiereDeTest t;
  // The path is the folder plus 1 + 200 + 1 + 100 + 15 characters, at least 317 in all, so it
  // exceeds 254 whatever the folder.
  std::string folder = t.dir.str() + "/" + std::string(200, 'd') + "/" + std::string(100, 'e');
  fs::path lung = DosareDeTest::fisier(folder + "/plan final.pdf");
  ASSERT_GT(lung.string().size(), 254u);
  t.fereastra.Deschide(t.date(), "POPA VASILE", 3);
  t.alegere.raspuns = {t.cale(lung)};
  t.fereastra.AdaugaBClick();
  // The file is attached without any message and opened with its whole path.
  EXPECT_TRUE(t.mesaje.apeluri.empty());
  t.fereastra.DeschideBClick();
  ASSERT_EQ(t.launcher.deschise.size(), 1u);
  EXPECT_EQ(t.launcher.deschise[0].cale, t.cale(lung));
  t.fereastra.Inchide();
}

TEST(TFisiereDosar, TheRealMessageBoxAsksBeforeRemovingAndEscapeKeepsTheLink) {
  FisiereDeTest t;
  fs::path plan = DosareDeTest::fisier(t.dir / "plan.pdf");
  AdaugaLink(t.servicii, t.date(), plan.string(), 3);
  MesajeTErori mesajeReale;
  // With the real box, Escape answers no and the one link remains.
  TFisiereDosar fereastra(t.servicii, mesajeReale, t.alegere, t.launcher);
  fereastra.Deschide(t.date(), "POPA VASILE", 3);
  QString text;
  bool butoane = false;
  LaFereastraModala<TErori>([&](TErori& caseta) {
    text = caseta.EroText->text();
    butoane = caseta.BE1->isVisible() && caseta.BE2->isVisible();
    QTest::keyClick(&caseta, Qt::Key_Escape);
  });
  fereastra.StergeBClick();
  EXPECT_THAT(text.toStdString(), HasSubstr("Stergeti linkul catre \"plan.pdf\"?"));
  EXPECT_TRUE(butoane);
  EXPECT_EQ(fereastra.Fx()->recordCount(), 1);
  fereastra.Inchide();
}

TEST(TFisiereDosar, TheListOpensTheWindowForTheCurrentDossier) {
  FisiereDeTest t;
  fs::path plan = DosareDeTest::fisier(t.dir / "plan.pdf");
  AdaugaLink(t.servicii, t.date(), plan.string(), 3);
  // FisAtasBClick opens the window for the list's current dossier, 3, with its one link, and
  // InchideB closes it.
  t.evidenta.Deschide();
  ASSERT_TRUE(t.evidenta.Ds()->locate("IDDOS", zav::db::Value(3)));
  QString titlu;
  int linkuri = -1;
  LaFereastraModala<TFisiereDosar>([&](TFisiereDosar& f) {
    titlu = f.Titlu->text();
    linkuri = f.Fx()->recordCount();
    QTest::mouseClick(f.InchideB, Qt::LeftButton);
  });
  t.evidenta.FisAtasBClick();
  EXPECT_EQ(titlu, "Dosar nr. 3 - POPA VASILE");
  EXPECT_EQ(linkuri, 1);
  EXPECT_TRUE(t.mesaje.apeluri.empty());
  t.evidenta.Inchide();
}

}  // namespace
