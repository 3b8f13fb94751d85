// Every date field of the act editor, for every act code, and of the dossier dialog, driven as a
// clerk drives it: every way into the field (Tab, a click on each part, whatever selects the text,
// the caret moved with the keys), a whole date, a part alone, each separator, a paste, the step
// keys, the wheel with and without the focus, Backspace after a refusal, then "&Memoreaza"; the
// date is read back from the bytes of the table. A day its month does not have, or a year before
// 1900, is refused at Tab and at the save, and the table keeps what it held; the leap day and the
// calendar are dates like any other.
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControaleEditorAct.h"
#include "DateBoxSteps.h"
#include "DbfRawColumn.h"
#include "EvidentaTestSupport.h"
#include "TAddActTestSupport.h"
#include "ZvDateEdit.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;
using zav::test::clickIn;
using zav::test::DatePart;
using zav::test::partName;
using zav::test::typeKeys;
using zav::widgets::ZvDateEdit;

constexpr DatePart kParti[] = {DatePart::Day, DatePart::Month, DatePart::Year};
const char* const kImposibile[] = {"31022026", "30022027", "29022027", "31042026"};

/// What the clerk does in one date field, and what the table holds after "&Memoreaza".
struct Caz {
  std::string ce;
  std::function<void(ZvDateEdit*)> fapte;
  const char* asteptat;  // "" a blank date; nullptr: the save is refused and the table keeps what it held
  std::size_t baloane = 0;  // the balloons the field showed before the save
};

/// A click on `parte`, then `taste` and Tab.
std::function<void(ZvDateEdit*)> clicSiTaste(DatePart parte, const char* taste) {
  return [parte, taste](ZvDateEdit* data) {
    clickIn(*data, parte);
    ASSERT_EQ(QApplication::focusWidget(), data);
    typeKeys(taste);
    QTest::keyClick(data, Qt::Key_Tab);
  };
}

/// The rows of the date box's own table, each from the field showing 15.03.2024 (or blank): of
/// each kind the variant that `camp` picks, or all of them.
void adaugaRanduri(std::vector<Caz>& cazuri, std::size_t camp, bool optionala, bool toate) {
  const zav::test::DateBoxRows tipuri = zav::test::dateBoxRows();
  for (std::size_t tip = 0; tip < tipuri.size(); ++tip) {
    std::vector<zav::test::DateBoxRow> variante;
    for (const auto& rand : tipuri[tip]) {
      const auto pentru = zav::test::DateBoxRow::For::Optional;
      if (rand.boxes == zav::test::DateBoxRow::For::Any || (rand.boxes == pentru) == optionala) variante.push_back(rand);
    }
    if (variante.empty()) continue;
    if (!toate) variante = {variante[(camp + tip) % variante.size()]};
    for (const auto& rand : variante) {
      cazuri.push_back({rand.what, [rand](ZvDateEdit* data) {
                          data->setDate(QDate(2024, 3, 15));
                          if (rand.blankFirst) data->setBlank(true);
                          rand.act(*data);
                        },
                        rand.kept, static_cast<std::size_t>(rand.refusals)});
    }
  }
}

std::vector<Caz> cazuriPentru(std::size_t camp, bool optionala, bool toate) {
  std::vector<Caz> cazuri;
  for (DatePart parte : kParti) {
    cazuri.push_back({std::string("a click on ") + partName(parte) + ", 01122026",
                      clicSiTaste(parte, "01122026"), "01.12.2026"});
  }
  const DatePart parte = kParti[camp % 3];
  const char* imposibila = kImposibile[camp % 4];
  cazuri.push_back({std::string("a click on ") + partName(parte) + ", " + imposibila,
                    clicSiTaste(parte, imposibila), nullptr});
  cazuri.push_back({"the leap day", clicSiTaste(kParti[(camp + 1) % 3], "29022028"), "29.02.2028"});
  cazuri.push_back({"the calendar", [](ZvDateEdit* data) {
                      clickIn(*data, DatePart::Year);
                      QTest::keyClick(data, Qt::Key_F4);
                      data->calendar()->setSelectedDate(QDate(2026, 11, 30));
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                      QTest::keyClick(data, Qt::Key_Tab);
                    },
                    "30.11.2026"});
  adaugaRanduri(cazuri, camp, optionala, toate);
  return cazuri;
}

