/*
 * Builds the dialog that adds or changes an act. It holds a header with the act's number and date,
 * a tab per page of PaginiAct, controls made from the ControaleAct table, and a button bar. Each
 * control event goes through laEveniment, which reads the controls into the editor, runs one
 * editor rule and shows the resulting state; events arriving while arata_ is set are dropped.
 * Callers prepare the editor with PregatesteActNou or PregatesteModificare, then call Executa,
 * which reports the editor's Salvat flag. Saving checks dates and then the editor's rules, showing
 * any problem in a balloon at its control after switching to that control's page.
 */
#include "TAddAct.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "AlegereIstoric.h"
#include "CampuriText.h"
#include "ControaleEditorAct.h"
#include "EroareRegistru.h"
#include "IMesaje.h"
#include "TAlegeRegim.h"
#include "TGradientPanel.h"
#include "LipireTaiata.h"
#include "TNumericF.h"
#include "ValidationBalloon.h"
#include "ZvDateEdit.h"

namespace zav::registry {

namespace {

constexpr int kLatime = 1000;
constexpr int kInaltime = 740;
// The text is taken by pointer and length, so the view needs no terminating zero.
QString q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// Scrolls the page so that the whole control shows (its top, when it is taller than the page).
/// Qt's own ensureWidgetVisible is content with a memo's first line showing at the bottom edge.
void arataIntreg(QScrollArea& derulare, QWidget& control) {
  // The layout is activated first, so the control's position reflects any widgets just shown or
  // hidden.
  derulare.widget()->layout()->activate();
  const QRect loc(control.mapTo(derulare.widget(), QPoint(0, 0)), control.size());
  constexpr int kMargine = 10;
  const int inaltime = derulare.viewport()->height();
  QScrollBar* bara = derulare.verticalScrollBar();
  // Example: viewport height 400, scroll value 0, control top 500 and height 100. Neither test
  // here holds, but the bottom (599) plus the margin passes 400, so the value becomes 609 - 400 +
  // 1 = 210 and the view shows 210 to 609. A control above the view, or one taller than it, gets
  // its top placed just under the upper edge instead.
  if (loc.top() - kMargine < bara->value() || loc.height() + 2 * kMargine > inaltime) {
    bara->setValue(loc.top() - kMargine);
  } else if (loc.bottom() + kMargine > bara->value() + inaltime) {
    bara->setValue(loc.bottom() + kMargine - inaltime + 1);
  }
}

}  // namespace

TAddAct::TAddAct(ServiciiProgram& servicii, IMesaje& mesaje, IBalonProblema& balon,
                 QWidget* parent)
    : QDialog(parent), servicii_(servicii), mesaje_(mesaje), balon_(balon), editor_(servicii) {
  setObjectName(QStringLiteral("AddAct"));
  setWindowTitle(QStringLiteral("Adaugare Act"));
  // Texts are chosen through alegator_, which by default opens the TAlegeRegim dialog.
  alegator_ = [this](std::string_view regim, std::string& text, std::string& actReg) {
    return alegeCuTAlegeRegim(regim, text, actReg);
  };
  construieste();
  arataStarea(true);
}

QWidget* TAddAct::Control(std::string_view nume) const { return controale_[IndexControlAct(nume)]; }

QWidget* TAddAct::Pagina(std::string_view nume) const {
  auto it = pagini_.find(nume);
  return it == pagini_.end() ? nullptr : it->second;
}

void TAddAct::construieste() {
  const auto tabel = ControaleAct();
  // Both vectors are sized to the table, so a control's position in the table is its index in
  // controale_ and etichete_.
  controale_.assign(tabel.size(), nullptr);
  etichete_.assign(tabel.size(), nullptr);
  auto* layout = new QVBoxLayout(this);

  // The header: the act's title, its number and date.
  auto* antet = new QHBoxLayout;
  antet->addWidget(new QLabel(QStringLiteral("Tip act:"), this));
  NumeAct = new QLabel(this);
  NumeAct->setObjectName(QStringLiteral("NumeAct"));
  QFont gros = NumeAct->font();
  gros.setBold(true);
  NumeAct->setFont(gros);
  NumeAct->setWordWrap(true);
  antet->addWidget(NumeAct, 1);
  // The act number and date are built here in the header rather than on a page.
  for (const char* nume : {"NrAct", "DataAct"}) {
    const std::size_t i = IndexControlAct(nume);
    controale_[i] = CreeazaControlAct(tabel[i], this);
    antet->addWidget(new QLabel(q(tabel[i].eticheta), this));
    antet->addWidget(controale_[i]);
  }
  controale_[IndexControlAct("NrAct")]->setFixedWidth(120);
  layout->addLayout(antet);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  for (const auto& pagina : PaginiAct()) {
    PageControl1->addTab(construiestePagina(pagina), q(pagina.titlu));
  }
  layout->addWidget(PageControl1, 1);

  // The bar of buttons.
  auto* bara = new widgets::TGradientPanel(this);
  bara->setObjectName(QStringLiteral("GradientPanel1"));
  bara->setColorFrom(16441057);
  bara->setColorTo(12255232);
  bara->setDirection(widgets::TGradientDirection::RightToLeft);
  bara->setFixedHeight(44);
  auto* butoane = new QHBoxLayout(bara);
  auto buton = [bara, butoane](const char* nume, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), bara);
    b->setObjectName(QString::fromLatin1(nume));
    // No button becomes the default, so Enter is left to keyPressEvent and presses only a focused
    // button.
    b->setAutoDefault(false);
    b->setMinimumWidth(130);
    butoane->addWidget(b);
    return b;
  };
  butoane->addStretch();
  SaveBut = buton("SaveBut", "&Memoreaza");
  Button1 = buton("Button1", "Pagina urmatoare >>");
  CloseBut = buton("CloseBut", "&Renunt");
  layout->addWidget(bara);

  connect(SaveBut, &QPushButton::clicked, this, &TAddAct::MBut1Click);
  connect(Button1, &QPushButton::clicked, this, &TAddAct::PaginaUrmatoare);
  connect(CloseBut, &QPushButton::clicked, this, &QDialog::reject);
  // Records the page the clerk switched to in the editor's state. It is skipped while the state is
  // being shown, and when no tab remains (index -1).
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    if (arata_ || index < 0) return;
    editor_.Stare().paginaActiva = PageControl1->widget(index)->objectName().toStdString();
  });
  // Controls are wired only after all of them exist, because grouping the radio buttons reads the
  // controls that follow in the table.
  for (std::size_t i = 0; i < tabel.size(); ++i) conecteazaControl(tabel[i], controale_[i]);
  // The size the pages are laid out for; on a smaller screen the window is made to fit and the
  // pages scroll (every page has a scroll area), the header and the buttons always showing.
  resize(kLatime, kInaltime);
}

