/*
 * Downloads one HTTP GET body into a file written atomically, waiting in a local QEventLoop. Bytes
 * are written as readyRead reports them. The file is confirmed only if the transfer ended without
 * error, with a 2xx status, the announced length, within the size limit and within the overall
 * deadline. An OprireHttp can end the wait: HttpGetToFile binds it to an abort while it runs and
 * unbinds it on every return.
 */
#include "DescarcareHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>
#include <optional>

#include "EroareArhiva.h"
#include "FisierScrisAtomic.h"

namespace zav::shell {

namespace {

QNetworkRequest cerere(const QString& url, const OptiuniHttp& optiuni) {
  QNetworkRequest cerere{QUrl(url)};
  cerere.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Sugestii"));
  // Always from the server: the address file and the answers must not come from a cache.
  cerere.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // Qt's transfer timeout aborts when no bytes arrive for this long; the QTimer below is the
  // deadline for the whole download.
  cerere.setTransferTimeout(optiuni.asteptareMs);
  return cerere;
}

bool raspunsIntreg(QNetworkReply& raspuns, std::int64_t primiti) {
  if (raspuns.error() != QNetworkReply::NoError) return false;
  const int stare = raspuns.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (stare < 200 || stare > 299) return false;
  const QVariant lungime = raspuns.header(QNetworkRequest::ContentLengthHeader);
  // Without a Content-Length the count is not checked; with one, a body of any other size is
  // refused.
  return !lungime.isValid() || lungime.toLongLong() == primiti;
}

/// Unties a download from its OprireHttp when the download ends, whichever way.
struct DezlegareOprire {
  OprireHttp* oprire;
  ~DezlegareOprire() {
    if (oprire != nullptr) oprire->Leaga(nullptr);
  }
};

}  // namespace

void OprireHttp::Opreste() {
  oprita_ = true;
  if (intrerupe_) intrerupe_();
}

int HttpGetToFile(const QString& url, const std::filesystem::path& fisier, const OptiuniHttp& optiuni,
                  OprireHttp* oprire) {
  if (oprire != nullptr && oprire->Oprita()) return HttpFaraRaspuns;
  std::optional<FisierScrisAtomic> iesire;
  try {
    // The output file is opened first, so a file that cannot be created gives 1 even when the URL
    // is not valid.
    iesire.emplace(fisier, false);
  } catch (const EroareArhiva&) {
    return HttpFaraFisier;
  }
  QUrl adresa(url);
  if (!adresa.isValid() || adresa.scheme().isEmpty() || adresa.host().isEmpty()) return HttpFaraRaspuns;

  QNetworkAccessManager retea;
  std::unique_ptr<QNetworkReply> raspuns(retea.get(cerere(url, optiuni)));
  std::int64_t primiti = 0;
  bool scriereEsuata = false;
  auto primeste = [&] {
    if (!raspuns->isOpen()) return;
    const QByteArray bloc = raspuns->readAll();
    // Once the limit is passed nothing more is counted or written; the abort below also emits
    // finished, which ends the loop.
    if (bloc.isEmpty() || scriereEsuata || primiti > optiuni.marimeMaxima) return;
    primiti += bloc.size();
    if (primiti > optiuni.marimeMaxima) {
      raspuns->abort();
      return;
    }
    try {
      iesire->Scrie(std::string_view(bloc.constData(), static_cast<std::size_t>(bloc.size())));
    } catch (const EroareArhiva&) {
      scriereEsuata = true;
      raspuns->abort();
    }
  };
  // A server that sends a byte now and then never trips the wait for the next bytes; the
  // deadline bounds the whole download.
  bool termenDepasit = false;
  QTimer termen;
  termen.setSingleShot(true);
  QObject::connect(&termen, &QTimer::timeout, [&] {
    termenDepasit = true;
    raspuns->abort();
  });
  bool oprita = false;
  // Declared after the reply and the flags its interrupt captures, so it is destroyed first and
  // the stored interrupt never outlives them.
  DezlegareOprire dezlegare{oprire};
  if (oprire != nullptr) {
    oprire->Leaga([&] {
      oprita = true;
      raspuns->abort();
    });
  }
  QEventLoop bucla;
  QObject::connect(raspuns.get(), &QNetworkReply::readyRead, &bucla, primeste);
  QObject::connect(raspuns.get(), &QNetworkReply::finished, &bucla, &QEventLoop::quit);
  // A reply that has already finished needs no loop; its bytes are read just below.
  if (!raspuns->isFinished()) {
    termen.start(optiuni.termenMs);
    bucla.exec();
    termen.stop();
  }
  primeste();

  // A failed write counts as a file error (1), even when the transfer also failed.
  if (scriereEsuata) return HttpFaraFisier;
  if (oprita || termenDepasit || primiti > optiuni.marimeMaxima || !raspunsIntreg(*raspuns, primiti)) {
    return HttpFaraRaspuns;
  }
  try {
    iesire->Confirma();
  } catch (const EroareArhiva&) {
    return HttpFaraFisier;
  }
  return HttpDescarcat;
}

}  // namespace zav::shell
