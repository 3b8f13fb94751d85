#pragma once
// "Alege text anterior": lets the act editor's operator reuse a regime text or a cadastral
// description written for an earlier act. It lists the stored texts newest first, filters them by
// a word, previews the whole text and returns the chosen one. Made for one choice and freed after.

#include <QDialog>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "IstoricTexte.h"
#include "ZvTextEdit.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zav::registry {

class IMesaje;
class ServiciiProgram;

class TAlegeRegim : public QDialog {
  Q_OBJECT
 public:
  TAlegeRegim(ServiciiProgram& servicii, IMesaje& mesaje, QWidget* parent = nullptr);

  /// Offers the stored texts of the regime (JURIDIC, ECONOM, TEHNIC, RETELE). True when the
  /// operator chose one: `text` is the whole text, `actReg` the regulation that goes with it
  /// (empty for JURIDIC and RETELE). False, with both untouched, otherwise.
  bool AlegeRegim(const std::filesystem::path& dataDir, std::string_view regim,
                  std::string& actReg, std::string& text);
  /// Offers the cadastral descriptions of earlier acts.
  bool AlegeDescriere(const std::filesystem::path& dataDir, std::string& text);

  QLabel* Titlu;
  QLabel* Indicatie;
  QLineEdit* CautaE;
  QTableWidget* IstoricGrid;
  QLabel* EtichetaText;
  widgets::ZvTextEdit* TextRegim;
  QPushButton* AlegeB;
  QPushButton* RenuntB;

  /// The text of the selected row; whether a row is selected.
  const std::string& TextAles() const { return textAles_; }
  bool Ales() const { return ales_; }

 public slots:
  void CautaEChange();
  void IstoricGridSelectCell(int rand);
  void IstoricGridDblClick();
  void AlegeBClick();

 protected:
  /// Shows the window modally; tests drive it through the event loop.
  virtual int arataModal() { return exec(); }

 private:
  void pregateste(const std::filesystem::path& dataDir);
  void golesteSelectia();
  void arataRandulCurent();
  /// The entry whose key stands in the row's first cell; -1 for none.
  int intrareaRandului(int rand) const;
  bool alege();

  ServiciiProgram& servicii_;
  IMesaje& mesaje_;
  std::filesystem::path dataDir_;
  std::vector<TextAnterior> texte_;
  std::string textAles_;
  bool ales_ = false;
};

}  // namespace zav::registry
