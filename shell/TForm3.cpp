/*
 * The main window is a gradient toolbar of five buttons with the date, above a two-panel status
 * bar, plus two popup menus for reports, document models, law texts and utilities. Only the exit
 * and administration buttons show at first; a successful login through Autentificare reveals the
 * other three. Ruleaza stretches the window across the top of the screen, logs the start, runs it
 * modally, then logs the close. If the accepted close asked for it, SalveazaLaIesire packs the
 * data. Document actions extract resources into files, open them through RTF1 or the launcher, and
 * report every exception through arataEroare.
 */
#include "TForm3.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include "Autentificare.h"
#include "IMesaje.h"
#include "Launcher.h"
#include "LucruPastrat.h"
#include "GlyphuriBara.h"
#include "MeniuFormulare.h"
#include "ModeleListare.h"
#include "NumeTemporare.h"
#include "ResurseProgram.h"
#include "SalvareDate.h"
#include "ServiciiProgram.h"
#include "StergereFisiere.h"
#include "TContor.h"
#include "TEvidenta.h"
#include "TForm4.h"
#include "TForm5.h"
#include "TForm6.h"
#include "TGradientPanel.h"
#include "TLogView.h"
#include "TRTFReplace.h"
#include "TSugestii.h"
#include "TZvProgressBar.h"
#include "TZvSpeedButton.h"

