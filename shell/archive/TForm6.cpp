/*
 * Runs the dialog that saves the data folder to an archive, restores it from one, or opens the
 * online backup. SaveDate asks for a target, refuses the data folders themselves, confirms any
 * overwrite, and calls salveaza, which runs SalveazaDate under the progress window and reports
 * errors and warnings. LoadDate refuses while an opened archive is in use (BackupFile not empty),
 * confirms, asks for the archive and calls Restore. Restore runs RestaureazaDate under the
 * progress window and sets inlocuit_, which Execute returns. Each button handler hides the form
 * before its work and calls accept afterwards, which ends exec.
 */
#include "TForm6.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ArhivaZa4.h"
#include "DialoguriFisiere.h"
#include "IMesaje.h"
#include "RestaurareDate.h"
#include "SalvareDate.h"
#include "ServiciiProgram.h"
#include "TContor.h"

namespace zav::shell {

using namespace registry;
namespace fs = std::filesystem;

namespace {

// Paths become QString through path::string(), so SaveDate can compare them upper-cased with the
// chosen folder.
QString q(const fs::path& cale) { return QString::fromStdString(cale.string()); }

}  // namespace

TForm6::TForm6(ServiciiProgram& servicii, IMesaje& mesaje, IDialoguriFisiere& dialoguri,
               TContor& contor, QWidget* parent)
    : QDialog(parent), servicii_(servicii), mesaje_(mesaje), dialoguri_(dialoguri), contor_(contor) {
  setObjectName("Form6");
  setWindowTitle("Copie - inlocuieste baza de date");
  auto* layout = new QVBoxLayout(this);
  SaveBut = new QPushButton("Salveaza o copie a datelor", this);
  SaveBut->setObjectName("SaveBut");
  LoadBut = new QPushButton("Incarca o salvare anterioara", this);
  LoadBut->setObjectName("LoadBut");
  ServBut = new QPushButton("Copie / Recupereaza date la Distanta", this);
  ServBut->setObjectName("ServBut");
  for (QPushButton* b : {SaveBut, LoadBut, ServBut}) {
    b->setMinimumHeight(36);
    layout->addWidget(b);
  }
  connect(SaveBut, &QPushButton::clicked, this, &TForm6::SaveDate);
  connect(LoadBut, &QPushButton::clicked, this, &TForm6::LoadDate);
  connect(ServBut, &QPushButton::clicked, this, &TForm6::ServButClick);
  resize(440, 160);
}

QString TForm6::filtru() const {
  return QStringLiteral("Salvare ZAVOTA IV (*.%1)").arg(kExtensieArhiva);
}

bool TForm6::Execute() {
  // Reset on each call, so a restore from an earlier showing is not reported again.
  inlocuit_ = false;
  // The copies on the server are of the local data, never of an opened archive.
  ServBut->setEnabled(deschideBackup_ && servicii_.Foldere().BackupFile.empty());
  exec();
  return inlocuit_;
}

bool TForm6::MakeArchive(const fs::path& tinta) {
  bool avertizat = false;
  return salveaza(tinta, avertizat);
}

// The worker lambda fills rezultat by reference. A failure that Lucreaza throws again is caught
// here and shown, and false is returned. A warning is shown only after the progress window is
// hidden.
bool TForm6::salveaza(const fs::path& tinta, bool& avertizat) {
  const auto& foldere = servicii_.Foldere();
  RezultatSalvare rezultat;
  try {
    contor_.Lucreaza(
        "Pregatesc datele...",
        [&](const ProgresArhiva& progres) {
          rezultat = SalveazaDate(foldere.DataDir, foldere.TempDir, tinta, progres);
        },
        "Salvez datele...");
  } catch (const std::exception& e) {
    mesaje_.Mesaj("Salvare", "\r" + QString::fromStdString(e.what()), ButonOK, TipEroare);
    return false;
  }
  const std::string avertisment = AvertismentSalvare(rezultat);
  // Set before the message, so the caller knows to leave out the plain success message.
  avertizat = !avertisment.empty();
  if (avertizat) mesaje_.Mesaj("Salvare", QString::fromStdString(avertisment), ButonOK, TipAtentie);
  return true;
}

void TForm6::SaveDate() {
  QString ales = dialoguri_.FisierDeSalvat(this, "Unde salvam datele ?", filtru());
  if (ales.isEmpty()) return;
  // Only a name with no suffix gets the archive extension: "copie" is extended, while "copie.bak"
  // is kept as given.
  if (QFileInfo(ales).suffix().isEmpty()) ales += QStringLiteral(".") + kExtensieArhiva;
  const auto& foldere = servicii_.Foldere();
  // Both sides are upper-cased, so the comparison ignores case. Only the two data folders
  // themselves are refused, not folders under them.
  const QString folder = QFileInfo(ales).absolutePath().toUpper();
  if (folder == q(foldere.DataDir).toUpper() || folder == q(foldere.LocalDataDir).toUpper()) {
    mesaje_.Mesaj("Salvare date", "\rNu puteti salva aici!", ButonOK, TipEroare);
    return;
  }
  // For an existing file, any answer other than Da returns without saving.
  if (QFileInfo::exists(ales) &&
      mesaje_.Mesaj("Atentionare", "\rVreti sa inlocuiti salvarea " + ales + "?", ButonDa | ButonNu,
                    TipAtentie) != RezultatDa) {
    return;
  }
  // The form is hidden before the work. The accept below closes the form after success or failure
  // alike.
  hide();
  bool avertizat = false;
  if (salveaza(ales.toStdString(), avertizat)) {
    // After a warning that a table was kept only as bytes, the save is no plain success.
    if (!avertizat) mesaje_.Mesaj("Informatie", "\rSalvare incheiata cu succes !", ButonOK, TipInformatie);
    if (deschideBackup_ &&
        mesaje_.Mesaj("Copie la Distanta", "\rDoriti sa transmiteti salvarea si pe Server?",
                      ButonDa | ButonNu, TipConfirmare) == RezultatDa) {
      // The new archive's path is handed to the backup window for upload.
      deschideBackup_(ales.toStdString());
    }
  }
  accept();
}

void TForm6::ServButClick() {
  if (!deschideBackup_) return;
  hide();
  // An empty path opens the backup window with nothing to upload.
  deschideBackup_({});
  accept();
}

void TForm6::LoadDate() {
  if (!servicii_.Foldere().BackupFile.empty()) {
    // Restoring into an opened archive would only change its throwaway working copy.
    mesaje_.Mesaj("Incarcare date",
                  "Lucrati intr-o salvare deschisa; restaurarea nu este posibila aici.\r"
                  "Porniti programul fara salvare si incercati din nou.",
                  ButonOK, TipEroare);
    return;
  }
  if (mesaje_.Mesaj("Incarcare date",
                    "Prin preluarea datelor dintr-o salvare anterioara,\rse sterg datele curente si "
                    "sunt inlocuite cu cele din salvare!\rContinuam operatiunea?",
                    ButonDa | ButonNu, TipAtentie) != RezultatDa) {
    return;
  }
  QString ales = dialoguri_.FisierDeDeschis(this, "Indicati o salvare ZAVOTA IV!", filtru());
  if (ales.isEmpty()) return;
  hide();
  Restore(ales.toStdString());
  accept();
}

bool TForm6::Restore(const fs::path& arhiva) {
  const auto& foldere = servicii_.Foldere();
  // The check is repeated here without a message, for callers other than LoadDate.
  if (!foldere.BackupFile.empty()) return false;
  RezultatRestaurare rezultat;
  try {
    contor_.Lucreaza("Desfac baza de date...", [&](const ProgresArhiva& progres) {
      rezultat = RestaureazaDate(arhiva, foldere.DataDir, foldere.ProgDir, progres);
    });
  } catch (const std::exception& e) {
    mesaje_.Mesaj("Restaurare date", "Restaurare esuata!\r" + QString::fromStdString(e.what()),
                  ButonOK, TipEroare);
    return false;
  }
  QString text = "Restaurare incheiata cu succes !\r\nVa rog sa porniti programul din nou !";
  // Each restore warning is added on its own line after the success text.
  for (const std::string& avertisment : rezultat.avertismente) text += "\r" + QString::fromStdString(avertisment);
  mesaje_.Mesaj("Informatie", text, ButonOK, TipInformatie);
  // Set only after a successful restore; Execute returns it so the program can end.
  inlocuit_ = true;
  return true;
}

}  // namespace zav::shell