/// An act of each code with dates to type: the codes a clerk opens again, and a new
/// notification.
struct Act {
  const char* cod;
  bool nou;
};

const Act kActe[] = {
    {"F_CU_01", false}, {"F_CU_05", false},   {"F_CU_02", false}, {"F_CU_06", false},
    {"F_CU_04", false}, {"F_CU_07_0", false}, {"F_A_01", false},  {"F_A_04", false},
    {"F_AR_01", false}, {"F_AR_02", false},   {"F_05", false},    {"F_06", false},
    {"F_A_05", false},  {"F_A_06", false},    {"F_03", false},    {"F_NOT_01", true},
};

class DateDupaClicTest : public TAddActTest {
 protected:
  /// Prepares the editor for the act: the stored one opened again, or a new notification.
  void pregateste(const Act& act) {
    if (!act.nou) {
      if (idAct_ == 0) idAct_ = actComplet(actEditabil(act.cod));
      form->PregatesteModificare(randAct(idAct_));
      return;
    }
    notificareNoua();
  }

  /// The date fields the clerk can type into for the act prepared, in the table's order.
  std::vector<std::size_t> campuriData() {
    std::vector<std::size_t> campuri;
    const auto tabel = ControaleAct();
    const StareEditorAct& stare = form->Editor().Stare();
    for (std::size_t i = 0; i < tabel.size(); ++i) {
      if (tabel[i].tip != TipControl::DataFixa && tabel[i].tip != TipControl::DataOptionala) continue;
      const ValoareControl& v = stare.controale[i];
      const bool pePagina = tabel[i].pagina.empty() || stare.PaginaVizibila(tabel[i].pagina);
      if (v.vizibil && v.activ && !v.nesalvat && pePagina) campuri.push_back(i);
    }
    return campuri;
  }

  static std::string coloana(const DescriereControl& d) {
    return d.nume == "DataAct" ? "DATAACT" : std::string(d.cheie);
  }

  /// The bytes of the act's column in Acte.dbf.
  std::string octeti(double idAct, const std::string& coloana) {
    return zav::test::rawColumn(date() / "Acte.dbf", "IDACT", QString::number(idAct, 'f', 0).toStdString(), coloana)
        .value_or("(fara act)");
  }

  /// Brings the field's page to the front and the field into view.
  void arata(const DescriereControl& d, ZvDateEdit* data) {
    if (!d.pagina.empty()) form->PageControl1->setCurrentWidget(form->Pagina(d.pagina));
    for (QWidget* p = data->parentWidget(); p; p = p->parentWidget()) {
      if (auto* derulare = qobject_cast<QScrollArea*>(p)) derulare->ensureWidgetVisible(data);
    }
  }

  double idAct_ = 0;
};

