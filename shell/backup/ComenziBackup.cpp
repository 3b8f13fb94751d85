/*
 * Writes the command file sent to the backup server and reads the reply file it gets back.
 * ScrieFisierComanda converts each line to code page 1250, adds one #ATTACH line per archive and
 * "/END", then copies the archives' bytes into a file written atomically. CitesteRaspuns parses
 * the reply's lines up to "/END" into a RaspunsServer and checks that the announced attachment
 * sizes cover exactly the rest of the file. That check is what lets ExtrageAtasamente seek
 * straight to the attachment bytes and copy them out in order.
 */
#include "ComenziBackup.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <system_error>

#include "ArhivaZa4.h"
#include "Cp1250.h"
#include "EroareArhiva.h"
#include "FisierScrisAtomic.h"

namespace zav::shell {

namespace fs = std::filesystem;

namespace {

/// How far into a reply its "/END" line is looked for.
constexpr std::size_t kLungimeMaximaAntet = 1024 * 1024;
constexpr std::size_t kBloc = 64 * 1024;

[[noreturn]] void raspunsIncorect() { throw EroareBackup(kEroareTransmisie); }

std::string_view faraSpatii(std::string_view text) {
  auto spatiu = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && spatiu(text.front())) text.remove_prefix(1);
  while (!text.empty() && spatiu(text.back())) text.remove_suffix(1);
  return text;
}

std::string majuscule(std::string_view text) {
  std::string rezultat(text);
  for (char& c : rezultat) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return rezultat;
}

/// A size written as plain decimal digits.
std::optional<std::int64_t> citesteMarime(std::string_view text) {
  std::int64_t valoare = 0;
  auto [capat, eroare] = std::from_chars(text.data(), text.data() + text.size(), valoare);
  // from_chars accepts a leading minus for a signed type, so it is refused by hand; trailing
  // characters are refused too, so "12 KB" gives nothing.
  if (text.empty() || text.front() == '-' || eroare != std::errc() ||
      capat != text.data() + text.size()) {
    return std::nullopt;
  }
  return valoare;
}

std::optional<double> citesteNumar(std::string_view text) {
  double valoare = 0;
  auto [capat, eroare] = std::from_chars(text.data(), text.data() + text.size(), valoare);
  if (text.empty() || eroare != std::errc() || capat != text.data() + text.size()) return std::nullopt;
  return valoare;
}

AtasamentRaspuns citesteAtasament(std::string_view valoare) {
  // The name is everything before the first colon and the size everything after it, both trimmed:
  // "a.bin : 2048" gives the name "a.bin" and the size 2048.
  const std::size_t douaPuncte = valoare.find(':');
  if (douaPuncte == std::string_view::npos) raspunsIncorect();
  const std::string_view nume = faraSpatii(valoare.substr(0, douaPuncte));
  const std::optional<std::int64_t> marime = citesteMarime(faraSpatii(valoare.substr(douaPuncte + 1)));
  if (!NumeIntrareValid(nume) || !marime) raspunsIncorect();
  return {cp1250::toUtf8(nume), *marime};
}

/// Handles one line; false when the reading must stop.
bool citesteLinie(std::string_view linie, RaspunsServer& raspuns) {
  const std::size_t blanc = linie.find(' ');
  // The key is the text before the first blank, matched without regard to case; a line with no
  // blank has an empty value.
  const std::string cheie = majuscule(faraSpatii(linie.substr(0, blanc)));
  std::string_view valoareCp =
      blanc == std::string_view::npos ? std::string_view() : faraSpatii(linie.substr(blanc + 1));
  if (valoareCp.size() > kLungimeMaximaValoare) valoareCp = valoareCp.substr(0, kLungimeMaximaValoare);
  // Keys not listed here are ignored. A repeated key overwrites the earlier value, except messages
  // and attachments, which accumulate.
  if (cheie == "/PASS") {
    if (majuscule(valoareCp) == "NO") {
      raspuns.parolaIncorecta = true;
      return false;
    }
  } else if (cheie == "/CODCONF") {
    raspuns.codNeconfirmat = majuscule(valoareCp) == "NO";
  } else if (cheie == "/DATAIN") {
    raspuns.dataIn = cp1250::toUtf8(valoareCp);
  } else if (cheie == "/DATAEXP") {
    raspuns.dataExp = cp1250::toUtf8(valoareCp);
  } else if (cheie == "/NOWSERVER") {
    raspuns.oraServer = citesteNumar(valoareCp);
  } else if (cheie == "/MSG_DLG") {
    raspuns.mesaje.push_back(cp1250::toUtf8(valoareCp));
  } else if (cheie == "#ATTACH") {
    raspuns.atasamente.push_back(citesteAtasament(valoareCp));
  } else if (cheie == "/DEL") {
    raspuns.stergereRefuzata = majuscule(valoareCp) == "NO";
  } else if (cheie == "/SET_PASS") {
    raspuns.parolaRefuzata = majuscule(valoareCp) != "OK";
  }
  return true;
}

[[noreturn]] void salvarePreaMare(std::int64_t marime) {
  // The size is shown in whole MiB, rounded down: 2,200,000,000 bytes shows as 2098 MB.
  throw EroareBackup("Salvarea are " + std::to_string(marime / (1024 * 1024)) +
                     " MB: serverul primeste salvari de cel mult 2 GB!");
}

std::int64_t marimeFisier(const fs::path& fisier) {
  std::error_code ec;
  const auto marime = fs::file_size(fisier, ec);
  if (ec) raspunsIncorect();
  return static_cast<std::int64_t>(marime);
}

}  // namespace

