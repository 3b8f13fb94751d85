#pragma once
// The act editor: the one dialog in which every act of every dossier is entered or corrected. A
// header (title, number, date), the pages of the act and a bar with "&Memoreaza", "Pagina
// urmatoare >>" and "&Renunt". Its controls are made from the control table (ControaleAct); the
// rules are EditorAct's, and the dialog only copies values between its widgets and EditorAct's
// state, forwards its events and shows the outcome.
//
// The dossier list calls it as: PregatesteActNou (or PregatesteModificare) with its positioned
// query, closes its own queries, Executa with the caption, then IdActSalvat when it returned true.

#include <QDialog>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "EditorAct.h"
#include "Query.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace zav::registry {

class IBalonProblema;
class IMesaje;
class ServiciiProgram;

class TAddAct : public QDialog {
  Q_OBJECT
 public:
  TAddAct(ServiciiProgram& servicii, IMesaje& mesaje, IBalonProblema& balon,
          QWidget* parent = nullptr);

  /// Prepares a new act of the dossier on the query's current row (the dossier list's query
  /// over Dosare.dbf, open and positioned), read again as it is stored now. Failures pass to the
  /// caller (a dossier deleted meanwhile among them); the editor is then not to be shown.
  void PregatesteActNou(const db::Query& dosar);
  /// Loads the act on the query's current row (the dossier list's query over Acte.dbf) for
  /// editing. Throws EroareRegistru for an act that cannot be edited or whose dossier is gone.
  void PregatesteModificare(const db::Query& act);
  /// Shows the editor modally with the caption; true when an act was saved.
  bool Executa(const QString& titlu);
  /// The id of the act the last save wrote; 0 until the editor saves one after its preparation.
  double IdActSalvat() const { return editor_.Stare().IdActSalvat; }

  EditorAct& Editor() { return editor_; }
  /// The widget of a control of the table, by its name.
  QWidget* Control(std::string_view nume) const;
  /// The page of the table, by its name.
  QWidget* Pagina(std::string_view nume) const;

  /// Chooses a text among the earlier ones: regime name ("" for a cadastral description); the
  /// text and its regulation on success. By default the chooser TAlegeRegim.
  using AlegatorText =
      std::function<bool(std::string_view regim, std::string& text, std::string& actReg)>;
  void SeteazaAlegatorText(AlegatorText alegator) { alegator_ = std::move(alegator); }

  QLabel* NumeAct;
  QTabWidget* PageControl1;
  QPushButton* SaveBut;
  QPushButton* Button1;
  QPushButton* CloseBut;

 public slots:
  /// "&Memoreaza": checks, asks about the act's document, saves and closes.
  void MBut1Click();
  /// "Pagina urmatoare >>".
  void PaginaUrmatoare();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void construieste();
  QWidget* construiestePagina(const DescrierePagina& pagina);
  void conecteazaControl(const DescriereControl& d, QWidget* w);

  /// Widgets to state, and state to widgets (the latter with the widgets' signals held back;
  /// `pregatire` after a preparation, when every control shows the state anew).
  void citesteControalele();
  void arataStarea(bool pregatire = false);
  /// The first date of the table whose text names no date, shown at its control; false when
  /// every date names one.
  bool arataDataGresita();
  /// Runs an event of the operator: widgets to state, the rule, state to widgets. A failure is
  /// shown in the message box.
  void laEveniment(const std::function<void()>& regula);

  void ArataProblemaPagina(const std::string& mesaj, std::string_view pagina,
                           std::string_view control);
  void AlegeTextRegim(int tag);
  void AlegeDescriereOp();
  bool alegeCuTAlegeRegim(std::string_view regim, std::string& text, std::string& actReg);

  ServiciiProgram& servicii_;
  IMesaje& mesaje_;
  IBalonProblema& balon_;
  EditorAct editor_;
  AlegatorText alegator_;
  std::vector<QWidget*> controale_;  // parallel to ControaleAct()
  std::vector<QLabel*> etichete_;    // parallel; nullptr where a control has no label
  std::map<std::string, QWidget*, std::less<>> pagini_;
  std::map<std::string, QScrollArea*, std::less<>> derulari_;
  bool arata_ = false;  // state is being shown: the widgets' changes are not the operator's
};

}  // namespace zav::registry
