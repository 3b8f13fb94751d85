// The act editor's boxes that offer earlier values (the urban plan and its decision, the chief
// architect on both pages that show him, the country), typed into as a clerk types: the text
// typed is what the act keeps, however it begins or matches an earlier value, whether the clerk
// leaves with Tab, Enter or a click elsewhere; an earlier value is kept only when he chooses it,
// and only a chosen plan brings its decision.

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ControaleEditorAct.h"
#include "ManaFunctionarTestSupport.h"
#include "TAddActTestSupport.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

/// A box, the act column it is read back from, and the field a click elsewhere lands on.
struct Caseta {
  const char* nume;
  const char* coloana;
  const char* altundeva;
  bool primar;  // on the mayor's notice, not on a certificate
};

const Caseta kCasete[] = {
    {"DocUrb", "DOCURB", "NrCerere", false},
    {"Hotarare", "HOTARARE", "NrCerere", false},
    {"ArhSef", "ARHSEF", "Taxa", false},
    {"ArhSefPrimar", "ARHSEF", "AvPrInst", true},
    {"TaraSol", "TARASOL", "NumeSol", false},
};

/// The texts typed into a box, by what they are to its earlier values.
struct Texte {
  const char* prefixRecent;  // the beginning of the newest earlier value
  const char* prefixVechi;   // the beginning of an older one, not of the newest
  const char* altCaz;        // an earlier value in other letters
  const char* exact;         // an earlier value as it is
  const char* nou;           // none of them, beginning as they do
};

Texte texte(std::string_view caseta) {
  if (caseta == "DocUrb") return {"PUZ C", "PUG", "pug dej", "PUG Dej", "PUZ Gara"};
  if (caseta == "Hotarare") return {"HCL 7", "HCL 1", "hcl 1/2010", "HCL 1/2010", "HCL 77/2026"};
  if (caseta == "TaraSol") return {"ROM", "R", "romania", "ROMANIA", "MOLDOVA"};
  return {"Arh. Ion", "Arh. Po", "arh. ionescu maria", "Arh. Ionescu Maria", "Arh. Vlad Ana"};
}

enum class Iesire { Tab, Enter, Clic };

const char* nume(Iesire iesire) {
  return iesire == Iesire::Tab ? "Tab" : iesire == Iesire::Enter ? "Enter" : "a click elsewhere";
}

/// The decision a clerk typed before he typed the plan: it must survive.
constexpr const char* kHotarareTastata = "HCL 77/2026";

class CaseteIstoricTest : public TAddActTest {
 protected:
  void SetUp() override {
    TAddActTest::SetUp();
    // The earlier values, the newest first in the boxes.
    for (const auto& [numar, docUrb, hotarare, arhitect] :
         {std::tuple{"1", "PUG Dej", "HCL 1/2010", "Arh. Popa Dan"},
          std::tuple{"2", "PUZ Centru", "HCL 7/2019", "Arh. Ionescu Maria"}}) {
      const double dos = dosarCuSolicitant("Informare");
      lant(dos, {"F_CU_01"});
      salveaza("F_CU_05", numar, dos,
               campuriAct({{"DOCURB", docUrb}, {"HOTARARE", hotarare}, {"ARHSEF", arhitect}}));
    }
  }

  /// A new act that passes every check and shows the box: a certificate, or the request for
  /// the mayor's notice.
  void pregateste(const Caseta& caseta) {
    pregatesteAct(caseta);
    // A number of its own: the one proposed may be taken by the acts the next case saves first.
    w<QLineEdit>("NrAct")->setText(QStringLiteral("E%1").arg(++acte_));
  }

  void pregatesteAct(const Caseta& caseta) {
    if (!caseta.primar) {
      const double dos = dosarCuSolicitant("Informare");
      lant(dos, {"F_CU_01"});
      form->PregatesteActNou(randDosar(dos));
      ASSERT_EQ(form->Editor().Stare().TipAct, "F_CU_05");
      w<QLineEdit>("SupImob")->setText("250");
      w<QLineEdit>("CNPSol")->setText("2850315121234");  // the request copied holds none
      return;
    }
    form->PregatesteActNou(randDosar(dosarCuSolicitant("Avizul primarului")));
    ASSERT_EQ(form->Editor().Stare().TipAct, "F_A_05");
    w<QLineEdit>("AvPrInst")->setText("Consiliul Judetean Cluj");
    qobject_cast<ListaBifata*>(form->Control("AvPrBaza"))->Intrare(0)->setChecked(true);
    static_cast<MemoText*>(form->Control("AvPrObiect"))->SeteazaTextAct("PUZ Nord");
    w<QCheckBox>("AvPrAnex")->setChecked(true);
  }

