#pragma once
// The windows that hold multi-line texts: the suggestion form, the regime text chooser, the act
// editor and the grid's editor of long texts, each built as the program builds it.

#include <QPlainTextEdit>
#include <QTextEdit>
#include <functional>
#include <string>
#include <vector>

#include "ControaleEditorAct.h"
#include "FoldereRulare.h"
#include "MesajeInregistrate.h"
#include "ServiciiProgram.h"
#include "TAddAct.h"
#include "TAlegeRegim.h"
#include "TContor.h"
#include "TSugestii.h"
#include "TestEnv.h"
#include "ValidationBalloon.h"
#include "ZvBlobEditor.h"
#include "ZvTextEdit.h"

namespace zav::test {

struct FereastraCuText {
  std::string nume;
  QWidget* fereastra;
  QPlainTextEdit* text;  // the text a clerk types or pastes into
};

class FerestreCuText {
 public:
  FerestreCuText() {
    sugestii.produs->setPlainText(QStringLiteral("Sugestia"));
    blob.memo()->setPlainText(QStringLiteral("Text lung"));
    regim.TextRegim->setPlainText(QStringLiteral("Regim memorat"));
  }

  std::vector<FereastraCuText> Toate() {
    return {{"Sugestia dvs.", &sugestii, sugestii.produs},
            {"Alege text", &regim, regim.TextRegim},
            {"editorul de acte", &editor, editor.findChild<registry::MemoText*>()},
            {"editorul de texte lungi al grilei", &blob, blob.memo()}};
  }

 private:
  static registry::FoldereRulare foldere() {
    registry::FoldereRulare f = registry::FoldereRulare::initiale();
    f.TempDir = f.ProgDir / "Temp";
    for (const auto& folder : {f.DataDir, f.TempDir, f.WinDir}) std::filesystem::create_directories(folder);
    return f;
  }

  IsolatedEnv env_;
  registry::ServiciiProgram servicii_{foldere()};
  registry::MesajeInregistrate mesaje_;
  registry::ProblemeInregistrate baloane_;
  shell::TContor contor_;

 public:
  shell::TSugestii sugestii{servicii_, mesaje_, baloane_,
                            [] { return shell::LocalitateAutoritate{"PASCANI", "IASI"}; }, contor_};
  registry::TAlegeRegim regim{servicii_, mesaje_};
  registry::TAddAct editor{servicii_, mesaje_, baloane_};
  widgets::ZvBlobEditor blob;
};

}  // namespace zav::test
