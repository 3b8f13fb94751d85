// The commands of the dossier list's buttons: dossiers added, edited and deleted through the
// dossier dialog and the registry's services, attached files, and acts through the act editor,
// the act store and printing.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include "ApoiOricum.h"
#include "DepozitActe.h"
#include "EvidentaDosare.h"
#include "IActeEvidenta.h"
#include "IMesaje.h"
#include "Query.h"
#include "SalvareDosar.h"
#include "ServiciiProgram.h"
#include "StergereDosar.h"
#include "TAddDosar.h"
#include "TEvidenta.h"
#include "TFisiereDosar.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }
// Drops the fraction so an id prints as a whole number, for example 42.0 as "42".
QString textId(double id) { return QString::number(static_cast<long long>(id)); }

/// The wait cursor for the life of the object.
struct CursorAsteptare {
  CursorAsteptare() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  // The cursor is restored in the destructor, so a command that throws while the wait cursor is
  // shown still gets the normal cursor back; copying is deleted so one object restores only once.
  ~CursorAsteptare() { QApplication::restoreOverrideCursor(); }
  CursorAsteptare(const CursorAsteptare&) = delete;
  CursorAsteptare& operator=(const CursorAsteptare&) = delete;
};

}  // namespace

// Runs as the dossier dialog's save callback. It reads the dialog's data, adds or changes the
// dossier inside cuListeleInchise, then moves the dossier list to the saved row by IDDOS.
void TEvidenta::SalveazaDosar(double IdDos, bool Nou) {
  const DateDosar dosar = d_.addDosar.Date();
  double id = IdDos;
  cuListeleInchise(
      [&] {
        if (Nou) {
          // A new dossier gets the id AdaugaDosar returns, and the locate below uses that id, not
          // the 0 the callback passed.
          id = AdaugaDosar(d_.servicii, dataDir_, dosar);
        } else {
          // The dossier as it was loaded is passed along with the edited data.
          ModificaDosar(d_.servicii, dataDir_, id, dosar, d_.addDosar.DosarLaIncarcare());
        }
      },
      0);
  Ds_->locate("IDDOS", db::Value(id));
}

// The dialog saves while it is open, so a save that fails keeps what the operator typed; it
// shows the failure itself.
void TEvidenta::AddDosarBClick() {
  // Adding needs only the dossier dataset, not a current dossier.
  if (!Ds_) return;
  protejat("Eroare", {}, [&] {
    // The dialog is shared through d_, so it is emptied before each use to drop what the previous
    // use left in it.
    d_.addDosar.Goleste();
    d_.addDosar.Executa({}, [this] { SalveazaDosar(0, true); });
  });
}

void TEvidenta::EditDosarBClick() {
  if (!areDosar()) return;
  // The id is read before the dialog opens and captured by value. The callback therefore saves
  // that dossier even if the list's current row moves meanwhile.
  const double id = idDosCurent();
  protejat("Eroare", {}, [&] {
    d_.addDosar.Goleste();
    d_.addDosar.Executa(textId(id), [this, id] { SalveazaDosar(id, false); });
  });
}

void TEvidenta::DelDosarBClick() {
  if (!areDosar()) return;
  const double id = idDosCurent();
  const QString intrebare = "Stergeti dosarul nr. " + textId(id) + " - " + textDs("NUMESOL") +
                            "?\r\nSe sterg toate actele, textele, fisierele atasate si documentele "
                            "DOCX ale dosarului.";
  // Any answer but Da leaves the dossier untouched, closing the box included.
  if (d_.mesaje.Mesaj("Confirmare", intrebare, ButonDa | ButonNu, TipConfirmare) != RezultatDa) {
    return;
  }
  // Declared outside protejat so a warning returned by StergeDosar can be shown after the delete.
  // It stays empty when StergeDosar throws.
  std::string avertisment;
  protejat("Eroare", "Dosarul nu a putut fi sters.\r\n", [&] {
    cuListeleInchise([&] { avertisment = StergeDosar(d_.servicii, dataDir_, id); }, 0);
  });
  if (!avertisment.empty()) d_.mesaje.Mesaj("Atentie", q(avertisment), ButonOK, TipAtentie);
}