namespace zav::shell {

using namespace registry;
namespace fs = std::filesystem;

namespace {

/// How long a toolbar button's hint stays.
constexpr int kPauzaIndiciuMs = 6000;

// Converts through the path's narrow string form.
QString q(const fs::path& cale) { return QString::fromStdString(cale.string()); }

// Gives every toolbar button the same colours, fonts and fixed 80×76 size, so the horizontal
// layout lines them up edge to edge.
widgets::TZvSpeedButton* butonNou(QWidget* parinte, const char* nume, const QString& text,
                                  const QString& indiciu, GlyphBara glyph) {
  auto* b = new widgets::TZvSpeedButton(parinte);
  b->setObjectName(nume);
  b->setCaption(text);
  b->setToolTip(indiciu);
  b->setToolTipDuration(kPauzaIndiciuMs);
  b->setStyle(widgets::TButtonStyle::bsModern);
  b->setLayout(widgets::TButtonLayout::blGlyphTop);
  b->setSlowDecease(true);
  b->setWordWrap(true);
  b->setColor(10938044);
  b->setColorWhenDown(11326906);
  b->setHotTrackColor(12516064);
  b->setShadowColor(16384);
  b->setFontColor(4864045);
  b->setUseHotTrackFont(true);
  b->setGlyph(Glyph(glyph));
  b->setAlignment(widgets::TCaptionAlignment::taCenter);
  QFont litere = b->font();
  litere.setPointSize(8);  // "Administrare" fits the 80-pixel button
  b->setFont(litere);
  // Under the mouse only the colour changes: a bold "Administrare" would not fit the button.
  b->setHotTrackFont(litere);
  b->setHotTrackFontColor(0x00FFFF);  // yellow
  b->setFixedSize(80, 76);
  return b;
}

// Recursive: each group becomes a submenu, whose subgroups are added before its own codes. The
// recursion ends at groups with no subgroups.
void adaugaGrupe(QMenu* meniu, const std::vector<GrupFormulare>& grupe,
                 const std::function<void(QMenu*, const QString&)>& adaugaCod) {
  for (const GrupFormulare& grup : grupe) {
    QMenu* submeniu = meniu->addMenu(grup.titlu);
    adaugaGrupe(submeniu, grup.subgrupe, adaugaCod);
    for (const QString& cod : grup.coduri) adaugaCod(submeniu, cod);
  }
}

}  // namespace

TForm3::TForm3(DependenteTForm3 dependente, QWidget* parent) : QDialog(parent), d_(dependente) {
  setObjectName("Form3");
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  RTF1 = new widgets::TRTFReplace(this, &d_.launcher);
  RTF1->setObjectName("RTF1");
  // Kept for IntraAdministrare, which puts it on MButAdm after login.
  Image1 = Glyph(GlyphBara::Administrator);
  construiesteBara();
  construiesteMeniuri();
  // Autentificare asks for the password through form5, calls IntraAdministrare to open
  // administration, and can also open form4's Execute. Which of these Click uses is decided inside
  // Autentificare.
  autentificare_ = std::make_unique<Autentificare>(
      d_.servicii, d_.mesaje, [this](QString& parola) { return d_.form5.InputQuery2(parola); },
      [this] { IntraAdministrare(); }, [this] { d_.form4.Execute(); });
}

TForm3::~TForm3() = default;

void TForm3::construiesteBara() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bara = new widgets::TGradientPanel(this);
  bara->setObjectName("Bara");
  bara->setColorFrom(0x00703010);
  bara->setColorTo(0x00D09050);
  auto* butoane = new QHBoxLayout(bara);
  butoane->setContentsMargins(4, 0, 8, 0);
  butoane->setSpacing(0);
  ModelF = butonNou(bara, "ModelF", "Iesire", "Inchide programul.", GlyphBara::Iesire);
  MButAdm = butonNou(bara, "MButAdm", "Administrare", "Administrare program.", GlyphBara::Administrare);
  MBut1 = butonNou(bara, "MBut1", "Dosare", "Evidenta ajutoare.", GlyphBara::Dosare);
  MBut2 = butonNou(bara, "MBut2", "Rapoarte", "Rapoarte diverse.", GlyphBara::Rapoarte);
  MBut3 = butonNou(bara, "MBut3", "Utilitare", "Operatii cu datele. Sugestii. Explicatii. Legislatie.",
                   GlyphBara::Utilitare);
  for (auto* b : {ModelF, MButAdm, MBut1, MBut2, MBut3}) butoane->addWidget(b);
  // These stay hidden until IntraAdministrare. intrebareInchidere treats a hidden MBut1 as "close
  // without asking".
  for (auto* b : {MBut1, MBut2, MBut3}) b->setVisible(false);
  butoane->addStretch();
  DataAzi = new QLabel(bara);
  DataAzi->setObjectName("DataAzi");
  DataAzi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  DataAzi->setStyleSheet("color: white; font-weight: bold;");
  butoane->addWidget(DataAzi);
  layout->addWidget(bara, 1);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  Panou0 = new QLabel("ESC - Iesire din program", StatusBar1);
  Panou0->setMinimumWidth(130);
  Panou1 = new QLabel(StatusBar1);
  Panou1->setMinimumWidth(50);
  StatusBar1->addWidget(Panou0);
  StatusBar1->addWidget(Panou1, 1);
  layout->addWidget(StatusBar1);
  // The height covers the toolbar and the status bar; Ruleaza sets the width to the screen's.
  setFixedHeight(94);

  // Exit goes through closeEvent, so it asks the same closing question as Esc and the title-bar
  // close.
  connect(ModelF, &widgets::TZvSpeedButton::clicked, this, &QWidget::close);
  connect(MButAdm, &widgets::TZvSpeedButton::clicked, this, &TForm3::MButAdmClick);
  // MBut2 and MBut3 have no click slot; they open PopupMenu1 and PopupMenu2, which
  // construiesteMeniuri attaches.
  connect(MBut1, &widgets::TZvSpeedButton::clicked, this, &TForm3::MBut1Click);
}