std::int64_t RaspunsServer::MarimeAtasamente() const {
  std::int64_t total = 0;
  for (const AtasamentRaspuns& a : atasamente) total += a.marime;
  return total;
}

std::int64_t VerificaMarimeSalvare(const fs::path& arhiva) {
  std::error_code ec;
  const auto marime = fs::file_size(arhiva, ec);
  if (ec) throw EroareBackup("Nu pot citi " + arhiva.string() + ".");
  if (marime > static_cast<std::uintmax_t>(kMarimeMaximaSalvare)) {
    salvarePreaMare(static_cast<std::int64_t>(marime));
  }
  return static_cast<std::int64_t>(marime);
}

void ScrieFisierComanda(const fs::path& fisier, const std::vector<std::string>& linii,
                        const std::vector<fs::path>& atasamente) {
  std::string text;
  for (const std::string& linie : linii) {
    if (linie.find_first_of("\r\n") != std::string::npos) throw EroareBackup(kComandaPeMaiMulteRanduri);
    text += cp1250::fromUtf8(linie) + "\r\n";
  }
  std::int64_t marimeAtasamente = 0;
  for (const fs::path& atasament : atasamente) {
    const std::int64_t marime = VerificaMarimeSalvare(atasament);
    marimeAtasamente += marime;
    // Only the file name is announced, in code page 1250, with the exact byte count that is copied
    // later; these counts are what mark where each attachment ends.
    text += "#ATTACH " + cp1250::fromUtf8(atasament.filename().string()) + " : " +
            std::to_string(marime) + "\r\n";
  }
  text += "/END\r\n";
  // The file is announced as one stream of at most 2 GiB.
  if (marimeAtasamente + static_cast<std::int64_t>(text.size()) > 0x7FFFFFFF) {
    // For example, lines of 100 bytes plus an archive of kMarimeMaximaSalvare bytes still fit,
    // because that limit leaves 64 KiB for the lines.
    salvarePreaMare(marimeAtasamente);
  }
  try {
    FisierScrisAtomic comanda(fisier, false);
    comanda.Scrie(text);
    std::string bloc(kBloc, '\0');
    for (const fs::path& atasament : atasamente) {
      std::ifstream in(atasament, std::ios::binary);
      // The short last block is still written, through gcount. The loop ends when a read reaches
      // end of file; any other stop of the stream is reported as a read error.
      while (in) {
        in.read(bloc.data(), static_cast<std::streamsize>(bloc.size()));
        comanda.Scrie(std::string_view(bloc.data(), static_cast<std::size_t>(in.gcount())));
      }
      if (!in.eof()) throw EroareBackup("Nu pot citi " + atasament.string() + ".");
    }
    comanda.Confirma();
  } catch (const EroareArhiva& e) {
    throw EroareBackup(e.what());
  }
}

