#include "CitireInFundal.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace zav::shell {

namespace {

/// Thrown on the reading thread when the caller has stopped taking batches.
struct CitireOprita {};

/// The batches between the reading thread and the caller, in order, a few at most. Vectors are
/// exchanged, never copied: the caller gives back each one it has written, and the reading
/// fills it again, keeping the room of its texts.
class Predare {
 public:
  /// Reading side: waits for room, then hands the batch over; `lot` comes back as a batch
  /// the caller gave back, or an empty one.
  void Preda(LotRanduri& lot, size_t marime) {
    std::unique_lock lock(mutex_);
    loc_.wait(lock, [this] { return coada_.size() < kLoturiInAvans || oprit_; });
    if (oprit_) throw CitireOprita{};
    coada_.push_back({std::move(lot), marime});
    lot = LotRanduri();
    if (!inapoiate_.empty()) {
      lot = std::move(inapoiate_.back());
      inapoiate_.pop_back();
    }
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

  /// Calling side: gives back the batch written before (in `lot`), waits for the next one and
  /// takes it into `lot`; false when the reading has ended without one.
  bool Ia(LotRanduri& lot, size_t& marime) {
    std::unique_lock lock(mutex_);
    if (lot.randuri.capacity() > 0) inapoiate_.push_back(std::move(lot));
    predat_.wait(lock, [this] { return !coada_.empty() || terminat_; });
    if (coada_.empty()) return false;
    lot = std::move(coada_.front().lot);
    marime = coada_.front().marime;
    coada_.pop_front();
    lock.unlock();
    loc_.notify_one();
    return true;
  }

  /// Calling side: no batch is taken any more.
  void Opreste() {
    {
      std::lock_guard lock(mutex_);
      oprit_ = true;
    }
    loc_.notify_one();
  }

  std::exception_ptr Eroare() {
    std::lock_guard lock(mutex_);
    return eroare_;
  }

 private:
  struct Lot {
    LotRanduri lot;
    size_t marime;
  };

  std::mutex mutex_;
  std::condition_variable predat_;
  std::condition_variable loc_;
  std::deque<Lot> coada_;
  std::vector<LotRanduri> inapoiate_;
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
            citeste([&predare](LotRanduri& lot, size_t marime) { predare.Preda(lot, marime); });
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

void CitesteInFundal(const std::function<void(const PredaLot&)>& citeste, const PrimesteLot& primeste) {
  Predare predare;
  FirCitire fir(predare, citeste);
  LotRanduri lot;
  size_t marime = 0;
  while (predare.Ia(lot, marime))
    primeste(std::span<const RandRaport>(lot.randuri).first(marime),
             std::span<const int>(lot.inaltimi).first(std::min(marime, lot.inaltimi.size())));
  if (std::exception_ptr eroare = predare.Eroare()) std::rethrow_exception(eroare);
}

}  // namespace zav::shell
