#pragma once
// The act editor's dialog on a prepared data folder, shown modally while a test acts on it.

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "ActeCompleteTestSupport.h"
#include "ControaleEditorAct.h"
#include "MesajeInregistrate.h"
#include "TAddAct.h"
#include "ValidationBalloon.h"

namespace zav::registry::test {

class TAddActTest : public ActeCompleteTest {
 protected:
  void SetUp() override {
    ActeCompleteTest::SetUp();
    form = std::make_unique<TAddAct>(s.servicii, mesaje, balon);
  }

  template <typename T = QWidget>
  T* w(const char* nume) {
    return qobject_cast<T*>(form->Control(nume));
  }

  /// Runs the editor modally while `fapte` acts on it; closes it if it is still open.
  bool executa(const std::function<void()>& fapte, const QString& titlu = QStringLiteral("Test")) {
    QTimer::singleShot(0, form.get(), [this, fapte] {
      form->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
      fapte();
      if (form->isVisible()) form->reject();
    });
    return form->Executa(titlu);
  }

  /// A new act of an information dossier whose fields pass every check.
  void actNouValid() {
    double dos = dosarCuSolicitant("Informare");
    form->PregatesteActNou(randDosar(dos));
    qobject_cast<QLineEdit*>(form->Control("SupImob"))->setText("250");
  }

  /// A new notification (F_NOT_01) whose fields pass every check. It takes a number of its own:
  /// the one proposed may be taken by acts saved whole.
  void notificareNoua() {
    double dos = dosarCuSolicitant("Lucrari prin notificare");
    form->PregatesteActNou(randDosar(dos));
    w<QLineEdit>("NrAct")->setText(QStringLiteral("N%1").arg(++notificari_));
    w<QLineEdit>("SupImob")->setText("250");
    qobject_cast<ListaBifata*>(form->Control("NotCat"))->Intrare(0)->setChecked(true);
    static_cast<MemoText*>(form->Control("LucrariNot"))->SeteazaTextAct("Imprejmuire");
    for (const char* camp : {"DenProiectNot", "NrProiectNot", "ProiectantNot"}) {
      w<QLineEdit>(camp)->setText("P 7");
    }
  }

  /// A document for the act, in the data folder, stored with it.
  void fisierDocument(double id) {
    const auto cale = date() / "Act_1_F_CU_01.docx";
    std::ofstream(cale) << "docx";
    zav::registry::test::executa(date(), "UPDATE \"Acte.dbf\" SET DOCX1=:D WHERE IDACT=:ID",
                                 {{"D", cale.string()}, {"ID", id}});
  }

  QString paginaCurenta() { return form->PageControl1->currentWidget()->objectName(); }

  MesajeInregistrate mesaje;
  ProblemeInregistrate balon;
  std::unique_ptr<TAddAct> form;

 private:
  int notificari_ = 0;
};

}  // namespace zav::registry::test
