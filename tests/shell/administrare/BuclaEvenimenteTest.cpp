// The handlers of "Administrare program" run in the form's own event loop, as a clerk clicks
// them, each with a text its settings cannot hold: every one returns and the form goes on to the
// next click. And the program's last guard: a failure that a handler lets through is shown and
// the event loop goes on.
#include <QDialog>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>

#include "AdministrareTestSupport.h"
#include "EroareRegistru.h"

namespace {

namespace fs = std::filesystem;
using namespace zav::registry;
using zav::test::Intrare;
using zav::test::Scrie;

/// Runs the steps one at a time while `fereastra` is the window in front, each from the event
/// loop; a step left undone after `limitaMs` closes the window.
class PasiInBucla {
 public:
  PasiInBucla(QDialog& fereastra, std::deque<std::function<void()>> pasi, int limitaMs)
      : fereastra_(fereastra), pasi_(std::move(pasi)) {
    QObject::connect(&ceas_, &QTimer::timeout, [this] { urmatorul(); });
    ceas_.start(10);
    limita_.setSingleShot(true);
    QObject::connect(&limita_, &QTimer::timeout, [this] {
      oprit = true;
      fereastra_.reject();
    });
    limita_.start(limitaMs);
  }
  int facuti = 0;
  bool oprit = false;

 private:
  void urmatorul() {
    if (pasi_.empty() || QApplication::activeModalWidget() != &fereastra_) return;
    auto pas = std::move(pasi_.front());
    pasi_.pop_front();
    ++facuti;
    pas();
  }
  QDialog& fereastra_;
  std::deque<std::function<void()>> pasi_;
  QTimer ceas_;
  QTimer limita_;
};

class BuclaEvenimente : public zav::test::AdministrareTest {};

TEST_F(BuclaEvenimente, EveryButtonWithATextTheSettingsCannotHoldReturnsAndTheFormGoesOn) {
  SetariInitiale();
  const zav::test::FisiereSetari inainte = Fisiere();
  const fs::path folder = env.dir() / "Salvari Ω";
  fs::create_directories(folder);
  dialoguri.folder = QString::fromStdString(folder.string());
  PasiInBucla pasi(form4,
                   {[&] {
                      Scrie(form4.Adresa, "Str. Ω\nnr. 1", Intrare::Lipit);
                      QTest::mouseClick(form4.SaveBut, Qt::LeftButton);
                    },
                    [&] {
                      Scrie(form4.Edit1, "parolă\n😀", Intrare::Lipit);
                      Scrie(form4.Edit2, "parolă\n😀", Intrare::Lipit);
                      QTest::mouseClick(form4.MemoPassB, Qt::LeftButton);
                    },
                    [&] { QTest::mouseClick(form4.ModiCaleB, Qt::LeftButton); },
                    [&] { QTest::mouseClick(form4.ModiSaveB, Qt::LeftButton); },
                    [&] { QTest::mouseClick(form4.CloseBut, Qt::LeftButton); }},
                   10000);
  EXPECT_FALSE(form4.Execute());
  EXPECT_FALSE(pasi.oprit) << "the form stopped answering after " << pasi.facuti << " clicks";
  EXPECT_EQ(pasi.facuti, 5);
  ASSERT_EQ(baloane.probleme.size(), 1u);
  EXPECT_EQ(baloane.probleme[0].control, form4.Adresa);
  ASSERT_EQ(mesaje.apeluri.size(), 3u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Eroare la completare");
  EXPECT_EQ(mesaje.apeluri[1].titlu, "Conectare server");
  EXPECT_EQ(mesaje.apeluri[2].titlu, "Stabilire cale salvari");
  EXPECT_EQ(Fisiere(), inainte);
  EXPECT_EQ(inchideriProgram, 0);
}

// What a handler lets through reaches the program's last guard, which shows it and lets the
// window go on: its next click is handled, and it closes as the clerk asks.
TEST(GardaAplicatiei, AFailureAHandlerLetsThroughIsShownAndTheWindowGoesOn) {
  QStringList aratate;
  zav::widgets::setErrorReporter([&](QWidget*, const QString& text) { aratate << text; });
  QDialog fereastra;
  auto* eroare = new QPushButton("Eroare", &fereastra);
  auto* necunoscut = new QPushButton("Necunoscut", &fereastra);
  necunoscut->move(0, 40);
  QObject::connect(eroare, &QPushButton::clicked,
                   [] { throw EroareRegistru("Campul \"Adresa\" nu a putut fi salvat."); });
  QObject::connect(necunoscut, &QPushButton::clicked, [] { throw 7; });
  PasiInBucla pasi(fereastra,
                   {[&] { QTest::mouseClick(eroare, Qt::LeftButton); },
                    [&] { QTest::mouseClick(necunoscut, Qt::LeftButton); },
                    [&] { QTest::mouseClick(eroare, Qt::LeftButton); },
                    [&] { fereastra.accept(); }},
                   10000);
  EXPECT_EQ(fereastra.exec(), QDialog::Accepted);
  zav::widgets::setErrorReporter({});
  EXPECT_FALSE(pasi.oprit) << "the window stopped answering after " << pasi.facuti << " steps";
  EXPECT_EQ(aratate, (QStringList{"Campul \"Adresa\" nu a putut fi salvat.", "Eroare necunoscuta.",
                                  "Campul \"Adresa\" nu a putut fi salvat."}));
}

}  // namespace
