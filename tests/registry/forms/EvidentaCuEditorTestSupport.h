#pragma once
// The dossier list with the real act editor, printing and dossier dialog behind its buttons, on a
// data folder of the act editor's tests; the message box, balloon, file chooser and launcher
// record what they are asked.

#include <memory>

#include "ActeEvidenta.h"
#include "EditorActTestSupport.h"
#include "EvidentaTestSupport.h"
#include "TAddAct.h"

namespace zav::registry::test {

class EvidentaCuEditorTest : public EditorActTest {
 protected:
  void SetUp() override {
    EditorActTest::SetUp();
    addAct = std::make_unique<TAddAct>(s.servicii, mesaje, baloane);
    acte = std::make_unique<ActeEvidenta>(*addAct, launcher);
    addDosar = std::make_unique<TAddDosar>(s.servicii, mesaje, baloane);
    evidenta = std::make_unique<TEvidenta>(
        DependenteTEvidenta{s.servicii, mesaje, *addDosar, *acte, alegere, launcher});
  }

  MesajeInregistrate mesaje;
  ProblemeInregistrate baloane;
  AlegereInregistrata alegere;
  LauncherInregistrat launcher;
  std::unique_ptr<TAddAct> addAct;
  std::unique_ptr<ActeEvidenta> acte;
  std::unique_ptr<TAddDosar> addDosar;
  std::unique_ptr<TEvidenta> evidenta;
};

}  // namespace zav::registry::test
