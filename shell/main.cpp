#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("ZAVOTA IV " ZAV4_VERSION);
  window.setCentralWidget(new QLabel("Registrul de urbanism", &window));
  window.resize(640, 400);
  window.show();
  return app.exec();
}