RaspunsServer CitesteRaspuns(const fs::path& fisier) {
  const std::int64_t marime = marimeFisier(fisier);
  std::ifstream in(fisier, std::ios::binary);
  // At most the first MiB is read: the lines and "/END" must lie within it, or the reply is
  // refused. A shorter file is read whole.
  std::string antet(static_cast<std::size_t>(std::min<std::int64_t>(marime, kLungimeMaximaAntet)), '\0');
  in.read(antet.data(), static_cast<std::streamsize>(antet.size()));
  if (in.gcount() != static_cast<std::streamsize>(antet.size())) raspunsIncorect();

  RaspunsServer raspuns;
  std::size_t pozitie = 0;
  while (pozitie < antet.size()) {
    const std::size_t sfarsit = antet.find('\n', pozitie);
    if (sfarsit == std::string::npos) break;  // the last line of the header has no end
    std::string_view linie(antet.data() + pozitie, sfarsit - pozitie);
    pozitie = sfarsit + 1;
    // Blanks and the CR of CR LF are trimmed before the comparison, so a lowercase "/end" followed
    // by CR also ends the header.
    if (majuscule(faraSpatii(linie)) == "/END") {
      // The attachments are all the bytes after the lines: a size announced too small would
      // take the wrong bytes, one too large would reach into the lines.
      std::int64_t total = 0;
      for (const AtasamentRaspuns& a : raspuns.atasamente) {
        if (a.marime > std::numeric_limits<std::int64_t>::max() - total) raspunsIncorect();
        total += a.marime;
      }
      // Example: a 1000-byte file whose "/END" line ends at byte 40 must announce attachments
      // totalling exactly 960 bytes.
      if (total != marime - static_cast<std::int64_t>(pozitie)) raspunsIncorect();
      return raspuns;
    }
    if (!citesteLinie(linie, raspuns)) {
      // After "/PASS NO" no size check was made, so the attachments are dropped and
      // ExtrageAtasamente writes nothing.
      raspuns.atasamente.clear();
      return raspuns;
    }
  }
  // Reached when no "/END" line ends within the header, including when the last line has no line
  // break.
  raspunsIncorect();
}

void ExtrageAtasamente(const fs::path& fisier, const RaspunsServer& raspuns, const fs::path& folder,
                       const std::function<void()>& proceseaza) {
  const std::int64_t total = raspuns.MarimeAtasamente();
  if (total <= 0) return;
  std::error_code ec;
  // Only regular files directly in the folder are removed. Subfolders stay, and any error while
  // listing or removing is ignored.
  for (fs::directory_iterator it(folder, ec), sfarsit; !ec && it != sfarsit; it.increment(ec)) {
    std::error_code ecFisier;
    if (it->is_regular_file(ecFisier)) fs::remove(it->path(), ecFisier);
  }
  std::ifstream in(fisier, std::ios::binary);
  in.seekg(marimeFisier(fisier) - total);
  if (!in) raspunsIncorect();
  std::string bloc(kBloc, '\0');
  try {
    for (const AtasamentRaspuns& atasament : raspuns.atasamente) {
      // Each name already passed NumeIntrareValid when the reply was read, so it is joined onto
      // the folder as given.
      FisierScrisAtomic iesire(folder / atasament.nume, false);
      for (std::int64_t ramas = atasament.marime; ramas > 0;) {
        const auto cat = static_cast<std::size_t>(std::min<std::int64_t>(ramas, kBloc));
        in.read(bloc.data(), static_cast<std::streamsize>(cat));
        // A file shorter than announced stops the extraction with a transmission error, and the
        // current attachment's file is not confirmed.
        if (in.gcount() != static_cast<std::streamsize>(cat)) raspunsIncorect();
        iesire.Scrie(std::string_view(bloc.data(), cat));
        ramas -= static_cast<std::int64_t>(cat);
      }
      iesire.Confirma();
      // The callback runs after each confirmed file; SesiuneBackup passes one that processes
      // pending events.
      if (proceseaza) proceseaza();
    }
  } catch (const EroareArhiva& e) {
    throw EroareBackup(e.what());
  }
}

}  // namespace zav::shell