TEST_F(DateDupaClicTest, EveryDateOfEveryActTakesADateTypedAfterAClickAndRefusesAnImpossibleDay) {
  const auto tabel = ControaleAct();
  int campuriIncercate = 0;
  for (const Act& act : kActe) {
    idAct_ = 0;
    pregateste(act);
    const std::vector<std::size_t> campuri = campuriData();
    EXPECT_GE(campuri.size(), 2u) << act.cod << ": the act's date and the applicant's card";
    for (std::size_t camp : campuri) {
      const DescriereControl& d = tabel[camp];
      for (const Caz& caz : cazuriPentru(camp, d.tip == TipControl::DataOptionala, false)) {
        const std::string ce = std::string(act.cod) + " " + std::string(d.nume) + ", " + caz.ce;
        SCOPED_TRACE(ce);
        pregateste(act);
        auto* data = qobject_cast<ZvDateEdit*>(form->Control(d.nume));
        ASSERT_NE(data, nullptr);
        const std::string inainte = act.nou ? "" : octeti(idAct_, coloana(d));
        balon.probleme.clear();
        bool parasit = false;
        bool refuzatLaSalvare = false;
        bool blanc = false;
        std::size_t baloane = 0;
        const bool salvat = executa([&] {
          arata(d, data);
          caz.fapte(data);
          parasit = QApplication::focusWidget() != data;
          blanc = data->isBlank();
          baloane = balon.probleme.size();
          if (!caz.asteptat) {
            // Tab said why and kept the field; the save says it again at the field.
            EXPECT_EQ(balon.probleme.size(), 1u);
            QTest::mouseClick(form->SaveBut, Qt::LeftButton);
            refuzatLaSalvare = form->isVisible() && balon.probleme.size() == 2 &&
                               balon.probleme.back().control == data;
          } else {
            QTest::mouseClick(form->SaveBut, Qt::LeftButton);
          }
        });
        if (!caz.asteptat) {
          EXPECT_FALSE(parasit) << "Tab leaves a date that is not one";
          EXPECT_FALSE(salvat);
          EXPECT_TRUE(refuzatLaSalvare);
          ASSERT_FALSE(balon.probleme.empty());
          EXPECT_TRUE(balon.probleme[0].mesaj.contains(" nu este o data: ")) << balon.probleme[0].mesaj.toStdString();
          EXPECT_EQ(balon.probleme[0].control, data);
          if (!act.nou) {
            EXPECT_EQ(octeti(idAct_, coloana(d)), inainte);
          }
          continue;
        }
        EXPECT_TRUE(parasit) << "Tab leaves the date";
        EXPECT_EQ(baloane, caz.baloane) << "the balloons before the save";
        EXPECT_EQ(blanc, *caz.asteptat == '\0');
        if (blanc && !salvat && !balon.probleme.empty() &&
            !balon.probleme.back().mesaj.contains(" nu este o data: ")) {
          continue;  // a check of the act wants this date: a blank one is not saved
        }
        ASSERT_TRUE(salvat) << (balon.probleme.empty() ? "" : balon.probleme[0].mesaj.toStdString());
        EXPECT_EQ(octeti(form->IdActSalvat(), coloana(d)), zav::test::rawDate(caz.asteptat));
      }
      ++campuriIncercate;
    }
  }
  EXPECT_GE(campuriIncercate, 17);
}

// A new act's number is the one proposed for the year of its date: however the clerk changes the
// date, the number follows it, and the act is stored with both.
TEST_F(DateDupaClicTest, TheNumberProposedForANewActFollowsTheYearOfTheDateHoweverItIsChanged) {
  using zav::test::DatePart;
  salveaza("F_CU_01", "30", dosarCuSolicitant("Informare"), campuriAct(), zav::db::Date{2023, 6, 1});
  struct Schimbare {
    const char* ce;
    std::function<void(ZvDateEdit&)> fapte;
    const char* data;
    const char* numar;
  };
  // Each act saved in 2023 takes its number: the next one proposed is one more.
  const Schimbare schimbari[] = {
      {"a click on the year, 2023", [](ZvDateEdit& d) {
         clickIn(d, DatePart::Year);
         typeKeys("2023");
         QTest::keyClick(&d, Qt::Key_Tab);
       },
       "06.05.2023", "31"},
      {"a click on the month, 01122023", [](ZvDateEdit& d) {
         clickIn(d, DatePart::Month);
         typeKeys("01122023");
         QTest::keyClick(&d, Qt::Key_Tab);
       },
       "01.12.2023", "32"},
      {"Tab, a paste of 1/12/2023", [](ZvDateEdit& d) {
         zav::test::tabInto(d);
         QGuiApplication::clipboard()->setText("1/12/2023");
         QTest::keyClick(&d, Qt::Key_V, Qt::ControlModifier);
         QTest::keyClick(&d, Qt::Key_Tab);
       },
       "01.12.2023", "33"},
      {"a click on the year, Down", [](ZvDateEdit& d) {
         clickIn(d, DatePart::Year);
         QTest::keyClick(&d, Qt::Key_Down);
         QTest::keyClick(&d, Qt::Key_Tab);
       },
       "06.05.2023", "34"},
      {"a click on the year, the wheel", [](ZvDateEdit& d) {
         clickIn(d, DatePart::Year);
         zav::test::turnWheel(&d, zav::test::pointIn(d, DatePart::Year), -1);
         QTest::keyClick(&d, Qt::Key_Tab);
       },
       "06.05.2023", "35"},
      {"the calendar", [](ZvDateEdit& d) {
         clickIn(d, DatePart::Day);
         QTest::keyClick(&d, Qt::Key_F4);
         d.calendar()->setSelectedDate(QDate(2023, 12, 1));
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
       },
       "01.12.2023", "36"},
      {"2023, then 2024 again", [](ZvDateEdit& d) {
         clickIn(d, DatePart::Year);
         typeKeys("2023");
         clickIn(d, DatePart::Year);
         typeKeys("2024");
         QTest::keyClick(&d, Qt::Key_Tab);
       },
       "06.05.2024", "1"},
  };
  for (const Schimbare& s : schimbari) {
    SCOPED_TRACE(s.ce);
    actNouValid();
    auto* data = w<ZvDateEdit>("DataAct");
    ASSERT_EQ(w<QLineEdit>("NrAct")->text(), "1");
    const bool salvat = executa([&] {
      s.fapte(*data);
      EXPECT_EQ(w<QLineEdit>("NrAct")->text().toStdString(), s.numar) << "the number follows the date";
      QTest::mouseClick(form->SaveBut, Qt::LeftButton);
    });
    ASSERT_TRUE(salvat) << (balon.probleme.empty() ? "" : balon.probleme[0].mesaj.toStdString());
    EXPECT_EQ(octeti(form->IdActSalvat(), "DATAACT"), zav::test::rawDate(s.data));
    EXPECT_EQ(zav::test::trimmed(octeti(form->IdActSalvat(), "NRACT")), s.numar);
  }
}