  /// Brings the field's page to the front and the field into view, then clicks into it.
  void intraIn(QWidget* camp) {
    const DescriereControl& d = ControaleAct()[IndexControlAct(camp->objectName().toStdString())];
    if (!d.pagina.empty()) form->PageControl1->setCurrentWidget(form->Pagina(d.pagina));
    InVedere(camp);
    QWidget* tinta = camp;
    if (auto* caseta = qobject_cast<QComboBox*>(camp)) tinta = caseta->lineEdit();
    Clic(tinta);
    ASSERT_TRUE(camp == QApplication::focusWidget() ||
                camp->isAncestorOf(QApplication::focusWidget()))
        << camp->objectName().toStdString() << " has not the focus";
  }

  /// Clicks into the box, selects what it shows and types the text.
  void tasteaza(QComboBox* caseta, const char* text) {
    intraIn(caseta);
    Apasa(caseta, Qt::Key_A, Qt::ControlModifier);
    Scrie(caseta, text);
  }

  void iese(Iesire iesire, QComboBox* caseta, const Caseta& c) {
    switch (iesire) {
      case Iesire::Tab: Apasa(caseta, Qt::Key_Tab); break;
      case Iesire::Enter: Apasa(caseta, Qt::Key_Return); break;
      case Iesire::Clic: Clic(form->Control(c.altundeva)); break;
    }
  }

  bool aParasit(QComboBox* caseta) {
    QWidget* focus = QApplication::focusWidget();
    return focus != caseta && !caseta->isAncestorOf(focus) &&
           QApplication::activePopupWidget() == nullptr;
  }

  /// "&Memoreaza", clicked; the saved act's column, or why there is none.
  std::string salveazaSiCiteste(const char* coloana) {
    Clic(form->SaveBut);
    if (form->isVisible()) {
      return "(not saved: " +
             (balon.probleme.empty() ? std::string("?") : balon.probleme[0].mesaj.toStdString()) +
             ")";
    }
    return coloanaAct(form->IdActSalvat(), coloana);
  }

  /// Takes the act saved back out, so that the earlier values stay those of the start.
  void stergeActulSalvat() {
    if (form->IdActSalvat() == 0) return;
    zav::registry::test::executa(date(), "DELETE FROM \"Acte.dbf\" WHERE IDACT=:ID",
                                 {{"ID", form->IdActSalvat()}});
  }

 private:
  int acte_ = 0;
};

TEST_F(CaseteIstoricTest,
       TheTextTypedIsKeptHoweverItMatchesAnEarlierValueAndHoweverTheClerkLeaves) {
  for (const Caseta& c : kCasete) {
    const Texte t = texte(c.nume);
    for (const char* text : {t.prefixRecent, t.prefixVechi, t.altCaz, t.exact, t.nou}) {
      for (Iesire iesire : {Iesire::Tab, Iesire::Enter, Iesire::Clic}) {
        SCOPED_TRACE(std::string(c.nume) + ": \"" + text + "\", then " + nume(iesire));
        pregateste(c);
        auto* caseta = w<QComboBox>(c.nume);
        const bool docUrb = std::string_view(c.nume) == "DocUrb";
        std::string salvat, hotarare;
        bool parasit = false;
        executa([&] {
          if (docUrb) tasteaza(w<QComboBox>("Hotarare"), kHotarareTastata);
          tasteaza(caseta, text);
          iese(iesire, caseta, c);
          parasit = aParasit(caseta);
          EXPECT_EQ(caseta->currentText().toStdString(), text) << "the box shows what was typed";
          salvat = salveazaSiCiteste(c.coloana);
          if (docUrb) hotarare = coloanaAct(form->IdActSalvat(), "HOTARARE");
        });
        stergeActulSalvat();
        EXPECT_TRUE(parasit) << "the field is left";
        EXPECT_EQ(salvat, text);
        if (docUrb) EXPECT_EQ(hotarare, kHotarareTastata) << "the decision typed before the plan";
      }
    }
  }
}

