#include "ServerBackupLoopback.h"

#include "AscultareLoopback.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace zav::test {

namespace {

/// The connection ended (closed by the client, the server stopping, or a wait too long).
struct ConexiuneIncheiata {};

/// No single wait of the server lasts longer; it never hangs a test.
constexpr int kAsteptareMaximaMs = 10000;

// Reads a little-endian int32 at `pozitie`; the caller must hold four bytes there. For example,
// bytes 10 00 00 00 give 16.
std::int32_t int32(const std::string& s, std::size_t pozitie) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[pozitie + i]);
  return static_cast<std::int32_t>(v);
}

// The inverse of int32: the four bytes of `valoare`, least significant first.
std::string octeti32(std::int32_t valoare) {
  std::string s(4, '\0');
  auto v = static_cast<std::uint32_t>(valoare);
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// Builds a frame: the length (data plus the 8 header bytes), then the code, then the data.
// cadru(10) is the 8 bytes 08 00 00 00 0A 00 00 00.
std::string cadru(std::int32_t cod, const std::string& date = {}) {
  return octeti32(static_cast<std::int32_t>(date.size() + 8)) + octeti32(cod) + date;
}

// One client socket. Every failure, close or overlong wait becomes ConexiuneIncheiata. Pings are
// counted in the connection's record, and each expired wait is counted in the server's shared
// counter.
class Legatura {
 public:
  Legatura(int fd, const std::atomic<bool>& opreste, bool raspundeLaPing, ConexiuneVazuta& vazut,
           std::atomic<int>& asteptariExpirate)
      : fd_(fd),
        opreste_(opreste),
        raspundeLaPing_(raspundeLaPing),
        vazut_(vazut),
        asteptariExpirate_(asteptariExpirate) {}

  // send may take only part of the bytes, so it loops. MSG_NOSIGNAL makes a closed peer give an
  // error instead of SIGPIPE.
  void Trimite(const std::string& octeti) {
    std::size_t trimisi = 0;
    while (trimisi < octeti.size()) {
      ssize_t n = ::send(fd_, octeti.data() + trimisi, octeti.size() - trimisi, MSG_NOSIGNAL);
      if (n <= 0) throw ConexiuneIncheiata{};
      trimisi += static_cast<std::size_t>(n);
    }
  }

  // Returns exactly `numar` bytes. Each recv is preceded by a bounded wait and asks for no more
  // than remains, so it never reads past the frame. A recv of 0 means the client closed.
  std::string Citeste(std::size_t numar) {
    std::string rezultat;
    while (rezultat.size() < numar) {
      asteaptaDate();
      char bloc[65536];
      ssize_t n = ::recv(fd_, bloc, std::min(sizeof bloc, numar - rezultat.size()), 0);
      if (n <= 0) throw ConexiuneIncheiata{};
      rezultat.append(bloc, static_cast<std::size_t>(n));
    }
    return rezultat;
  }

  /// The next frame that is not a ping (pings are answered here).
  std::pair<std::int32_t, std::string> Cadru() {
    for (;;) {
      std::string antet = Citeste(8);
      const std::int32_t lungime = int32(antet, 0);
      const std::int32_t cod = int32(antet, 4);
      // Lengths outside 8 to 32 MiB end the connection instead of allocating.
      if (lungime < 8 || lungime > 32 * 1024 * 1024) throw ConexiuneIncheiata{};
      std::string date = Citeste(static_cast<std::size_t>(lungime - 8));
      // Code 9 is counted and, unless the behavior is FaraPong, answered with a 10; reading then
      // goes on to the next frame.
      if (cod == 9) {
        ++vazut_.pinguri;
        if (raspundeLaPing_) Trimite(cadru(10));
        continue;
      }
      return {cod, date};
    }
  }

  std::string Asteapta(std::int32_t codAsteptat) {
    auto [cod, date] = Cadru();
    // Any frame other than the awaited one ends the exchange.
    if (cod != codAsteptat) throw ConexiuneIncheiata{};
    return date;
  }

  /// Stalls until the client closes: answers pings and, every 50 ms, sends frames that do not
  /// move the exchange on.
  void Zgomot() {
    using Ceas = std::chrono::steady_clock;
    const std::string zgomot = cadru(10) + cadru(9) + cadru(8, "Serverul lucreaza") + cadru(3, "?");
    const auto sfarsit = Ceas::now() + std::chrono::milliseconds(kAsteptareMaximaMs);
    try {
      // Sends the noise every 50 ms for at most kAsteptareMaximaMs. In between, it reads incoming
      // frames, which also answers pings.
      while (Ceas::now() < sfarsit && !opreste_) {
        Trimite(zgomot);
        const auto urmatorul = Ceas::now() + std::chrono::milliseconds(50);
        for (auto acum = Ceas::now(); acum < urmatorul; acum = Ceas::now()) {
          const auto ramas = std::chrono::duration_cast<std::chrono::milliseconds>(urmatorul - acum);
          pollfd p{fd_, POLLIN, 0};
          // The +1 keeps the poll from getting a zero timeout and spinning when under a
          // millisecond remains.
          if (::poll(&p, 1, static_cast<int>(ramas.count()) + 1) > 0) Cadru();
        }
      }
      // Only running out of time counts as an expired wait, not being stopped.
      if (!opreste_) ++asteptariExpirate_;
    } catch (const ConexiuneIncheiata&) {
    }
  }

  /// Sends `numar` copies of the frame as fast as the client reads them, never reading what it
  /// answers, then waits until it closes the connection.
  void Potop(const std::string& cadruRepetat, std::size_t numar) {
    // Blocks of 8192 frames are sent, so `numar` is rounded up to whole blocks: 10000 sends 16384
    // frames.
    std::string bloc;
    const std::size_t peBloc = 8192;
    for (std::size_t i = 0; i < peBloc; ++i) bloc += cadruRepetat;
    try {
      for (std::size_t trimise = 0; trimise < numar && !opreste_; trimise += peBloc) Trimite(bloc);
    } catch (const ConexiuneIncheiata&) {
      return;
    }
    // Waits for the client's hang-up rather than for readable data, because its answers are left
    // unread.
    for (int asteptat = 0; asteptat < kAsteptareMaximaMs && !opreste_; asteptat += 50) {
      pollfd p{fd_, POLLRDHUP, 0};
      if (::poll(&p, 1, 50) > 0) return;
    }
    if (!opreste_) ++asteptariExpirate_;
  }

  /// Reads until the client closes.
  void AsteaptaInchiderea() {
    try {
      for (;;) Cadru();
    } catch (const ConexiuneIncheiata&) {
    }
  }

 private:
  // Polls in 50 ms steps up to kAsteptareMaximaMs, checking the stop flag at each step. This lets
  // the destructor's join finish within about 50 ms instead of the full wait.
  void asteaptaDate() {
    for (int asteptat = 0; asteptat < kAsteptareMaximaMs; asteptat += 50) {
      if (opreste_) throw ConexiuneIncheiata{};
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) return;
    }
    ++asteptariExpirate_;
    throw ConexiuneIncheiata{};
  }

  int fd_;
  const std::atomic<bool>& opreste_;
  bool raspundeLaPing_;
  ConexiuneVazuta& vazut_;
  std::atomic<int>& asteptariExpirate_;
};

