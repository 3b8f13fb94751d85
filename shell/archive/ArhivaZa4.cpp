/*
 * Packs a folder's files into an archive and unpacks it again. The archive holds a little-endian
 * int32 file count, then for each file an int32 name length, the name in CP1250, an int32 original
 * size and one zlib stream. ImpacheteazaFisiere writes through one FisierScrisAtomic, confirmed
 * after the last entry. DespacheteazaArhiva reads with CititorArhiva, checks every declared count,
 * length and size against the bytes still unread, and writes each file through its own
 * FisierScrisAtomic. Progress goes through raporteaza at 100 steps per entry.
 */
#include "ArhivaZa4.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <system_error>

#include "Cp1250.h"
#include "EroareArhiva.h"
#include "FisierScrisAtomic.h"
#include "SystemReason.h"

namespace zav::shell {

namespace fs = std::filesystem;

namespace {

// The size of the read buffer and the output buffer used by both packing and unpacking.
constexpr std::size_t kBloc = 256 * 1024;
// The smallest entry: length, a one-byte name, size, and the shortest zlib stream.
constexpr std::uint64_t kIntrareMinima = 4 + 1 + 4 + 8;
// Deflate never compresses better than about 1032 to 1.
constexpr std::uint64_t kRaportMaximZlib = 1032;

struct InchideFisier {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using Fisier = std::unique_ptr<std::FILE, InchideFisier>;

// The reason text for the current errno, so it must be called right after the failing call.
std::string eroareSistem() { return db::systemReason(errno); }

[[noreturn]] void deteriorata(const std::string& detaliu) {
  throw EroareArhiva("Arhiva este deteriorata: " + detaliu + ".");
}

// Writes little-endian; 300 becomes the bytes 2C 01 00 00.
void scrieInt32(std::string& iesire, std::int32_t valoare) {
  auto v = static_cast<std::uint32_t>(valoare);
  for (int i = 0; i < 4; ++i) iesire.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

/// Deflates one file into the archive as a single zlib stream.
class Compresor {
 public:
  // The buffers are allocated once and reused for every file.
  Compresor() : intrare_(kBloc), iesire_(kBloc) {}

  /// `citit` learns how many bytes of the file were read so far.
  void Adauga(const fs::path& fisier, std::uint64_t marime, FisierScrisAtomic& tinta,
              const std::function<void(std::uint64_t)>& citit) {
    Fisier sursa(std::fopen(fisier.c_str(), "rb"));
    if (!sursa) throw EroareArhiva("Nu pot citi " + fisier.string() + ": " + eroareSistem());
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw EroareArhiva("Eroare zlib.");
    // deflateEnd runs on every exit, including a throw.
    std::unique_ptr<z_stream, int (*)(z_stream*)> paza(&z, deflateEnd);
    std::uint64_t cititi = 0;
    int golire = Z_NO_FLUSH;
    do {
      std::size_t n = std::fread(intrare_.data(), 1, intrare_.size(), sursa.get());
      if (n == 0 && std::ferror(sursa.get())) {
        throw EroareArhiva("Nu pot citi " + fisier.string() + ": " + eroareSistem());
      }
      cititi += n;
      citit(cititi);
      // Z_FINISH is chosen once a read reaches end of file. That read may return zero bytes, which
      // finishes the stream with no input.
      golire = std::feof(sursa.get()) ? Z_FINISH : Z_NO_FLUSH;
      z.next_in = intrare_.data();
      z.avail_in = static_cast<uInt>(n);
      // A completely filled output buffer means deflate may hold more output, so the loop runs
      // again. Each chunk is written as soon as it is produced.
      do {
        z.next_out = iesire_.data();
        z.avail_out = static_cast<uInt>(iesire_.size());
        deflate(&z, golire);
        tinta.Scrie({reinterpret_cast<const char*>(iesire_.data()), iesire_.size() - z.avail_out});
      } while (z.avail_out == 0);
    } while (golire != Z_FINISH);
    // The size in the entry header was written before compression, so a file that grew or shrank
    // meanwhile aborts the whole archive.
    if (cititi != marime) {
      throw EroareArhiva("Fisierul " + fisier.string() + " s-a schimbat in timpul salvarii.");
    }
  }

 private:
  std::vector<unsigned char> intrare_;
  std::vector<unsigned char> iesire_;
};

/// Reads an archive front to back through one buffer; zlib streams are inflated from the same
/// buffer, and what a stream did not use stays for the next entry.
class CititorArhiva {
 public:
  // The archive's size is read once so that declared counts and sizes can be bounded by what is
  // left to read.
  explicit CititorArhiva(const fs::path& arhiva) : bufer_(kBloc) {
    fisier_.reset(std::fopen(arhiva.c_str(), "rb"));
    std::error_code ec;
    auto marime = fs::file_size(arhiva, ec);
    if (!fisier_ || ec) {
      throw EroareArhiva("Nu pot deschide arhiva " + arhiva.string() + ": " + eroareSistem());
    }
    necititi_ = marime;
  }

  /// Bytes of the archive not yet consumed.
  std::uint64_t Ramasi() const { return necititi_ + (lungime_ - pozitie_); }

  std::int32_t Int32(const char* ce) {
    std::string octeti = Octeti(4, ce);
    std::uint32_t v = 0;
    // Rebuilds the little-endian value written by scrieInt32.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(octeti[i]);
    return static_cast<std::int32_t>(v);
  }

  // A request can span several refills. If the file ends first, the error names the missing part
  // `ce`.
  std::string Octeti(std::size_t n, const char* ce) {
    std::string rezultat;
    rezultat.reserve(n);
    while (rezultat.size() < n) {
      if (pozitie_ == lungime_ && !Umple()) deteriorata(std::string("lipseste ") + ce);
      std::size_t luati = std::min(n - rezultat.size(), lungime_ - pozitie_);
      rezultat.append(reinterpret_cast<const char*>(bufer_.data() + pozitie_), luati);
      pozitie_ += luati;
    }
    return rezultat;
  }

  /// Reads past a zlib stream that must inflate to nothing.
  void SaltaFluxGol(const std::string& nume) {
    // A declared size of zero makes any inflated byte an error.
    InflateazaIn(0, nume, [](std::string_view) {}, [](std::uint64_t) {});
  }

  /// Inflates the zlib stream at the current position into `tinta`; it must hold exactly
  /// `marime` bytes.
  void Inflateaza(std::uint64_t marime, const std::string& nume, FisierScrisAtomic& tinta,
                  const std::function<void(std::uint64_t)>& scris) {
    InflateazaIn(marime, nume, [&](std::string_view octeti) { tinta.Scrie(octeti); }, scris);
  }

 private:
  // Input comes from the shared buffer. After each inflate call the position moves past the
  // consumed bytes only, so data after the stream's end stays for the next entry.
  void InflateazaIn(std::uint64_t marime, const std::string& nume, const std::function<void(std::string_view)>& tinta,
                    const std::function<void(std::uint64_t)>& scris) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw EroareArhiva("Eroare zlib.");
    std::unique_ptr<z_stream, int (*)(z_stream*)> paza(&z, inflateEnd);
    std::vector<unsigned char> iesire(kBloc);
    std::uint64_t produsi = 0;
    int rezultat = Z_OK;
    while (rezultat != Z_STREAM_END) {
      if (pozitie_ == lungime_ && !Umple()) deteriorata("datele fisierului " + nume + " sunt incomplete");
      z.next_in = bufer_.data() + pozitie_;
      z.avail_in = static_cast<uInt>(lungime_ - pozitie_);
      z.next_out = iesire.data();
      z.avail_out = static_cast<uInt>(iesire.size());
      rezultat = inflate(&z, Z_NO_FLUSH);
      pozitie_ = lungime_ - z.avail_in;
      // Z_BUF_ERROR is accepted because it only means no progress with the current buffers; the
      // loop refills them.
      if (rezultat != Z_OK && rezultat != Z_STREAM_END && rezultat != Z_BUF_ERROR) {
        deteriorata("datele fisierului " + nume + " nu pot fi decomprimate");
      }
      std::size_t n = iesire.size() - z.avail_out;
      produsi += n;
      // The size is checked before the chunk reaches `tinta`, so bytes past the declared size are
      // never written.
      if (produsi > marime) deteriorata("fisierul " + nume + " este mai mare decat dimensiunea declarata");
      tinta({reinterpret_cast<const char*>(iesire.data()), n});
      scris(produsi);
    }
    if (produsi != marime) deteriorata("fisierul " + nume + " este mai mic decat dimensiunea declarata");
  }

  // Starts a new buffer at position 0. Returns false on end of file or a read error. The count of
  // unread bytes stops at zero.
  bool Umple() {
    std::size_t n = std::fread(bufer_.data(), 1, bufer_.size(), fisier_.get());
    pozitie_ = 0;
    lungime_ = n;
    necititi_ -= std::min<std::uint64_t>(necititi_, n);
    return n > 0;
  }

  Fisier fisier_;
  std::vector<unsigned char> bufer_;
  std::size_t pozitie_ = 0;
  std::size_t lungime_ = 0;
  std::uint64_t necititi_ = 0;
};

/// The bar moves inside a file too: each entry counts as this many steps.
constexpr int kPasiPeIntrare = 100;

/// Reports entry `index` of `total` with `facuti` of its `marime` bytes done.
void raporteaza(const ProgresArhiva& progres, int index, int total, std::uint64_t facuti,
                std::uint64_t marime) {
  if (!progres) return;
  // For example, with 5 entries, entry 2 half done gives 2*100 + 50 = 250 of 500. A size of zero
  // reports no progress inside the entry.
  const int parte = marime == 0 ? 0 : static_cast<int>(facuti * kPasiPeIntrare / marime);
  const long long maxim = static_cast<long long>(total) * kPasiPeIntrare;
  // If total times 100 does not fit in an int, progress falls back to one step per entry.
  if (maxim > std::numeric_limits<int>::max()) {
    progres(index, total);
    return;
  }
  progres(index * kPasiPeIntrare + std::min(parte, kPasiPeIntrare), static_cast<int>(maxim));
}

std::string numeInArhiva(const fs::path& fisier) {
  // Only the file name goes into the archive, not its folder.
  const std::string nume = fisier.filename().string();
  std::string cp;
  // A name CP1250 cannot encode leaves `cp` empty, which NumeIntrareValid rejects, so the error
  // below is raised.
  if (cp1250::canEncode(nume)) cp = cp1250::fromUtf8(nume);
  if (!NumeIntrareValid(cp)) {
    throw EroareArhiva("Numele fisierului " + nume + " nu poate fi pastrat in arhiva.");
  }
  return cp;
}

}  // namespace

std::vector<fs::path> ListaFisiere(const fs::path& folder) {
  std::vector<fs::path> fisiere;
  std::error_code ec;
  // An iteration error ends the listing with the files found so far.
  for (fs::directory_iterator it(folder, ec), sfarsit; !ec && it != sfarsit; it.increment(ec)) {
    std::error_code ecFisier;
    // Only regular files of at least one byte are listed; an entry whose type or size cannot be
    // read is skipped.
    if (it->is_regular_file(ecFisier) && it->file_size(ecFisier) >= 1 && !ecFisier) {
      fisiere.push_back(it->path());
    }
  }
  // Sorted by path, which fixes the order of the entries in the archive.
  std::sort(fisiere.begin(), fisiere.end());
  return fisiere;
}

// Rejects empty or over-long names, "." and "..", slashes, backslashes and NUL, and a drive prefix
// such as "C:x". This way `folder / nume` names an entry directly inside the folder.
bool NumeIntrareValid(std::string_view nume) {
  if (nume.empty() || nume.size() > static_cast<std::size_t>(kLungimeMaximaNume)) return false;
  if (nume == "." || nume == "..") return false;
  if (nume.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  bool prefixDisc = nume.size() >= 2 && nume[1] == ':' &&
                    ((nume[0] >= 'A' && nume[0] <= 'Z') || (nume[0] >= 'a' && nume[0] <= 'z'));
  return !prefixDisc;
}

void ImpacheteazaFisiere(const std::vector<fs::path>& fisiere, const fs::path& tinta,
                         const ProgresArhiva& progres) {
  // The count must fit the int32 field of the archive header.
  if (fisiere.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw EroareArhiva("Prea multe fisiere pentru o arhiva.");
  }
  FisierScrisAtomic arhiva(tinta);
  Compresor compresor;
  std::string antet;
  scrieInt32(antet, static_cast<std::int32_t>(fisiere.size()));
  arhiva.Scrie(antet);
  const int total = static_cast<int>(fisiere.size());
  for (int i = 0; i < total; ++i) {
    // Reports the start of each entry before its size is checked.
    raporteaza(progres, i, total, 0, 1);
    const fs::path& fisier = fisiere[i];
    std::error_code ec;
    std::uint64_t marime = fs::file_size(fisier, ec);
    if (ec) throw EroareArhiva("Nu pot citi " + fisier.string() + ": " + db::systemReason(ec));
    // The size is checked again here because a listed file may have been emptied since it was
    // listed.
    if (marime < 1) throw EroareArhiva("Fisierul " + fisier.string() + " este gol si nu se pastreaza in arhiva.");
    if (marime > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      throw EroareArhiva("Fisierul " + fisier.string() + " este prea mare pentru arhiva.");
    }
    std::string nume = numeInArhiva(fisier);
    antet.clear();
    scrieInt32(antet, static_cast<std::int32_t>(nume.size()));
    antet += nume;
    scrieInt32(antet, static_cast<std::int32_t>(marime));
    arhiva.Scrie(antet);
    compresor.Adauga(fisier, marime, arhiva, [&](std::uint64_t cititi) {
      raporteaza(progres, i, total, cititi, marime);
    });
  }
  // The archive is confirmed only after the last entry has been fully written.
  arhiva.Confirma();
}

void DespacheteazaArhiva(const fs::path& arhiva, const fs::path& folder,
                         const ProgresArhiva& progres, bool sincronizeaza) {
  CititorArhiva cititor(arhiva);
  std::int32_t numar = cititor.Int32("numarul de fisiere");
  // Each entry needs at least 17 bytes, so a count of 1000 requires at least 17000 unread bytes.
  if (numar < 0 || static_cast<std::uint64_t>(numar) * kIntrareMinima > cititor.Ramasi()) {
    deteriorata("numarul de fisiere " + std::to_string(numar) + " nu este posibil");
  }
  for (int k = 1; k <= numar; ++k) {
    raporteaza(progres, k - 1, numar, 0, 1);
    std::int32_t lungime = cititor.Int32("lungimea numelui");
    if (lungime < 1 || lungime > kLungimeMaximaNume) {
      deteriorata("numele fisierului " + std::to_string(k) + " are lungimea " + std::to_string(lungime));
    }
    std::string numeCp = cititor.Octeti(static_cast<std::size_t>(lungime), "numele fisierului");
    std::string nume = cp1250::toUtf8(numeCp);
    // The check is applied to the CP1250 bytes as stored; the UTF-8 form is only used in messages
    // and the target path.
    if (!NumeIntrareValid(numeCp)) deteriorata("numele de fisier \"" + nume + "\" nu este permis");
    std::int32_t marime = cititor.Int32("dimensiunea fisierului");
    // With 100 bytes left, the declared size may be at most 103200.
    if (marime < 0 || static_cast<std::uint64_t>(marime) > cititor.Ramasi() * kRaportMaximZlib) {
      deteriorata("dimensiunea fisierului " + nume + " (" + std::to_string(marime) + ") nu este posibila");
    }
    if (marime == 0) {
      // Earlier saves packed a working file of the database engine emptied while it was copied:
      // its stream must hold nothing, and an empty file is no data.
      cititor.SaltaFluxGol(nume);
      continue;
    }
    FisierScrisAtomic fisier(folder / nume, sincronizeaza);
    cititor.Inflateaza(static_cast<std::uint64_t>(marime), nume, fisier, [&](std::uint64_t scrisi) {
      raporteaza(progres, k - 1, numar, scrisi, static_cast<std::uint64_t>(marime));
    });
    // Each file is confirmed as soon as its stream is complete, before the next entry is read.
    fisier.Confirma();
  }
}

}  // namespace zav::shell