void TForm3::construiesteMeniuri() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  ListaAC = PopupMenu1->addAction("Lista A.C.", this, &TForm3::ListaACClick);
  ListaAC->setObjectName("ListaAC");
  ListaCU = PopupMenu1->addAction("Lista C.U.", this, &TForm3::ListaCUClick);
  ListaCU->setObjectName("ListaCU");
  PopupMenu1->addSeparator();
  QMenu* modele = PopupMenu1->addMenu("Modele de listare");
  modele->setObjectName("Formulare1");
  // Each model code gets a submenu with an edit action and a restore action, named "Edit" and
  // "Ini" followed by the code.
  adaugaGrupe(modele, GrupeModele(), [this](QMenu* meniu, const QString& cod) {
    QMenu* m = meniu->addMenu(EtichetaFormular(cod));
    QAction* edit = m->addAction("Modifica modelul", this, [this, cod] { EditModel(cod); });
    edit->setObjectName("Edit" + cod);
    QAction* ini = m->addAction("Refa modelul initial", this, [this, cod] { RefaModel(cod); });
    ini->setObjectName("Ini" + cod);
  });
  QMenu* legislatie = PopupMenu1->addMenu("Legi si Formulare");
  legislatie->setObjectName("Legislatie1");
  QMenu* legi = legislatie->addMenu("Legi");
  legi->setObjectName("LegiB");
  legi->addAction("Legea 169 / 2026", this, [this] { LegisClick(1); })->setObjectName("Lege1");
  legi->addAction("Anexele 1-4 la Ordinul 975/2026", this, [this] { LegisClick(2); })
      ->setObjectName("Lege2");
  QMenu* formulare = legislatie->addMenu("Formulare");
  formulare->setObjectName("Formulare2");
  // Each form code becomes one action that opens ListFormulare, and the action's object name is
  // the code itself.
  adaugaGrupe(formulare, GrupeFormulare(), [this](QMenu* meniu, const QString& cod) {
    meniu->addAction(EtichetaFormular(cod), this, [this, cod] { ListFormulare(cod); })
        ->setObjectName(cod);
  });
  // Must run after construiesteBara, which creates MBut2 and MBut3.
  MBut2->setPopupMenu(PopupMenu1);

  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName("PopupMenu2");
  PopupMenu2->addAction("Salvare / Incarcare baza de date", this, &TForm3::SaveBClick)
      ->setObjectName("SaveB");
  PopupMenu2->addAction("Manual de utilizare", this, &TForm3::Manualdeutilizare1Click);
  PopupMenu2->addAction("Condica de sugestii", this, &TForm3::Condicadesugestii1Click)
      ->setObjectName("Condicadesugestii1");
  PopupMenu2->addAction("Istoricul modificarii datelor", this, &TForm3::Istoricmodificaridate1Click);
  MBut3->setPopupMenu(PopupMenu2);
}

void TForm3::SeteazaStare(const QString& text) { Panou1->setText(text); }

void TForm3::Ruleaza() {
  QCoreApplication::processEvents();
  if (QScreen* ecran = screen()) {
    // Spans the usable width of the screen from its top-left corner; the height stays fixed.
    setFixedWidth(ecran->availableGeometry().width());
    move(ecran->availableGeometry().topLeft());
  }
  DataAzi->setText(QDate::currentDate().toString("dd.MM.yyyy"));
  // An empty string means there is nothing to warn about; the same holds for the closing entry
  // below.
  std::string avertisment = d_.servicii.JurnalDupaModificare("Pornire program");
  if (!avertisment.empty()) d_.servicii.Avertizeaza(avertisment);
  d_.form4.LoadSettings();
  // Cleared before exec, so only a close accepted in this run can ask for a save.
  salveazaLaIesire_ = false;
  exec();
  avertisment = d_.servicii.JurnalDupaModificare("Inchidere Program.");
  if (!avertisment.empty()) d_.servicii.Avertizeaza(avertisment);
  // The save runs after exec has returned and the close has been logged.
  if (salveazaLaIesire_) SalveazaLaIesire();
}

