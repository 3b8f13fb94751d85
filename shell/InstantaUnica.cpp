/*
 * Keeps one running copy per user and program folder through a local socket named after both.
 * Porneste first tries to connect as a client. If that works, it sends a request line and reports
 * that this copy should end; otherwise it becomes the server. Incoming connections are handled by
 * primesteConexiune, and any that carries the request line raises AduInFata.
 */
#include "InstantaUnica.h"

#include <QCryptographicHash>
#include <QLocalSocket>

#include "RunFolders.h"

namespace zav::shell {

namespace {

constexpr int kAsteptareMs = 1000;
const QByteArray kCerere = "ADU-IN-FATA\n";

}  // namespace

InstantaUnica::InstantaUnica(QString nume, QObject* parent)
    : QObject(parent), nume_(std::move(nume)) {}

QString InstantaUnica::NumeImplicit() {
  // Hashing the folder path keeps the name short and free of path characters, and installations in
  // different folders get different names.
  QByteArray folder = QByteArray::fromStdString(os::programFolder().string());
  QString amprenta = QString::fromLatin1(
      QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(12));
  QString utilizator = QString::fromStdString(os::userName().value_or("Unknown"));
  // e.g. user user1 with a folder hash starting a1b2c3d4e5f6 gives zav4-user1-a1b2c3d4e5f6.
  return QStringLiteral("zav4-%1-%2").arg(utilizator, amprenta);
}

bool InstantaUnica::Porneste() {
  QLocalSocket primul;
  primul.connectToServer(nume_);
  // A copy that answers within a second is running; it receives the request, and this copy backs
  // off.
  if (primul.waitForConnected(kAsteptareMs)) {
    primul.write(kCerere);
    primul.waitForBytesWritten(kAsteptareMs);
    primul.disconnectFromServer();
    return false;
  }
  server_ = std::make_unique<QLocalServer>();
  // UserAccessOption restricts the socket to the current user.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(nume_)) {
    // A socket left behind by a copy that crashed: nobody answered on it, so take it over.
    QLocalServer::removeServer(nume_);
    server_->listen(nume_);
  }
  connect(server_.get(), &QLocalServer::newConnection, this, &InstantaUnica::primesteConexiune);
  return true;
}

void InstantaUnica::primesteConexiune() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      // Looks for the request without its newline anywhere in the bytes available in this read.
      if (socket->readAll().contains(kCerere.trimmed())) emit AduInFata();
    });
    // Each socket deletes itself once the other copy disconnects, so the server keeps no list of
    // them.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  }
}

}  // namespace zav::shell