// The wheel over a date of an act's page that the clerk is not in scrolls the page: the date, and
// the act saved, stay as they were.
TEST_F(DateDupaClicTest, TheWheelOverADateWithoutTheFocusScrollsThePageAndChangesNoDate) {
  using zav::test::DatePart;
  const double id = actComplet(actEditabil("F_CU_05"), {{"DATACHIT", "01.02.2023"}, {"CIDATASOL", ""}});
  form->PregatesteModificare(randAct(id));
  form->resize(900, 420);  // a low screen: the pages scroll
  const bool salvat = executa([&] {
    for (const char* nume : {"DataChit", "CIDataSol"}) {
      SCOPED_TRACE(nume);
      auto* data = w<ZvDateEdit>(nume);
      form->PageControl1->setCurrentWidget(form->Pagina(ControlAct(nume).pagina));
      QScrollArea* pagina = nullptr;
      for (QWidget* p = data->parentWidget(); p && !pagina; p = p->parentWidget()) {
        pagina = qobject_cast<QScrollArea*>(p);
      }
      ASSERT_NE(pagina, nullptr);
      ASSERT_GT(pagina->verticalScrollBar()->maximum(), 0) << "the page scrolls";
      pagina->ensureWidgetVisible(data);
      const int inainte = pagina->verticalScrollBar()->value();
      ASSERT_FALSE(data->hasFocus());
      // Down the page, or up where the page ends.
      const int sens = inainte < pagina->verticalScrollBar()->maximum() ? -1 : 1;
      zav::test::turnWheel(data, zav::test::pointIn(*data, DatePart::Year), sens);
      EXPECT_NE(pagina->verticalScrollBar()->value(), inainte) << "the page scrolled";
      EXPECT_FALSE(data->hasFocus());
    }
    QTest::mouseClick(form->SaveBut, Qt::LeftButton);
  });
  ASSERT_TRUE(salvat) << (balon.probleme.empty() ? "" : balon.probleme[0].mesaj.toStdString());
  EXPECT_EQ(octeti(id, "DATACHIT"), "20230201");
  EXPECT_EQ(octeti(id, "CIDATASOL"), "        ") << "a blank date stays blank";
}

// The dossier dialog's two dates, through the dossier list that writes the row.
struct DosarDeTest : EvidentaDeTest {
  DosarDeTest() {
    dosarComplet(1, {2024, 3, 1}, "Informare", "Dosar nou", "POPESCU ION", "1800101221144");
  }
  /// The bytes of the dossier's column in Dosare.dbf.
  std::string coloanaDosar(const char* coloana) {
    return zav::test::rawColumn(date() / "Dosare.dbf", "IDDOS", "1", coloana).value_or("(fara dosar)");
  }
};