bool TForm3::SalveazaLaIesire() {
  const auto& foldere = d_.servicii.Foldere();
  // A non-empty BackupFile means an archive was opened, and it is the save target. Otherwise the
  // target is a new dated archive in the folder typed in form4.
  const bool arhivaDeschisa = !foldere.BackupFile.empty();
  RezultatSalvare rezultat;
  try {
    fs::path tinta = foldere.BackupFile;
    if (!arhivaDeschisa) {
      fs::path folder = d_.form4.CaleSalvari->text().toStdString();
      // Creates the backup folder if it is missing; a failure throws and is reported like a failed
      // save.
      fs::create_directories(folder);
      tinta = TintaSalvareAutomata(folder, QDate::currentDate().toString("yyyyMMdd").toStdString());
    }
    // The lambda writes rezultat by reference, and rezultat is read only after Lucreaza returns.
    d_.contor.Lucreaza(
        "Pregatesc datele...",
        [&](const ProgresArhiva& progres) {
          rezultat = SalveazaDate(foldere.DataDir, foldere.TempDir, tinta, progres);
        },
        "Salvez datele...");
  } catch (const std::exception& e) {
    QString text = "\rEroare la salvare! Nu am putut salva.\r" + QString::fromStdString(e.what());
    if (arhivaDeschisa) {
      // The working folder now holds the only copy of the work: it stays, marked, until saved.
      text += MarcheazaLucruPastrat(foldere.ProgDir, foldere.BackupFile)
                  ? "\rDatele lucrate sunt pastrate in " + q(foldere.DataDir) + "."
                  : "\rDatele lucrate au ramas in " + q(foldere.DataDir) +
                        "; copiati-le inainte de a deschide din nou salvarea.";
    }
    // A failure returns false and never deletes ProgDir, whether or not the work could be marked
    // as kept.
    d_.mesaje.Mesaj("Salvare date", text, ButonOK, TipEroare);
    return false;
  }
  // A save that completed can still carry a warning; it is shown as a caution, and the save counts
  // as done.
  const std::string avertisment = AvertismentSalvare(rezultat);
  if (!avertisment.empty()) d_.mesaje.Mesaj("Salvare date", QString::fromStdString(avertisment), ButonOK, TipAtentie);
  // The working folder of an opened archive is removed only after it has been saved successfully.
  if (arhivaDeschisa) StergeFolder(foldere.ProgDir);
  return true;
}

// Returns whether the window may close, and sets salveazaLaIesire_ only on a "Da" answer. Before
// login it closes without asking. With an opened archive, or local data with an existing backup
// folder, "Da" saves, "Nu" closes without saving, and any other answer cancels. Otherwise only
// "Da" closes.
bool TForm3::intrebareInchidere() {
  salveazaLaIesire_ = false;
  if (!MBut1->isVisibleTo(this)) return true;
  const auto& foldere = d_.servicii.Foldere();
  auto intreabaSalvarea = [this](const QString& titlu, const QString& text) {
    int raspuns = d_.mesaje.Mesaj(titlu, text, ButonDa | ButonNu, TipConfirmare);
    if (raspuns == RezultatDa) salveazaLaIesire_ = true;
    return raspuns == RezultatDa || raspuns == RezultatNu;
  };
  if (!foldere.BackupFile.empty()) {
    return intreabaSalvarea("Salvare modificari", "Doriti sa pastrati modificarile facute?");
  }
  const QString caleSalvari = d_.form4.CaleSalvari->text().trimmed();
  // An empty backup path, or "-", turns off the automatic copy offer, as does a folder that does
  // not exist.
  if (foldere.DataDir == foldere.LocalDataDir && caleSalvari != "-" && !caleSalvari.isEmpty() &&
      QDir(caleSalvari).exists()) {
    return intreabaSalvarea("Salvare Automata", "\rDoriti sa facem o copie la datele de azi?");
  }
  return d_.mesaje.Mesaj("Inchidere program", "\rDoriti sa inchideti programul?", ButonDa | ButonNu,
                         TipConfirmare) == RezultatDa;
}

