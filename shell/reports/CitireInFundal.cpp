#include "CitireInFundal.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace zav::shell {

namespace {

/// Thrown on the reading thread when the caller has stopped taking batches.
struct CitireOprita {};

/// One batch at a time between the reading thread and the caller. Vectors are exchanged, never
/// copied: three of them go round, each keeping the room of its texts.
class Predare {
 public:
  /// Reading side: waits for the batch handed before to be taken, then hands this one over.
  void Preda(std::vector<RandRaport>& lot, size_t marime) {
    std::unique_lock lock(mutex_);
    luat_.wait(lock, [this] { return !plin_ || oprit_; });
    if (oprit_) throw CitireOprita{};
    std::swap(lot, lot_);
    marime_ = marime;
    plin_ = true;
    lock.unlock();
    predat_.notify_one();
  }

  /// Reading side: no more batches; `eroare` is why, when the reading failed.
  void Termina(std::exception_ptr eroare) {
    {
      std::lock_guard lock(mutex_);
      terminat_ = true;
      eroare_ = std::move(eroare);
    }
    predat_.notify_one();
  }

  /// Calling side: waits for the next batch and takes it into `lot`; false when the reading has
  /// ended without one.
  bool Ia(std::vector<RandRaport>& lot, size_t& marime) {
    std::unique_lock lock(mutex_);
    predat_.wait(lock, [this] { return plin_ || terminat_; });
    if (!plin_) return false;
    std::swap(lot, lot_);
    marime = marime_;
    plin_ = false;
    lock.unlock();
    luat_.notify_one();
    return true;
  }

  /// Calling side: no batch is taken any more.
  void Opreste() {
    {
      std::lock_guard lock(mutex_);
      oprit_ = true;
    }
    luat_.notify_one();
  }

  std::exception_ptr Eroare() {
    std::lock_guard lock(mutex_);
    return eroare_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable predat_;
  std::condition_variable luat_;
  std::vector<RandRaport> lot_;
  size_t marime_ = 0;
  bool plin_ = false;
  bool terminat_ = false;
  bool oprit_ = false;
  std::exception_ptr eroare_;
};

/// Stops the reading and waits for its thread, however the caller leaves.
class FirCitire {
 public:
  FirCitire(Predare& predare, const std::function<void(const PredaLot&)>& citeste)
      : predare_(predare), fir_([&predare, &citeste] {
          std::exception_ptr eroare;
          try {
            citeste([&predare](std::vector<RandRaport>& lot, size_t marime) { predare.Preda(lot, marime); });
          } catch (const CitireOprita&) {
          } catch (...) {
            eroare = std::current_exception();
          }
          predare.Termina(eroare);
        }) {}
  ~FirCitire() {
    predare_.Opreste();
    fir_.join();
  }
  FirCitire(const FirCitire&) = delete;
  FirCitire& operator=(const FirCitire&) = delete;

 private:
  Predare& predare_;
  std::thread fir_;
};

}  // namespace

void CitesteInFundal(const std::function<void(const PredaLot&)>& citeste,
                     const std::function<void(std::span<const RandRaport>)>& primeste) {
  Predare predare;
  FirCitire fir(predare, citeste);
  std::vector<RandRaport> lot;
  size_t marime = 0;
  while (predare.Ia(lot, marime)) primeste(std::span<const RandRaport>(lot).first(marime));
  if (std::exception_ptr eroare = predare.Eroare()) std::rethrow_exception(eroare);
}

}  // namespace zav::shell
