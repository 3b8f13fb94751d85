/*
 * Runs the work on a std::thread while the calling thread spins a QEventLoop that keeps user input
 * waiting. The worker stores only its latest progress in one atomic word, a 40 ms timer hands that
 * to the caller's callback, and the worker queues the loop's quit when it ends.
 */
#include "LucruInFundal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <exception>
#include <thread>

namespace zav::shell {

namespace {

/// Position and maximum packed in one word, so the GUI thread never reads half an update.
std::uint64_t impacheteaza(int pozitie, int maxim) {
  // The maximum goes in the high 32 bits and the position in the low 32; the uint32 casts stop a
  // negative value from spreading into the other half.
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(maxim)) << 32) |
         static_cast<std::uint32_t>(pozitie);
}

}  // namespace

void RuleazaInFundal(const std::function<void(const ProgresArhiva&)>& lucru,
                     const ProgresArhiva& progres) {
  if (!QCoreApplication::instance()) {
    lucru(progres);
    return;
  }
  constexpr std::uint64_t kNimic = ~std::uint64_t{0};
  std::atomic<std::uint64_t> ultimul{kNimic};
  std::exception_ptr eroare;
  QEventLoop bucla;
  auto aplica = [&] {
    const std::uint64_t valoare = ultimul.exchange(kNimic);
    if (valoare == kNimic || !progres) return;
    progres(static_cast<int>(valoare & 0xFFFFFFFFu), static_cast<int>(valoare >> 32));
  };
  QTimer ceas;
  ceas.setInterval(40);
  QObject::connect(&ceas, &QTimer::timeout, &bucla, aplica);
  std::thread lucrator([&] {
    try {
      lucru([&](int pozitie, int maxim) { ultimul = impacheteaza(pozitie, maxim); });
    } catch (...) {
      eroare = std::current_exception();
    }
    QMetaObject::invokeMethod(&bucla, [&bucla] { bucla.quit(); }, Qt::QueuedConnection);
  });
  ceas.start();
  bucla.exec(QEventLoop::ExcludeUserInputEvents);
  // Joined before returning, because the worker holds references to this function's locals.
  lucrator.join();
  ceas.stop();
  // Delivers the last report that the timer had not yet taken.
  aplica();
  if (eroare) std::rethrow_exception(eroare);
}

}  // namespace zav::shell