void TForm3::closeEvent(QCloseEvent* event) {
  if (intrebareInchidere()) {
    event->accept();
    // done(Accepted) ends the exec call in Ruleaza.
    QDialog::done(QDialog::Accepted);
  } else {
    event->ignore();
  }
}

// Esc goes through closeEvent and its question instead of ending the dialog at once.
void TForm3::reject() { close(); }

void TForm3::MButAdmClick() {
  try {
    autentificare_->Click();
  } catch (const std::exception& e) {
    arataEroare("Administrare", e);
  }
}

void TForm3::IntraAdministrare() {
  // The flag is set in the shared folder record, so the services see administration mode too.
  d_.servicii.Foldere().AdminMode = true;
  MButAdm->setGlyph(Image1);
  MButAdm->update();
  for (auto* b : {MBut1, MBut2, MBut3}) b->setVisible(true);
}

void TForm3::MBut1Click() {
  try {
    // The check runs before the dossier list opens; if it throws, the list stays closed and the
    // error is shown.
    d_.form4.CheckUnitName(MButAdm->Caption());
    if (evidenta_) evidenta_->Executa();
  } catch (const std::exception& e) {
    arataEroare("Eroare", e);
  }
}

void TForm3::SaveBClick() {
  try {
    // Only a true result from form6 goes on. Hiding MBut1 makes the close skip both the question
    // and the save on exit.
    if (!d_.form6.Execute()) return;
  } catch (const std::exception& e) {
    arataEroare("Salvare / Incarcare baza de date", e);
    return;
  }
  MBut1->setVisible(false);
  close();
}

void TForm3::Istoricmodificaridate1Click() {
  try {
    d_.logView.ShowLog(d_.servicii.Foldere().DataDir);
  } catch (const std::exception& e) {
    arataEroare("Istoric modificari date", e);
  }
}

void TForm3::Condicadesugestii1Click() {
  try {
    // Nothing happens until SeteazaSugestii has been called.
    if (sugestii_ != nullptr) sugestii_->Execute();
  } catch (const std::exception& e) {
    arataEroare("Condica de sugestii", e);
  }
}

void TForm3::deschideDocument(const fs::path& fisier, const char* tipFisiere) {
  // Lets the closed menu repaint before the document opens.
  QCoreApplication::processEvents();
  RTF1->RTFDest = q(fisier);
  try {
    RTF1->OpenDest(false);
  } catch (const os::EroareDeschidere& e) {
    // Only an opening failure is rewrapped with the kind of file; other exceptions pass through
    // unchanged to the caller's handler.
    throw std::runtime_error(std::string("Documentul nu a putut fi deschis. Verificati aplicatia "
                                         "asociata fisierelor ") + tipFisiere + ".\r" + e.what());
  }
}

void TForm3::arataEroare(const QString& titlu, const std::exception& e) {
  d_.mesaje.Mesaj(titlu, QString::fromStdString(e.what()), ButonOK, TipEroare);
}

void TForm3::LegisClick(int numar) {
  try {
    fs::path fisier = NumeFisierTemp(d_.servicii.Foldere().TempDir, "Lege", ".pdf");
    // An empty path means no free temporary name was found.
    if (fisier.empty()) {
      throw std::runtime_error("Nu gasesc un nume liber in " +
                               d_.servicii.Foldere().TempDir.string() + ".");
    }
    // The resource name joins "Lege" and the number, so LegisClick(2) asks for "Lege2".
    ResursaInFisier("Lege" + std::to_string(numar), "MODEL", fisier);
    deschideDocument(fisier, "PDF");
  } catch (const std::exception& e) {
    arataEroare("Legi si Formulare", e);
  }
}