void TAddAct::conecteazaControl(const DescriereControl& d, QWidget* w) {
  const std::string nume(d.nume);
  if (nume == "DocUrb") {
    // Only an entry the clerk chose brings its decision, not a text typed like one.
    connect(AlegereIstoric::A(static_cast<QComboBox*>(w)), &AlegereIstoric::ales, this,
            [this](int index) { laEveniment([this, index] { editor_.DocUrbSelect(index); }); });
  } else if (nume == "TitRepSol" || nume == "ImpRepSol") {
    // `clicked` fires only on the clerk's action, not on checks set by the program.
    connect(static_cast<QCheckBox*>(w), &QCheckBox::clicked, this,
            [this, nume] { laEveniment([this, nume] { editor_.CalitateSolClick(nume); }); });
  } else if (nume == "ActNotificare") {
    // `activated` fires only when the clerk picks an entry, not when the program sets the index.
    connect(static_cast<QComboBox*>(w), &QComboBox::activated, this,
            [this] { laEveniment([this] { editor_.ActNotificareChange(); }); });
  } else if (nume == "ActAmplasare") {
    connect(static_cast<QComboBox*>(w), &QComboBox::activated, this,
            [this] { laEveniment([this] { editor_.ActAmplasareChange(); }); });
  } else if (nume == "DataAct") {
    connect(static_cast<widgets::ZvDateEdit*>(w), &widgets::ZvDateEdit::dateChanged, this,
            [this] { laEveniment([this] { editor_.DataActChange(); }); });
  } else if (d.tip == TipControl::Lupa) {
    auto* buton = static_cast<QToolButton*>(w);
    if (d.alaturi == "DescrOp") {
      connect(buton, &QToolButton::clicked, this, &TAddAct::AlegeDescriereOp);
    } else {
      static constexpr std::string_view kMemo[] = {"Juridic", "Economic", "Tehnic", "Retele"};
      // The tag is the memo's position in kMemo, the same order AlegeTextRegim uses to find the
      // memo again.
      for (int tag = 0; tag < 4; ++tag) {
        if (d.alaturi == kMemo[tag]) {
          connect(buton, &QToolButton::clicked, this, [this, tag] { AlegeTextRegim(tag); });
        }
      }
    }
  }
  if (auto* data = qobject_cast<widgets::ZvDateEdit*>(w)) BalonLaDataGresita(data, balon_);
  if (auto* numar = qobject_cast<widgets::TNumericF*>(w)) BalonLaNumarRefuzat(numar, balon_);
  if (d.tip == TipControl::Edit) BalonLaLipireTaiata(static_cast<QLineEdit*>(w), balon_);
  if (d.tip == TipControl::Combo) BalonLaLipireTaiata(static_cast<QComboBox*>(w), balon_);
  if (d.tip == TipControl::Memo) {
    connect(static_cast<MemoText*>(w), &MemoText::lipireTaiata, this,
            [this, w](const QString& mesaj) { balon_.ArataProblema(w, mesaj); });
  }
  if (d.tip == TipControl::Radio) {
    // The radio buttons that follow each other in the table exclude each other.
    const auto tabel = ControaleAct();
    const std::size_t i = IndexControlAct(d.nume);
    // Only the first radio button of a run creates the group, which takes it and every radio
    // button directly after it. Example: radio buttons at entries 4, 5 and 6 with a different kind
    // at 7 form one group, built when entry 4 is wired.
    if (i == 0 || tabel[i - 1].tip != TipControl::Radio) {
      auto* grup = new QButtonGroup(this);
      for (std::size_t j = i; j < tabel.size() && tabel[j].tip == TipControl::Radio; ++j) {
        grup->addButton(static_cast<QRadioButton*>(controale_[j]));
      }
    }
  }
}