// Splits a command file. The lines before "/END\r\n" are commands, except "#ATTACH name : size"
// lines, which list attachment sizes in order; the attachment bytes follow /END back to back.
// "/PUT_FILE x\r\n#ATTACH a : 3\r\n/END\r\nabc" gives lines {"/PUT_FILE x"} and attachment ("a",
// "abc"). Without /END the result is empty.
ComandaPrimita desparte(const std::string& fisier) {
  ComandaPrimita comanda;
  const std::size_t sfarsit = fisier.find("/END\r\n");
  if (sfarsit == std::string::npos) return comanda;
  std::vector<std::pair<std::string, std::size_t>> marimi;
  std::size_t pozitie = 0;
  while (pozitie < sfarsit) {
    std::size_t capat = fisier.find("\r\n", pozitie);
    std::string linie = fisier.substr(pozitie, capat - pozitie);
    pozitie = capat + 2;
    if (linie.rfind("#ATTACH ", 0) == 0) {
      std::size_t douaPuncte = linie.find(" : ");
      // Offset 8 skips "#ATTACH ", and the size starts 3 bytes after " : ".
      marimi.emplace_back(linie.substr(8, douaPuncte - 8), std::stoul(linie.substr(douaPuncte + 3)));
    } else {
      comanda.linii.push_back(linie);
    }
  }
  // Skips the 6 bytes of "/END\r\n".
  pozitie = sfarsit + 6;
  for (const auto& [nume, marime] : marimi) {
    comanda.atasamente.emplace_back(nume, fisier.substr(pozitie, marime));
    pozitie += marime;
  }
  return comanda;
}

