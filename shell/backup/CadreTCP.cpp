/*
 * Provides the byte-level encoding of the backup protocol. CitesteInt32 and ScrieInt32 handle
 * little-endian 32-bit integers, and every frame and field is built on them. CodificaCadru writes
 * length, code and payload. DecodorCadre keeps received bytes in buffer_ with a read position
 * pozitie_ and returns whole frames as they complete. The remaining functions encode the
 * identification texts and stream announcements, and decode stream announcements, relayed client
 * packets and name lists.
 */
#include "CadreTCP.h"

#include <cstring>

namespace zav::shell::tcp {

// Reads the first four bytes with byte 3 as the most significant: "\x10\x00\x00\x00" gives 16. The
// input must hold at least four bytes.
std::int32_t CitesteInt32(std::string_view octeti) {
  std::uint32_t valoare = 0;
  for (int i = 3; i >= 0; --i) valoare = (valoare << 8) | static_cast<unsigned char>(octeti[i]);
  return static_cast<std::int32_t>(valoare);
}

void ScrieInt32(std::string& iesire, std::int32_t valoare) {
  auto v = static_cast<std::uint32_t>(valoare);
  // Writes the lowest byte first: 264 is written as 08 01 00 00.
  for (int i = 0; i < 4; ++i) iesire.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string CodificaCadru(std::int32_t cod, std::string_view date) {
  // The payload is capped at kLungimeMaximaCadru minus 8, so the total length stays within the
  // limit the decoder accepts.
  if (date.size() > static_cast<std::size_t>(kLungimeMaximaCadru - kLungimeAntet)) {
    throw EroareProtocol("Cadru prea lung pentru protocol.");
  }
  std::string cadru;
  cadru.reserve(kLungimeAntet + date.size());
  // The length includes the header: a 5-byte payload is announced as 13.
  ScrieInt32(cadru, static_cast<std::int32_t>(date.size()) + kLungimeAntet);
  ScrieInt32(cadru, cod);
  cadru.append(date);
  return cadru;
}

void DecodorCadre::Adauga(std::string_view octeti) {
  // Drop what was already returned before the buffer grows again.
  if (pozitie_ > 0 && pozitie_ >= buffer_.size() / 2) {
    buffer_.erase(0, pozitie_);
    pozitie_ = 0;
  }
  buffer_.append(octeti);
}

std::optional<Cadru> DecodorCadre::Urmatorul() {
  // With fewer than 8 bytes the length cannot be read yet. The bytes are kept for the next call.
  if (Ramase() < static_cast<std::size_t>(kLungimeAntet)) return std::nullopt;
  std::string_view rest(buffer_.data() + pozitie_, Ramase());
  const std::int32_t lungime = CitesteInt32(rest.substr(0, 4));
  // The length is checked before waiting for the payload, so a corrupt length is rejected at once
  // instead of waiting for bytes that will never come.
  if (lungime < kLungimeAntet || lungime > kLungimeMaximaCadru) {
    Goleste();
    throw EroareProtocol("Lungime de cadru imposibila: " + std::to_string(lungime) + ".");
  }
  // An incomplete frame consumes nothing. Call again after the next Adauga.
  if (rest.size() < static_cast<std::size_t>(lungime)) return std::nullopt;
  Cadru cadru;
  cadru.cod = CitesteInt32(rest.substr(4, 4));
  cadru.date.assign(rest.substr(kLungimeAntet, static_cast<std::size_t>(lungime - kLungimeAntet)));
  pozitie_ += static_cast<std::size_t>(lungime);
  // Once every byte is consumed, the buffer is cleared so it does not keep growing.
  if (pozitie_ == buffer_.size()) Goleste();
  return cadru;
}

void DecodorCadre::Goleste() {
  buffer_.clear();
  pozitie_ = 0;
}

namespace {

bool esteAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

/// The comma-below letters (U+0218..U+021B) as the cedilla letters of the same place in the
/// code page (U+015E, U+015F, U+0162, U+0163).
std::string cuSedila(std::string_view utf8) {
  std::string rezultat;
  rezultat.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // A 0xC8 lead byte is replaced only when one of the four listed bytes follows it. The bounds
    // check keeps the last byte from being read past the end.
    if (c == 0xC8 && i + 1 < utf8.size()) {
      const auto urmator = static_cast<unsigned char>(utf8[i + 1]);
      const char* inlocuitor = nullptr;
      switch (urmator) {
        case 0x98: inlocuitor = "\xC5\x9E"; break;  // Ș -> Ş
        case 0x99: inlocuitor = "\xC5\x9F"; break;  // ș -> ş
        case 0x9A: inlocuitor = "\xC5\xA2"; break;  // Ț -> Ţ
        case 0x9B: inlocuitor = "\xC5\xA3"; break;  // ț -> ţ
        default: break;
      }
      if (inlocuitor != nullptr) {
        rezultat.append(inlocuitor, 2);
        // Skips the second byte of the replaced pair.
        ++i;
        continue;
      }
    }
    rezultat.push_back(static_cast<char>(c));
  }
  return rezultat;
}

}  // namespace

std::string CodificaTextIdentificare(std::string_view utf8) {
  std::string rezultat;
  if (esteAscii(utf8)) {
    // Short ASCII uses a one-byte length: "Ion" becomes 06 03 'I' 'o' 'n'.
    if (utf8.size() <= 255) {
      rezultat.push_back(6);
      rezultat.push_back(static_cast<char>(utf8.size()));
    } else {
      rezultat.push_back(12);
      ScrieInt32(rezultat, static_cast<std::int32_t>(utf8.size()));
    }
    rezultat.append(utf8);
    return rezultat;
  }
  // The replacement swaps two bytes for two, so the length written is that of the replaced text.
  const std::string text = cuSedila(utf8);
  rezultat.push_back(20);
  ScrieInt32(rezultat, static_cast<std::int32_t>(text.size()));
  rezultat.append(text);
  return rezultat;
}

std::string DateIdentificare(std::string_view numeUtilizator, std::string_view camera) {
  // The two texts are joined with no separator, because each one carries its own length.
  return CodificaTextIdentificare(numeUtilizator) + CodificaTextIdentificare(camera);
}

std::string DateAnuntFlux(std::int32_t marime, std::string_view descriere) {
  std::string date;
  ScrieInt32(date, marime);
  date.append(descriere);
  return date;
}

AnuntFlux CitesteAnuntFlux(std::string_view date) {
  if (date.size() < 4) throw EroareProtocol("Anunt de flux fara marime.");
  // Everything after the four size bytes is the description, which may be empty.
  return {CitesteInt32(date.substr(0, 4)), std::string(date.substr(4))};
}

PachetDeLaClient CitestePachetDeLaClient(std::string_view date) {
  if (date.size() < 4) throw EroareProtocol("Pachet de la client fara lungimea numelui.");
  // The name length is read from the last four bytes. For a 10-byte payload ending in 3, the data
  // is bytes 0..2 and the name is bytes 3..5.
  const std::int32_t lungimeNume = CitesteInt32(date.substr(date.size() - 4));
  const std::size_t disponibil = date.size() - 4;
  // A negative or oversized length is rejected before the subtraction below.
  if (lungimeNume < 0 || static_cast<std::size_t>(lungimeNume) > disponibil) {
    throw EroareProtocol("Pachet de la client cu numele mai lung decat pachetul.");
  }
  const std::size_t lungimeDate = disponibil - static_cast<std::size_t>(lungimeNume);
  return {std::string(date.substr(lungimeDate, static_cast<std::size_t>(lungimeNume))),
          std::string(date.substr(0, lungimeDate))};
}

std::vector<std::string> CitesteListaNume(std::string_view date) {
  std::vector<std::string> linii;
  while (!date.empty()) {
    std::size_t sfarsit = date.find('\n');
    std::string_view linie = date.substr(0, sfarsit);
    // A trailing CR is dropped, so "a\r\nb" gives {"a", "b"}. A final newline adds no empty line,
    // but empty lines in the middle are kept.
    if (!linie.empty() && linie.back() == '\r') linie.remove_suffix(1);
    linii.emplace_back(linie);
    if (sfarsit == std::string_view::npos) break;
    date.remove_prefix(sfarsit + 1);
  }
  return linii;
}

}  // namespace zav::shell::tcp