void TAddAct::PregatesteActNou(const db::Query& dosar) {
  editor_.PregatesteActNou(dosar);
  // After the editor is prepared, the controls are refreshed from its new state.
  arataStarea(true);
}

void TAddAct::PregatesteModificare(const db::Query& act) {
  editor_.PregatesteModificare(act);
  arataStarea(true);
}

bool TAddAct::Executa(const QString& titlu) {
  // Cleared first, so closing with Renunt makes Executa return false.
  editor_.Stare().Salvat = false;
  setWindowTitle(titlu);
  if (const QScreen* ecran = screen()) {
    // The window is centred on the screen area left free by task bars.
    move(ecran->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  }
  Control("NrAct")->setFocus();
  // exec blocks until MBut1Click accepts or the dialog is rejected.
  exec();
  return editor_.Stare().Salvat;
}

void TAddAct::laEveniment(const std::function<void()>& regula) {
  // An event raised while the state is being shown would run the rules again, so it is dropped.
  if (arata_) return;
  try {
    // The controls are read before the rule, so it sees what the clerk typed. The state is shown
    // after the rule, so its changes appear; on an exception the state is shown again before the
    // error message.
    citesteControalele();
    regula();
    arataStarea();
  } catch (const std::exception& e) {
    arataStarea();
    mesaje_.Mesaj(QStringLiteral("Eroare"), QString::fromStdString(e.what()), ButonOK, TipEroare);
  }
}

void TAddAct::PaginaUrmatoare() {
  laEveniment([this] { editor_.PaginaUrmatoare(); });
}

bool TAddAct::arataDataGresita() {
  const auto tabel = ControaleAct();
  for (std::size_t i = 0; i < tabel.size(); ++i) {
    const auto* data = qobject_cast<widgets::ZvDateEdit*>(controale_[i]);
    // Only the first date with a problem is reported.
    if (!data || data->problem().isEmpty()) continue;
    // A date on no page, such as the header's DataAct, gets the focus and the balloon directly;
    // others go through their page.
    if (tabel[i].pagina.empty()) {
      controale_[i]->setFocus();
      balon_.ArataProblema(controale_[i], data->problem());
    } else {
      ArataProblemaPagina(data->problem().toStdString(), tabel[i].pagina, tabel[i].nume);
    }
    return true;
  }
  return false;
}

void TAddAct::MBut1Click() {
  citesteControalele();
  // A date typed that names no date is mended before anything else: the act's state cannot hold
  // it, and the checks below would judge the date the box held before.
  if (arataDataGresita()) return;
  const std::optional<ProblemaAct> problema = editor_.Valideaza();
  // The state is shown even when validation passes, so anything the check changed appears.
  arataStarea();
  if (problema) {
    ArataProblemaPagina(problema->mesaj, problema->pagina, problema->control);
    return;
  }
  bool stergeDocx = false;
  // The question is asked only when the editor says there is a document to ask about; answering
  // Yes deletes it.
  if (editor_.AreDocumentDeIntrebat()) {
    stergeDocx = mesaje_.Mesaj(QStringLiteral("Modificare act"),
                               QStringLiteral("Doriti sa stergeti documentul DOCX asociat?\r\nDaca il "
                                              "pastrati, documentul nu va fi modificat. Il puteti "
                                              "sterge si regenera ulterior cu Listeaza Act."),
                               ButonDa | ButonNu, TipConfirmare) == RezultatDa;
  }
  RezultatSalvareAct rezultat;
  try {
    rezultat = editor_.Salveaza(stergeDocx);
  } catch (const std::exception& e) {
    const std::string mesaj = e.what();
    // A duplicate act number is shown at NrAct with the Solicitant page made current. Other
    // failures go to a message box.
    if (mesaj.starts_with(kMesajNumarDuplicat)) {
      ArataProblemaPagina(mesaj, "Solicitant", "NrAct");
    } else {
      mesaje_.Mesaj(QStringLiteral("Eroare la salvarea actului"), QString::fromStdString(mesaj),
                    ButonOK, TipEroare);
    }
    // After a failure the dialog stays open, so the clerk can correct and save again.
    return;
  }
  if (!rezultat.avertismente.empty()) {
    QStringList linii;
    for (const auto& a : rezultat.avertismente) linii << QString::fromStdString(a);
    // Only a dropped document can leave files behind; otherwise the note is the change log's.
    mesaje_.Mesaj(stergeDocx ? QStringLiteral("Atentie la stergerea documentului")
                             : QStringLiteral("Atentie"),
                  linii.join(QStringLiteral("\r\n")), ButonOK, TipAtentie);
  }
  accept();
}

void TAddAct::ArataProblemaPagina(const std::string& mesaj, std::string_view pagina,
                                  std::string_view control) {
  editor_.Stare().paginaActiva = std::string(pagina);
  arataStarea();
  QWidget* w = Control(control);
  // The page scrolls only when the control lies inside that page's scroll area; header controls do
  // not, so they just take the focus.
  if (auto it = derulari_.find(pagina); it != derulari_.end() && it->second->isAncestorOf(w)) {
    arataIntreg(*it->second, *w);
  }
  w->setFocus();
  balon_.ArataProblema(w, QString::fromStdString(mesaj));
}

void TAddAct::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter moves to the next field; it presses only a button that has the focus.
    if (auto* buton = qobject_cast<QAbstractButton*>(focusWidget());
        buton && (qobject_cast<QPushButton*>(buton) || qobject_cast<QToolButton*>(buton))) {
      // Only push and tool buttons are clicked; check boxes and radio buttons, like other fields,
      // pass the focus on.
      buton->click();
    } else {
      focusNextChild();
    }
    event->accept();
    return;
  }
  // Other keys keep QDialog's handling, so Escape still rejects.
  QDialog::keyPressEvent(event);
}

