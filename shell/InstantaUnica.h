#pragma once
// One running copy of the program per user and program folder: the first copy listens on a
// local socket; a later copy asks it to come to the front and ends.

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <memory>

namespace zav::shell {

class InstantaUnica : public QObject {
  Q_OBJECT
 public:
  /// `nume` identifies the program's copies (see NumeImplicit).
  explicit InstantaUnica(QString nume, QObject* parent = nullptr);

  /// The name for this user and program folder.
  static QString NumeImplicit();

  /// True when this is the first copy: it now listens. False when another copy answered: it
  /// was asked to come to the front, and this copy should end.
  bool Porneste();

 signals:
  /// A later copy asked this one to come to the front.
  void AduInFata();

 private:
  void primesteConexiune();

  QString nume_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace zav::shell