void TForm3::ListFormulare(const QString& cod) {
  try {
    fs::path fisier = d_.servicii.Foldere().DataDir / (cod.toStdString() + ".docx");
    // A form is extracted into the data folder only once; later opens reuse that copy, edits
    // included.
    if (!fs::exists(fisier)) ResursaInFisier(cod.toStdString(), "LEGE", fisier);
    deschideDocument(fisier, "DOCX");
  } catch (const std::exception& e) {
    arataEroare("Formulare", e);
  }
}

void TForm3::EditModel(const QString& cod) {
  try {
    deschideDocument(ModelInFolder(d_.servicii.Foldere().DataDir, cod.toStdString()), "DOCX");
  } catch (const std::exception& e) {
    arataEroare("Modele de listare", e);
  }
}

void TForm3::RefaModel(const QString& cod) {
  const QString titlu = "Initializare model listare";
  if (d_.mesaje.Mesaj(titlu, "\rDoriti refacerea modelului de listare initial ?",
                      ButonDa | ButonNu, TipConfirmare) != RezultatDa) {
    return;
  }
  const fs::path fisier = CaleModel(d_.servicii.Foldere().DataDir, cod.toStdString());
  const QString deschis = "\rFisierul este deschis in Word!\rInchideti documentul si incercati din nou!";
  std::error_code eroare;
  // With the error_code overload, a failed existence check counts as "absent" instead of throwing.
  if (fs::exists(fisier, eroare) && os::documentInUse(q(fisier))) {
    d_.mesaje.Mesaj(titlu, deschis, ButonOK, TipEroare);
    return;
  }
  try {
    // The model is replaced in one step: an edited model that cannot be replaced stays whole.
    ScrieModelInitial(cod.toStdString(), fisier);
  } catch (const std::exception& e) {
    // If the write failed and no file exists, the plain error is shown. If the file still exists,
    // the message asks the user to close the document first.
    if (!fs::exists(fisier, eroare)) return arataEroare(titlu, e);
    d_.mesaje.Mesaj(titlu, deschis + "\r" + QString::fromStdString(e.what()), ButonOK, TipEroare);
    return;
  }
  // Opening has its own try, because by this point the model has already been rewritten.
  try {
    deschideDocument(fisier, "DOCX");
  } catch (const std::exception& e) {
    arataEroare(titlu, e);
  }
}

void TForm3::ListaACClick() {
  try {
    // Nothing runs until SeteazaRapoarte has supplied a handler.
    if (rapoarte_) rapoarte_("AC");
  } catch (const std::exception& e) {
    arataEroare("Eroare raport A.C.", e);
  }
}

void TForm3::ListaCUClick() {
  try {
    if (rapoarte_) rapoarte_("CU");
  } catch (const std::exception& e) {
    arataEroare("Eroare raport C.U.", e);
  }
}

void TForm3::Manualdeutilizare1Click() {
  try {
    const fs::path folder = d_.servicii.Foldere().ProgDir;
    const fs::path fisier = folder / "Manual.pdf";
    std::error_code ec;
    // An existing Manual.pdf must be deleted first. If it is open or cannot be removed, extraction
    // is not attempted.
    if (fs::exists(fisier, ec) && (os::documentInUse(q(fisier)) || !fs::remove(fisier, ec))) {
      throw std::runtime_error(
          "Manual.pdf exista, dar nu poate fi sters. Inchideti fisierul si reincercati.");
    }
    ResursaInFisier("MODEL", "Manual", fisier);
    // Checks that extraction actually produced the file before handing it to the launcher.
    if (!fs::exists(fisier)) throw std::runtime_error("Manualul nu a putut fi extras din resurse.");
    try {
      d_.launcher.open(q(fisier), q(folder));
    } catch (const os::EroareDeschidere& e) {
      throw std::runtime_error(
          std::string("Manualul nu a putut fi deschis. Verificati aplicatia asociata fisierelor PDF.\r") +
          e.what());
    }
  } catch (const std::exception& e) {
    arataEroare("Eroare manual de utilizare", e);
  }
}

}  // namespace zav::shell