void TAddAct::AlegeTextRegim(int tag) {
  const std::string_view regim = EditorAct::RegimButon(tag);
  // A tag with no regime does nothing.
  if (regim.empty()) return;
  static constexpr std::string_view kMemo[] = {"Juridic", "Economic", "Tehnic", "Retele"};
  // Capturing by reference holds because laEveniment runs the lambda before returning.
  laEveniment([&] {
    std::string text;
    std::string actReg;
    // When the chooser is cancelled, nothing changes, though laEveniment still reads the controls
    // and shows the state.
    if (!alegator_(regim, text, actReg)) return;
    editor_.AplicaTextRegim(tag, text, actReg);
    // The state is shown first, so the memo holds the new text before its cursor is moved to the
    // start.
    arataStarea();
    auto* memo = static_cast<MemoText*>(Control(kMemo[tag]));
    memo->moveCursor(QTextCursor::Start);
    memo->setFocus();
  });
}

void TAddAct::AlegeDescriereOp() {
  laEveniment([&] {
    std::string text;
    std::string actReg;
    // An empty regime asks for an operation description rather than a regime's text.
    if (!alegator_("", text, actReg)) return;
    editor_.Stare()["DescrOp"].text = text;
    arataStarea();
    auto* memo = static_cast<MemoText*>(Control("DescrOp"));
    memo->moveCursor(QTextCursor::Start);
    memo->setFocus();
  });
}

bool TAddAct::alegeCuTAlegeRegim(std::string_view regim, std::string& text, std::string& actReg) {
  TAlegeRegim alegere(servicii_, mesaje_, this);
  // An empty regime leads to AlegeDescriere, which fills only the text; any other regime goes to
  // AlegeRegim, which fills actReg as well.
  if (regim.empty()) return alegere.AlegeDescriere(editor_.DataDir(), text);
  return alegere.AlegeRegim(editor_.DataDir(), regim, actReg, text);
}

}  // namespace zav::registry
