// The chooser of earlier texts, driven through its window.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "MesajeInregistrate.h"
#include "RegimuriText.h"
#include "RegistruTestSupport.h"
#include "TAlegeRegim.h"
#include "TDBFOperatie.h"
#include "Tabele.h"

// Lets gtest print QString values as readable text in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

class TAlegeRegimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.servicii.CreeazaTabele();
    // The tables are created before the database is prepared, so the preparation step finds them
    // in place.
    PregatesteBazaDate(s.servicii, s.date());
  }

  // Inserts one act of dossier 1 and type F_CU_05; `tehnic` goes into IDTEHNIC and ties the act to
  // the stored regime text with that id, while 0 ties it to none, as the cadastral test does.
  void act(double id, double tehnic, const std::string& actReg, const std::string& descriere = "") {
    executa(s.date(),
            "INSERT INTO \"Acte.dbf\" (IDACT, IDDOS, TIPACT, IDTEHNIC, ACTREGT, DESCR_OP) VALUES "
            "(:ID, 1, 'F_CU_05', :T, :A, :D)",
            {{"ID", id}, {"T", tehnic}, {"A", actReg}, {"D", descriere}});
  }
  // Stores `text` as the regime text with key `id`, written through a TDBFOperatie opened on the
  // data folder.
  void regim(double id, const std::string& text) {
    TDBFOperatie op(s.date(), true);
    ScrieRegim(op, text, id);
  }

  /// Acts on the shown chooser, then leaves it open for the caller's last step.
  void cand(std::function<void()> fapte) {
    // A zero-delay shot runs only once the event loop turns, which happens inside the chooser's
    // modal call, so `fapte` acts on the shown window; if `fapte` did not close it, reject ends
    // the modal call so the test cannot hang.
    QTimer::singleShot(0, &alegere, [this, fapte] {
      fapte();
      if (alegere.isVisible()) alegere.reject();
    });
  }

  // Reads column 0 of every row; a row with no item gives an empty string, which is how a search
  // matching nothing reads as {""}.
  std::vector<QString> chei() {
    std::vector<QString> rezultat;
    for (int r = 0; r < alegere.IstoricGrid->rowCount(); ++r) {
      auto* celula = alegere.IstoricGrid->item(r, 0);
      rezultat.push_back(celula ? celula->text() : QString());
    }
    return rezultat;
  }

  ServiciiDeTest s;
  MesajeInregistrate mesaje;
  // Members are built in declaration order, so `s` and `mesaje` exist before the chooser is given
  // them.
  TAlegeRegim alegere{s.servicii, mesaje};
};

TEST_F(TAlegeRegimTest, ARegimeTextIsFoundByAWordChosenAndBringsItsRegulation) {
  regim(1, "Inaltime maxima P+2\r\nPOT 35%");
  regim(2, "Regim de aliniere la strada");
  act(1, 1, "RLU art. 4");
  act(2, 2, "HCL 3/2020");
  act(3, 1, "RLU art. 4 nou");
  std::string text = "neschimbat", actReg = "neschimbat";
  cand([&] {
    EXPECT_EQ(alegere.windowTitle(), "Alege text - Regimul tehnic");
    EXPECT_EQ(alegere.Titlu->text(), "Alege un regim memorat - Regimul tehnic");
    EXPECT_EQ(alegere.IstoricGrid->horizontalHeaderItem(1)->text(), "Prima linie din regimul memorat");
    EXPECT_EQ(chei(), (std::vector<QString>{"2", "1"}));
    EXPECT_TRUE(alegere.AlegeB->isEnabled()) << "the first row is selected";
    EXPECT_EQ(alegere.TextRegim->toPlainText(), "Regim de aliniere la strada");

    QTest::keyClicks(alegere.CautaE, "pot");
    EXPECT_EQ(chei(), (std::vector<QString>{"1"}));
    // A stored CRLF shows as a single space in the grid's first-line column.
    EXPECT_EQ(alegere.IstoricGrid->item(0, 1)->text(), "Inaltime maxima P+2 POT 35%");
    QTest::keyClicks(alegere.CautaE, "xyz");
    EXPECT_EQ(chei(), (std::vector<QString>{""})) << "one empty row";
    EXPECT_FALSE(alegere.AlegeB->isEnabled());
    alegere.CautaE->clear();
    EXPECT_EQ(chei(), (std::vector<QString>{"2", "1"}));
    alegere.IstoricGrid->setCurrentCell(1, 1);
    // The preview shows the same CRLF as a plain line break.
    EXPECT_EQ(alegere.TextRegim->toPlainText(), "Inaltime maxima P+2\nPOT 35%");
    alegere.AlegeB->click();
  });
  EXPECT_TRUE(alegere.AlegeRegim(s.date(), "TEHNIC", actReg, text));
  // The chosen text comes back with its stored CRLF intact.
  EXPECT_EQ(text, "Inaltime maxima P+2\r\nPOT 35%");
  // Acts 1 and 3 both use regime 1, and the regulation returned is act 1's "RLU art. 4".
  EXPECT_EQ(actReg, "RLU art. 4") << "the regulation of the first row read with the text";
}

TEST_F(TAlegeRegimTest, CancellingOrNoStoredTextLeavesTheOutputsAlone) {
  std::string text = "neschimbat", actReg = "neschimbat";
  // With no stored network text, no window opens; one information message is recorded and false is
  // returned.
  EXPECT_FALSE(alegere.AlegeRegim(s.date(), "RETELE", actReg, text));
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Informatie");
  EXPECT_EQ(mesaje.apeluri[0].text, "Nu exista inca texte salvate pentru retele edilitare.");
  EXPECT_EQ(mesaje.apeluri[0].tip, TipInformatie);

  regim(1, "Retea de apa");
  executa(s.date(), "INSERT INTO \"Acte.dbf\" (IDACT, IDDOS, TIPACT, IDRETELE) VALUES (1, 1, 'F_CU_05', 1)");
  cand([&] { EXPECT_EQ(alegere.Titlu->text(), "Alege o retea edilitara memorata"); });
  // The action only checks the title, so the wrapper's reject cancels and both outputs keep
  // "neschimbat".
  EXPECT_FALSE(alegere.AlegeRegim(s.date(), "RETELE", actReg, text));
  EXPECT_EQ(text, "neschimbat");
  EXPECT_EQ(actReg, "neschimbat");
}

TEST_F(TAlegeRegimTest, ADoubleClickChoosesACadastralDescription) {
  act(1, 0, "", "Dezlipire in doua loturi");
  act(2, 0, "", "Alipirea a doua parcele");
  std::string text;
  cand([&] {
    EXPECT_EQ(alegere.windowTitle(), "Alege descrierea cadastrala");
    EXPECT_EQ(alegere.EtichetaText->text(), "Descrierea integrala");
    EXPECT_EQ(chei(), (std::vector<QString>{"1", "2"}));
    alegere.IstoricGrid->setCurrentCell(1, 0);
    // Emitting the signal drives the same path a double click on that cell takes, and that path
    // chooses without any button.
    emit alegere.IstoricGrid->cellDoubleClicked(1, 0);
  });
  EXPECT_TRUE(alegere.AlegeDescriere(s.date(), text));
  EXPECT_EQ(text, "Dezlipire in doua loturi");

  mesaje.apeluri.clear();
  executa(s.date(), "DELETE FROM \"Acte.dbf\"");
  // With every act deleted there is nothing to choose, so the call returns false after a single
  // message.
  EXPECT_FALSE(alegere.AlegeDescriere(s.date(), text));
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].text, "Nu exista descrieri cadastrale memorate.");
}

}  // namespace