// Fixed decimals, for example numar(1.5, 3) gives "1.500".
std::string numar(double valoare, int zecimale) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", zecimale, valoare);
  return text;
}

}  // namespace

// A tag byte of 6 has a one-byte length; any other tag has an int32 length after it. `pozitie`
// moves past the text, so successive calls read consecutive texts. at() throws on data that is too
// short.
std::string CitesteTextIdentificare(const std::string& date, std::size_t& pozitie) {
  const auto tip = static_cast<unsigned char>(date.at(pozitie));
  std::size_t lungime = 0;
  if (tip == 6) {
    lungime = static_cast<unsigned char>(date.at(pozitie + 1));
    pozitie += 2;
  } else {
    lungime = static_cast<std::size_t>(int32(date, pozitie + 1));
    pozitie += 5;
  }
  std::string text = date.substr(pozitie, lungime);
  pozitie += lungime;
  return text;
}

std::string ContFictiv::TabelStoc() const {
  struct Camp {
    const char* nume;
    char tip;
    int lungime, zecimale;
  };
  // If any save has a text id, IDSTOC becomes a 100-wide character field; otherwise it is a
  // 10-wide number.
  const bool idText = std::any_of(salvari.begin(), salvari.end(), [](const Salvare& s) { return !s.idText.empty(); });
  const int lungimeId = idText ? 100 : 10;
  const Camp campuri[] = {{"IDSTOC", idText ? 'C' : 'N', lungimeId, 0}, {"DATAORA", 'N', 20, 8}, {"OBS", 'C', 120, 0}};
  // One leading byte plus the field widths: 151 bytes per row with numeric ids, 241 with text ids.
  const int lungimeRand = 1 + lungimeId + 20 + 120;
  // A 32-byte header, three 32-byte field descriptors and a terminator byte: 129.
  const int lungimeAntet = 32 + 32 * 3 + 1;
  std::string t(32, '\0');
  t[0] = 0x03;
  t[1] = 125;
  t[2] = 12;
  t[3] = 9;
  // Bytes 4 to 7 hold the row count; bytes 8 to 11 hold the header and row lengths as 16-bit
  // little-endian values.
  const std::string n = octeti32(static_cast<std::int32_t>(salvari.size()));
  t.replace(4, 4, n);
  t[8] = static_cast<char>(lungimeAntet & 0xFF);
  t[9] = static_cast<char>(lungimeAntet >> 8);
  t[10] = static_cast<char>(lungimeRand & 0xFF);
  t[11] = static_cast<char>(lungimeRand >> 8);
  for (const Camp& c : campuri) {
    std::string d(32, '\0');
    std::memcpy(d.data(), c.nume, std::strlen(c.nume));
    // In each descriptor, the name starts at byte 0, the type is at 11, the width at 16 and the
    // decimals at 17.
    d[11] = c.tip;
    d[16] = static_cast<char>(c.lungime);
    d[17] = static_cast<char>(c.zecimale);
    t += d;
  }
  t += '\x0D';
  for (const Salvare& s : salvari) {
    // Pads on the left to `latime`; the text must not be longer, which is why the id and OBS are
    // cut to their widths first.
    auto dreapta = [](std::string text, int latime) {
      return std::string(static_cast<std::size_t>(latime) - text.size(), ' ') + text;
    };
    std::string obs = s.obs.substr(0, 120);
    const std::string id = s.Id().substr(0, static_cast<std::size_t>(lungimeId));
    // Text ids are left-aligned and padded with blanks, numeric ids are right-aligned, and every
    // row starts with a blank.
    t += ' ' + (idText ? id + std::string(static_cast<std::size_t>(lungimeId) - id.size(), ' ') : dreapta(id, lungimeId)) +
         dreapta(numar(s.dataOra, 8), 20) + obs + std::string(120 - obs.size(), ' ');
  }
  t += '\x1A';
  return t;
}