TEST(DateDosarDupaClic, BothDatesOfTheDossierTakeADateTypedAfterAClickAndRefuseAnImpossibleDay) {
  struct Camp {
    const char* nume;
    const char* coloana;
  };
  const Camp campuri[] = {{"DataDos", "DATADOS"}, {"CIDataSol", "CIDATASOL"}};
  int camp = 0;
  for (const Camp& c : campuri) {
    for (const Caz& caz : cazuriPentru(static_cast<std::size_t>(camp++), false, true)) {
      SCOPED_TRACE(std::string(c.nume) + ", " + caz.ce);
      DosarDeTest t;
      t.evidenta.Deschide();
      ASSERT_TRUE(t.evidenta.Ds()->locate("IDDOS", zav::db::Value(1.0)));
      const std::string inainte = t.coloanaDosar(c.coloana);
      bool parasit = false, deschisDupaSalvare = false;
      std::size_t baloane = 0;
      LaFereastraModala<TAddDosar>([&](TAddDosar& d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        auto* data = d.findChild<ZvDateEdit*>(c.nume);
        ASSERT_NE(data, nullptr);
        caz.fapte(data);
        parasit = QApplication::focusWidget() != data;
        baloane = t.baloane.probleme.size();
        QTest::mouseClick(d.MemoBut, Qt::LeftButton);
        deschisDupaSalvare = d.isVisible();
        if (d.isVisible()) QTest::keyClick(&d, Qt::Key_Escape);
      });
      t.evidenta.EditDosarBClick();
      if (caz.asteptat) {
        EXPECT_TRUE(parasit);
        EXPECT_EQ(baloane, caz.baloane) << "the balloons before the save";
        EXPECT_FALSE(deschisDupaSalvare);
        EXPECT_EQ(t.coloanaDosar(c.coloana), zav::test::rawDate(caz.asteptat));
      } else {
        EXPECT_FALSE(parasit);
        EXPECT_TRUE(deschisDupaSalvare);
        ASSERT_EQ(t.baloane.probleme.size(), 2u);
        EXPECT_EQ(t.baloane.probleme.back().control->objectName(), c.nume);
        EXPECT_TRUE(t.baloane.probleme.back().mesaj.contains(" nu este o data: "));
        EXPECT_EQ(t.coloanaDosar(c.coloana), inainte);
      }
      t.evidenta.Inchide();
    }
  }
}

// On a low screen the dossier dialog's fields scroll: the wheel over a date the clerk is not in
// scrolls them, and the dates saved are those the dialog showed.
TEST(DateDosarDupaClic, TheWheelOverADateWithoutTheFocusScrollsTheFieldsAndChangesNoDate) {
  DosarDeTest t;
  executa(t.date(), "UPDATE \"Dosare.dbf\" SET CIDATASOL=:D WHERE IDDOS=1", {{"D", zav::db::Date{2019, 4, 3}}});
  t.evidenta.Deschide();
  ASSERT_TRUE(t.evidenta.Ds()->locate("IDDOS", zav::db::Value(1.0)));
  bool derulat = false;
  LaFereastraModala<TAddDosar>([&](TAddDosar& d) {
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.resize(d.width(), 260);
    auto* data = d.findChild<ZvDateEdit*>("CIDataSol");
    QScrollArea* campuri = nullptr;
    for (QWidget* p = data->parentWidget(); p && !campuri; p = p->parentWidget()) {
      campuri = qobject_cast<QScrollArea*>(p);
    }
    ASSERT_NE(campuri, nullptr);
    campuri->ensureWidgetVisible(data);
    QScrollBar* bara = campuri->verticalScrollBar();
    ASSERT_GT(bara->maximum(), 0) << "the fields scroll";
    const int inainte = bara->value();
    ASSERT_FALSE(data->hasFocus());
    zav::test::turnWheel(data, zav::test::pointIn(*data, DatePart::Year), inainte < bara->maximum() ? -1 : 1);
    derulat = bara->value() != inainte;
    EXPECT_EQ(data->date(), QDate(2019, 4, 3));
    QTest::mouseClick(d.MemoBut, Qt::LeftButton);
  });
  t.evidenta.EditDosarBClick();
  EXPECT_TRUE(derulat) << "the fields scrolled";
  EXPECT_EQ(t.coloanaDosar("CIDATASOL"), "20190403");
  EXPECT_EQ(t.coloanaDosar("DATADOS"), "20240301");
  t.evidenta.Inchide();
}

}  // namespace