/// How the clerk reaches an earlier value of the box, and whether he takes it.
struct Alegere {
  const char* ce;
  // What he does in the box, which begins empty: the entry aimed at, the text he types first, and
  // the field a click elsewhere lands on.
  std::function<void(QComboBox*, const QString& intrare, const char* tastat, QWidget* altundeva)>
      fapte;
  bool ales;          // the entry is kept; otherwise what was typed
  bool pasi = false;  // the arrows of the closed box, which step to another entry only
};

/// The keys that move the highlight of the open list down to the entry.
void pana(QComboBox* caseta, QAbstractItemView* lista, const QString& intrare) {
  for (int pas = 0; pas < 4 && lista->currentIndex().data().toString() != intrare; ++pas) {
    Apasa(caseta, Qt::Key_Down);
  }
  ASSERT_EQ(lista->currentIndex().data().toString(), intrare) << "the arrows reach the entry";
}

const Alegere kAlegeri[] = {
    {"a click on it in the list offered",
     [](QComboBox* caseta, const QString& intrare, const char* tastat, QWidget*) {
       Scrie(caseta, tastat);
       ClicPeIntrare(caseta->completer()->popup(), intrare);
       Apasa(caseta, Qt::Key_Tab);
     },
     true},
    {"the arrows in the list offered, then Enter",
     [](QComboBox* caseta, const QString& intrare, const char* tastat, QWidget*) {
       Scrie(caseta, tastat);
       pana(caseta, caseta->completer()->popup(), intrare);
       Apasa(caseta, Qt::Key_Return);
     },
     true},
    {"the arrows in the list offered, then Tab",
     [](QComboBox* caseta, const QString& intrare, const char* tastat, QWidget*) {
       Scrie(caseta, tastat);
       pana(caseta, caseta->completer()->popup(), intrare);
       Apasa(caseta, Qt::Key_Tab);
     },
     true},
    {"F4, the arrows in the box's own list, then Enter and Tab",
     [](QComboBox* caseta, const QString& intrare, const char*, QWidget*) {
       Apasa(caseta, Qt::Key_F4);
       ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "F4 opens the box's list";
       pana(caseta, caseta->view(), intrare);
       Apasa(caseta, Qt::Key_Return);
       Apasa(caseta, Qt::Key_Tab);
     },
     true},
    {"the arrows in the closed box, then Tab",
     [](QComboBox* caseta, const QString& intrare, const char*, QWidget*) {
       // They step from the entry the box last stood on: up to the first, then down to it.
       for (int pas = 0; pas < caseta->count(); ++pas) Apasa(caseta, Qt::Key_Up);
       for (int pas = 0; pas < caseta->count() && caseta->currentText() != intrare; ++pas) {
         Apasa(caseta, Qt::Key_Down);
       }
       ASSERT_EQ(caseta->currentText(), intrare);
       Apasa(caseta, Qt::Key_Tab);
     },
     true, true},
    {"the arrows in the list offered, then a click elsewhere",
     [](QComboBox* caseta, const QString& intrare, const char* tastat, QWidget* altundeva) {
       Scrie(caseta, tastat);
       pana(caseta, caseta->completer()->popup(), intrare);
       Clic(altundeva);
     },
     false},
};