// Builds an answer with the same shape desparte reads: lines, then one "#ATTACH" line per
// attachment and /END, then the attachment bytes. Wrong credentials give only /PASS NO and run no
// command. Each command line is keyed by its first word.
std::string ContFictiv::Raspunde(const std::string& emailClient, const std::string& parolaClient,
                                 const ComandaPrimita& comanda) {
  std::string linii;
  std::vector<std::pair<std::string, std::string>> atasamente;
  auto linie = [&linii](const std::string& text) { linii += text + "\r\n"; };
  if (emailClient != email || parolaClient != parola) {
    linie("/PASS NO");
  } else {
    linie("/PASS OK");
    for (const std::string& l : comanda.linii) {
      const std::size_t blanc = l.find(' ');
      const std::string cheie = l.substr(0, blanc);
      const std::string valoare = blanc == std::string::npos ? "" : l.substr(blanc + 1);
      if (cheie == "/INFO") {
        linie(std::string("/CODCONF ") + (confirmat ? "YES" : "NO"));
        linie("/DATAIN 01.02.2024");
        linie("/DATAEXP " + dataExp);
        linie("/NOWSERVER " + numar(oraServer, 6));
        for (const std::string& m : mesajeInfo) linie("/MSG_DLG " + m);
      } else if (cheie == "/CHECKCOD") {
        // Only a six-character value equal to `cod` confirms; non-digits make stol throw, which
        // ends the connection unanswered.
        if (valoare.size() == 6 && std::stol(valoare) == cod) confirmat = true;
      } else if (cheie == "/EMAIL_PASS") {
        linie("/MSG_DLG Parola a fost trimisa pe adresa de e-mail.");
      } else if (cheie == "/SET_PASS") {
        // With no set answer, nothing is echoed and the password changes. With "OK", it is echoed
        // and the password changes. With any other answer, it is echoed and the password stays.
        if (!raspunsSetPass.empty()) linie("/SET_PASS " + raspunsSetPass);
        if (raspunsSetPass.empty() || raspunsSetPass == "OK") {
          parola = valoare;
          linie("/MSG_DLG Parola a fost schimbata.");
        }
      } else if (cheie == "/PUT_FILE" && refuzaSalvarea) {
        linie("/MSG_DLG Nu mai aveti loc pentru salvari pe server!");
      } else if (cheie == "/PUT_FILE") {
        // Ids follow the last save, so after the last one is deleted its id is used again. Only
        // the first attachment is kept, and the time is offset by a thousandth per id.
        long id = salvari.empty() ? 1 : salvari.back().id + 1;
        std::string octeti = comanda.atasamente.empty() ? "" : comanda.atasamente.front().second;
        salvari.push_back({id, oraServer + 0.001 * static_cast<double>(id), valoare, octeti});
        linie("/MSG_DLG Salvarea a fost primita.");
      } else if (cheie == "/GET_STOC") {
        atasamente.emplace_back("Stoc.dbf", TabelStoc());
      } else if (cheie == "/DEL") {
        if (!refuzaStergerea) {
          std::erase_if(salvari, [&](const Salvare& s) { return s.Id() == valoare; });
        }
        linie(refuzaStergerea ? "/DEL NO" : "/DEL OK");
      } else if (cheie == "/GET_FILE") {
        for (const Salvare& s : salvari) {
          if (s.Id() == valoare && !descarcareFaraAtasament) atasamente.emplace_back(valoare, s.octeti);
        }
      }
    }
    for (const std::string& l : liniiInPlus) linie(l);
    for (const auto& a : atasamenteInPlus) atasamente.push_back(a);
  }
  std::string corp;
  for (const auto& [nume, octeti] : atasamente) {
    linie("#ATTACH " + nume + " : " +
          std::to_string(static_cast<std::int64_t>(octeti.size()) + abatereMarimi));
    corp += octeti;
  }
  linie("/END");
  return linii + corp;
}