void TEvidenta::FisAtasBClick() {
  if (!areDosar()) return;
  protejat("Eroare", {}, [&] {
    // The files dialog is built anew for each click, and its destructor closes the connection it
    // opened.
    TFisiereDosar fisiere(d_.servicii, d_.mesaje, d_.alegereFisiere, d_.launcher, this);
    fisiere.Executa(dataDir_, textDs("NUMESOL"), idDosCurent());
  });
}

void TEvidenta::AddActBClick() {
  if (!areDosar()) return;
  const std::string tipDos = textDs("TIPDOS").toStdString();
  // A refusal carries its message and message type. When there is one, no act editor opens.
  if (auto refuz = RefuzaActNou(tipDos, textDs("ETAPA").toStdString())) {
    d_.mesaje.Mesaj("Atentie", q(refuz->mesaj), ButonOK, refuz->tip);
    return;
  }
  protejat("Eroare", {}, [&] {
    const double idDos = idDosCurent();
    d_.acte.PregatesteActNou(*Ds_);
    bool salvat = false;
    double idAct = 0;
    cuListeleInchise(
        [&] {
          salvat = d_.acte.Executa("Adaugare act - " + q(std::string(Taie(tipDos))));
          // The new act's id is read only after a save, inside the same step, and is used below to
          // select the act.
          if (salvat) idAct = d_.acte.IdActSalvat();
        },
        idDos);
    // The locate runs only for a saved act and only while the acts list is open.
    if (salvat && Ac_->isOpen()) Ac_->locate("IDACT", db::Value(idAct));
  });
}

void TEvidenta::EditActBClick() {
  if (!areAct()) return;
  protejat("Eroare la modificarea actului", {}, [&] {
    const double idDos = idDosCurent();
    // The act's id is read before the edit so the same act can be selected again afterwards.
    const double idAct = Ac_->fieldByName("IDACT").asFloat();
    d_.acte.PregatesteModificare(*Ac_);
    cuListeleInchise([&] { d_.acte.Executa("Modificare act"); }, idDos);
    if (Ac_->isOpen()) Ac_->locate("IDACT", db::Value(idAct));
  });
}

void TEvidenta::DelActBClick() {
  if (!areAct()) return;
  const QString intrebare = "Stergeti ultimul act, nr. " + textAc("NRACT") + " din " +
                            textAc("DATAACT") +
                            "?\r\nDosarul revine la starea anterioara. Se sterg si textele si "
                            "documentul DOCX asociat actului.";
  if (d_.mesaje.Mesaj("Stergere act", intrebare, ButonDa | ButonNu, TipConfirmare) != RezultatDa) {
    return;
  }
  std::string avertisment;
  protejat("Eroare la stergerea actului", {}, [&] {
    const double idDos = idDosCurent();
    const double idAct = Ac_->fieldByName("IDACT").asFloat();
    // gasit comes from cuListeleInchise. When it is true and acts remain, the list moves to the
    // last act.
    const bool gasit = cuListeleInchise(
        [&] { avertisment = StergeAct(d_.servicii, dataDir_, idAct, idDos); }, idDos);
    if (gasit && areAct()) Ac_->last();
  });
  if (!avertisment.empty()) d_.mesaje.Mesaj("Atentie", q(avertisment), ButonOK, TipAtentie);
}

void TEvidenta::ListActBClick() {
  if (!areAct()) return;
  protejat("Eroare la listarea actului", {}, [&] {
    const double idAct = Ac_->fieldByName("IDACT").asFloat();
    // Declared before disableControls, so the cursor is restored last, after the controls are
    // enabled again.
    CursorAsteptare asteptare;
    Ac_->disableControls();
    // The first step prints the act. The second re-enables the controls through ActiveazaLaFinal's
    // destructor even if IncarcaActe throws, reloads the acts and selects the printed act again by
    // IDACT.
    ApoiOricum([&] { d_.acte.ListeazaAct(d_.servicii, dataDir_, *Ac_); },
               [&] {
                 struct ActiveazaLaFinal {
                   db::Query& ac;
                   ~ActiveazaLaFinal() { ac.enableControls(); }
                 } activeaza{*Ac_};
                 IncarcaActe();
                 if (Ac_->isOpen()) Ac_->locate("IDACT", db::Value(idAct));
               });
  });
}

}  // namespace zav::registry