TEST_F(CaseteIstoricTest,
       AnEarlierValueIsKeptWhenTheClerkChoosesItAndOnlyAChosenPlanBringsItsDecision) {
  struct Tinta {
    const char* tastat;    // the beginning both earlier values share
    const char* intrare;   // the older value, aimed at
    const char* hotarare;  // the decision stored with it
  };
  auto tinta = [](std::string_view caseta) -> Tinta {
    if (caseta == "DocUrb") return {"PU", "PUG Dej", "HCL 1/2010"};
    if (caseta == "Hotarare") return {"HCL", "HCL 1/2010", ""};
    if (caseta == "TaraSol") return {"R", "ROMANIA", ""};
    return {"Arh", "Arh. Popa Dan", ""};
  };
  for (const Caseta& c : kCasete) {
    const Tinta t = tinta(c.nume);
    for (const Alegere& alegere : kAlegeri) {
      SCOPED_TRACE(std::string(c.nume) + ": " + alegere.ce);
      pregateste(c);
      auto* caseta = w<QComboBox>(c.nume);
      if (alegere.pasi && caseta->count() < 2) continue;  // one entry: no other to step to
      const bool docUrb = std::string_view(c.nume) == "DocUrb";
      std::string salvat, hotarare;
      executa([&] {
        if (docUrb) tasteaza(w<QComboBox>("Hotarare"), kHotarareTastata);
        tasteaza(caseta, "");
        Apasa(caseta, Qt::Key_Delete);
        alegere.fapte(caseta, QString::fromUtf8(t.intrare), t.tastat, form->Control(c.altundeva));
        EXPECT_TRUE(aParasit(caseta)) << "the field is left";
        salvat = salveazaSiCiteste(c.coloana);
        if (docUrb) hotarare = coloanaAct(form->IdActSalvat(), "HOTARARE");
      });
      stergeActulSalvat();
      EXPECT_EQ(salvat, alegere.ales ? t.intrare : t.tastat);
      if (docUrb) EXPECT_EQ(hotarare, alegere.ales ? t.hotarare : kHotarareTastata);
    }
  }
}

// The click beside the offered list gives the field it fell on the focus at once, before the
// windowing system says anything more (it gives the window back its focus as the list goes).
TEST_F(CaseteIstoricTest, AClickBesideTheListGivesTheFocusToTheFieldAtOnce) {
  for (const Caseta& c : kCasete) {
    SCOPED_TRACE(c.nume);
    pregateste(c);
    auto* caseta = w<QComboBox>(c.nume);
    QWidget* altundeva = form->Control(c.altundeva);
    executa([&] {
      tasteaza(caseta, texte(c.nume).prefixRecent);
      ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the earlier values are offered";
      QWindow* fereastra = form->windowHandle();
      const QPoint punct = altundeva->mapTo(form.get(), altundeva->rect().center());
      // The press as the windowing system hands it, with nothing else run after it.
      static int moment = 1 << 20;
      moment += 1000;
      qt_handleMouseEvent(fereastra, punct, fereastra->mapToGlobal(punct), Qt::LeftButton,
                          Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier, moment);
      EXPECT_EQ(QApplication::focusWidget(), altundeva);
      QTest::mouseRelease(fereastra, Qt::LeftButton, Qt::NoModifier, punct);
    });
  }
}

// "&Memoreaza" clicked while the earlier values are offered saves at once, with the text typed.
TEST_F(CaseteIstoricTest, OneClickOnMemoreazaWhileTheListShowsSavesTheTextTyped) {
  for (const Caseta& c : kCasete) {
    SCOPED_TRACE(c.nume);
    pregateste(c);
    auto* caseta = w<QComboBox>(c.nume);
    const char* text = texte(c.nume).prefixRecent;
    std::string salvat;
    executa([&] {
      tasteaza(caseta, text);
      ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the earlier values are offered";
      salvat = salveazaSiCiteste(c.coloana);
    });
    stergeActulSalvat();
    EXPECT_EQ(salvat, text);
  }
}

// Esc closes the editor without saving, as it does without the list, and leaves the box with the
// text typed, not the entry the arrows reached.
TEST_F(CaseteIstoricTest, EscWithTheListOfferedClosesTheEditorAsWithoutIt) {
  for (const Caseta& c : kCasete) {
    SCOPED_TRACE(c.nume);
    pregateste(c);
    auto* caseta = w<QComboBox>(c.nume);
    QString inchis;
    const bool salvat = executa([&] {
      tasteaza(caseta, "");
      Apasa(caseta, Qt::Key_Delete);
      const Texte t = texte(c.nume);
      Scrie(caseta, t.prefixVechi);
      ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the earlier values are offered";
      Apasa(caseta, Qt::Key_Down);
      Apasa(caseta, Qt::Key_Escape);
      inchis = form->isVisible() ? QStringLiteral("open") : caseta->currentText();
    });
    EXPECT_FALSE(salvat);
    EXPECT_EQ(inchis.toStdString(), texte(c.nume).prefixVechi) << "closed, with the text typed";
  }
  EXPECT_EQ(coloanaAct(form->IdActSalvat(), "IDACT"), "(fara act)");
}

}  // namespace