// The socket listens before the thread starts, so port_ is set when the constructor returns.
ServerBackupLoopback::ServerBackupLoopback(Comportament comportament) : comportament_(comportament) {
  ascultare_ = AscultaPeLoopback(port_);
  fir_ = std::thread([this] { ruleaza(); });
}

// The serving loops check opreste_ at least every 50 ms, so the join does not hang.
ServerBackupLoopback::~ServerBackupLoopback() {
  opreste_ = true;
  fir_.join();
  ::close(ascultare_);
}

// Uses the same mutex serveste holds while answering, so a change never interleaves with an answer
// being built.
void ServerBackupLoopback::CuCont(const std::function<void(ContFictiv&)>& f) {
  std::lock_guard<std::mutex> blocare(mutex_);
  f(cont_);
}

std::vector<ConexiuneVazuta> ServerBackupLoopback::Conexiuni() {
  std::lock_guard<std::mutex> blocare(mutex_);
  return conexiuni_;
}

void ServerBackupLoopback::pauza() const {
  // pauzaMs_ overrides the behavior; Lent alone pauses 150 ms.
  int ms = pauzaMs_ > 0 ? pauzaMs_ : (comportament_ == Comportament::Lent ? 150 : 0);
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void ServerBackupLoopback::ruleaza() {
  ServesteConexiuni(ascultare_, opreste_, [this](int client) { serveste(client); });
}

void ServerBackupLoopback::serveste(int client) {
  ConexiuneVazuta vazut;
  Legatura l(client, opreste_, comportament_ != Comportament::FaraPong, vazut, asteptariExpirate_);
  try {
    if (comportament_ == Comportament::Tacut) {
      l.AsteaptaInchiderea();
      throw ConexiuneIncheiata{};
    }
    if (comportament_ == Comportament::ZgomotInainteDeIdentificare) {
      l.Zgomot();
      throw ConexiuneIncheiata{};
    }
    if (comportament_ == Comportament::PotopPinguri) {
      l.Potop(cadru(9), kPinguriPotop);
      throw ConexiuneIncheiata{};
    }
    if (comportament_ == Comportament::PotopCereriIdentificare) {
      l.Potop(cadru(12), kCereriIdentificarePotop);
      throw ConexiuneIncheiata{};
    }
    pauza();
    l.Trimite(cadru(12));
    vazut.identificare = l.Asteapta(11);
    std::size_t pozitie = 0;
    const std::string utilizator = CitesteTextIdentificare(vazut.identificare, pozitie);
    const std::string camera = CitesteTextIdentificare(vazut.identificare, pozitie);
    // The email is the user text from its fourth byte on. The password is the first 40 bytes of
    // the second text, with trailing blanks cut. An all-blank text gives an empty password,
    // because npos + 1 is 0.
    const std::string email = utilizator.substr(3);
    std::string parola = camera.substr(0, 40);
    parola.erase(parola.find_last_not_of(' ') + 1);
    if (comportament_ == Comportament::Refuza) {
      l.Trimite(cadru(17));
      throw ConexiuneIncheiata{};
    }
    pauza();
    l.Trimite(cadru(18));
    if (comportament_ == Comportament::InchideDupaAdmitere) throw ConexiuneIncheiata{};

    const std::string anunt = l.Asteapta(2);
    // The command's size is the announcement's first int32; packets accumulate until they reach
    // it.
    const auto marime = static_cast<std::size_t>(int32(anunt, 0));
    pauza();
    l.Trimite(cadru(5));
    std::string comanda;
    while (comanda.size() < marime) {
      comanda += l.Asteapta(19);
      if (comanda.size() < marime) {
        pauza();
        l.Trimite(cadru(1));
      }
    }
    pauza();
    l.Trimite(cadru(20));
    vazut.fisierComanda = comanda;
    vazut.comanda = desparte(comanda);
    if (comportament_ == Comportament::TacutDupaComanda) {
      l.AsteaptaInchiderea();
      throw ConexiuneIncheiata{};
    }
    if (comportament_ == Comportament::ZgomotDupaComanda) {
      l.Zgomot();
      throw ConexiuneIncheiata{};
    }
    std::string raspuns;
    // The answer is cut by behavior, or when the first command's key equals taieRaspunsulLa.
    bool taie = comportament_ == Comportament::InchideInRaspuns;
    {
      std::lock_guard<std::mutex> blocare(mutex_);
      raspuns = cont_.Raspunde(email, parola, vazut.comanda);
      const std::string& primaLinie = vazut.comanda.linii.empty() ? std::string() : vazut.comanda.linii.front();
      if (!cont_.taieRaspunsulLa.empty() && primaLinie.substr(0, primaLinie.find(' ')) == cont_.taieRaspunsulLa) {
        taie = true;
      }
    }
    if (comportament_ == Comportament::CadruScurt) {
      // The length 4 is below the minimum of 8.
      l.Trimite(octeti32(4) + octeti32(8) + "xxxxxxxx");
      l.AsteaptaInchiderea();
      throw ConexiuneIncheiata{};
    }
    if (comportament_ == Comportament::CadruPreaLung) {
      // The length is at the 32 MiB limit, yet only 1000 data bytes follow.
      l.Trimite(octeti32(32 * 1024 * 1024) + octeti32(8) + std::string(1000, 'x'));
      l.AsteaptaInchiderea();
      throw ConexiuneIncheiata{};
    }
    const std::string antetFlux = octeti32(static_cast<std::int32_t>(raspuns.size())) + "\"raspuns\"";
    if (comportament_ == Comportament::TotulIntr_unCadru) {
      // The client asks for each packet; here they all go at once, and the server closes.
      std::string tot = cadru(2, antetFlux);
      for (std::size_t p = 0; p < raspuns.size(); p += marimePachet_) {
        tot += cadru(19, raspuns.substr(p, marimePachet_));
      }
      l.Trimite(tot);
      throw ConexiuneIncheiata{};
    }
    pauza();
    l.Trimite(cadru(2, antetFlux));
    l.Asteapta(5);
    for (std::size_t trimisi = 0; trimisi < raspuns.size();) {
      std::string pachet = raspuns.substr(trimisi, marimePachet_);
      trimisi += pachet.size();
      // The last packet carries 5 bytes beyond the announced size.
      if (comportament_ == Comportament::RaspunsMaiLung && trimisi == raspuns.size()) pachet += "PESTE";
      pauza();
      l.Trimite(cadru(19, pachet));
      // Stops once at least half has been sent. A 1000-byte answer in 300-byte packets stops after
      // the second packet, because 600 × 2 ≥ 1000.
      if (taie && trimisi * 2 >= raspuns.size()) {
        throw ConexiuneIncheiata{};
      }
      if (comportament_ == Comportament::ZgomotInRaspuns && trimisi * 2 >= raspuns.size()) {
        l.Zgomot();
        throw ConexiuneIncheiata{};
      }
      // The client must ask with a 1 after every packet but the last, then finish with 20.
      if (trimisi < raspuns.size()) l.Asteapta(1);
    }
    l.Asteapta(20);
    if (comportament_ == Comportament::NuInchide) l.AsteaptaInchiderea();
  } catch (const ConexiuneIncheiata&) {
  } catch (const std::exception&) {
  }
  // The record is stored however the exchange ended, holding only the fields it reached.
  std::lock_guard<std::mutex> blocare(mutex_);
  conexiuni_.push_back(std::move(vazut));
}

}  // namespace zav::test
