// The frame codec: frames come out whole and in order however the bytes are cut, impossible
// lengths are refused, and the identification and stream payloads have their exact bytes.
#include <gtest/gtest.h>

#include "CadreTCP.h"

using namespace zav::shell::tcp;

namespace {

// Feeds `octeti` to one decoder in pieces cut at the ascending positions in `taieturi` and drains
// every finished frame after each piece. For example, cuts {3, 10} give pieces [0,3), [3,10) and
// [10,end). It then checks that no bytes are left buffered.
std::vector<Cadru> decodeaza(const std::string& octeti, const std::vector<std::size_t>& taieturi) {
  DecodorCadre decodor;
  std::vector<Cadru> cadre;
  std::size_t inceput = 0;
  auto scoate = [&] {
    while (auto c = decodor.Urmatorul()) cadre.push_back(*c);
  };
  for (std::size_t taietura : taieturi) {
    decodor.Adauga(std::string_view(octeti).substr(inceput, taietura - inceput));
    scoate();
    inceput = taietura;
  }
  decodor.Adauga(std::string_view(octeti).substr(inceput));
  scoate();
  EXPECT_EQ(decodor.Ramase(), 0u);
  return cadre;
}

}  // namespace

TEST(CadreTCP, EveryWayOfCuttingTheBytesGivesTheSameFrames) {
  const std::string flux = CodificaCadru(CodAdmis) + CodificaCadru(CodMesajText, "Buna ziua") +
                           CodificaCadru(CodPachetFlux, std::string(300, '\x7F')) + CodificaCadru(CodPing);
  // With no cut, the frames come from one piece; these are the frames every other cutting must
  // reproduce.
  const std::vector<Cadru> asteptat = decodeaza(flux, {});
  ASSERT_EQ(asteptat.size(), 4u);
  EXPECT_EQ(asteptat[1].cod, CodMesajText);
  EXPECT_EQ(asteptat[1].date, "Buna ziua");
  EXPECT_EQ(asteptat[2].date.size(), 300u);
  EXPECT_TRUE(asteptat[3].date.empty());

  // The cuttings tried are every byte on its own, a single cut at every position, and triples i,
  // i+3, i+7 stepping by 7.
  std::vector<std::size_t> octetCuOctet;
  for (std::size_t i = 1; i < flux.size(); ++i) octetCuOctet.push_back(i);
  std::vector<std::vector<std::size_t>> taieturi = {octetCuOctet};
  for (std::size_t i = 1; i < flux.size(); ++i) taieturi.push_back({i});
  for (std::size_t i = 1; i + 7 < flux.size(); i += 7) taieturi.push_back({i, i + 3, i + 7});
  for (const auto& t : taieturi) {
    const std::vector<Cadru> cadre = decodeaza(flux, t);
    ASSERT_EQ(cadre.size(), asteptat.size());
    for (std::size_t i = 0; i < cadre.size(); ++i) {
      EXPECT_EQ(cadre[i].cod, asteptat[i].cod);
      EXPECT_EQ(cadre[i].date, asteptat[i].date);
    }
  }
}

TEST(CadreTCP, AFrameIsReturnedOnlyWhenItsLastByteArrived) {
  const std::string cadru = CodificaCadru(CodMesajText, "abc");
  DecodorCadre decodor;
  // All but the last byte arrive, so no frame comes out, yet all of those bytes stay buffered.
  decodor.Adauga(cadru.substr(0, cadru.size() - 1));
  EXPECT_FALSE(decodor.Urmatorul());
  EXPECT_EQ(decodor.Ramase(), cadru.size() - 1);
  decodor.Adauga(cadru.substr(cadru.size() - 1));
  auto c = decodor.Urmatorul();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->date, "abc");
}

TEST(CadreTCP, ImpossibleLengthsAreProtocolErrors) {
  struct Caz {
    std::int32_t lungime;
    bool eroare;
  };
  // The length field counts the 8 header bytes, so 8 is the smallest frame (empty data). A refused
  // length clears the buffer. An accepted one at the maximum only waits, since its data has not
  // arrived.
  for (const Caz& caz : {Caz{-1, true}, Caz{0, true}, Caz{7, true}, Caz{8, false},
                         Caz{kLungimeMaximaCadru, false}, Caz{kLungimeMaximaCadru + 1, true},
                         Caz{INT32_MIN, true}}) {
    SCOPED_TRACE(caz.lungime);
    std::string antet;
    ScrieInt32(antet, caz.lungime);
    ScrieInt32(antet, CodMesajText);
    DecodorCadre decodor;
    decodor.Adauga(antet);
    if (caz.eroare) {
      EXPECT_THROW(decodor.Urmatorul(), EroareProtocol);
      EXPECT_EQ(decodor.Ramase(), 0u);
    } else {
      EXPECT_NO_THROW(decodor.Urmatorul());
    }
  }
}

TEST(CadreTCP, IdentificationTextsHaveTheirExactBytes) {
  using namespace std::string_literals;
  const std::string x255(255, 'x'), x256(256, 'x'), x300(300, 'x');
  struct Caz {
    std::string text;
    std::string octeti;
  };
  // Lengths are little-endian: 256 is 00 01 00 00, and 300 (0x012C) is 2C 01 00 00.
  const Caz cazuri[] = {
      {"107a@b.ro", "\x06\x09" "107a@b.ro"s},
      {"", "\x06\x00"s},
      // Plain ASCII of up to 255 bytes has a one-byte length; longer text an int32 one.
      {x255, "\x06\xFF"s + x255},
      {x256, "\x0C\x00\x01\x00\x00"s + x256},
      {x300, "\x0C\x2C\x01\x00\x00"s + x300},
      // "Iași" goes as UTF-8 with the cedilla letter of the server's code page.
      {"Ia\xC8\x99i", "\x14\x05\x00\x00\x00" "Ia\xC5\x9Fi"s},
      {"\xC8\x98\xC8\x9A\xC8\x9B\xC4\x83", "\x14\x08\x00\x00\x00" "\xC5\x9E\xC5\xA2\xC5\xA3\xC4\x83"s},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.text.size());
    EXPECT_EQ(CodificaTextIdentificare(caz.text), caz.octeti);
  }
  // The identification is the two encoded texts back to back, user first.
  EXPECT_EQ(DateIdentificare("U", "R"), "\x06\x01U\x06\x01R"s);
}

TEST(CadreTCP, StreamAnnouncementsAndRelayedPacketsAreBoundsChecked) {
  using namespace std::string_literals;
  // The announcement is the size as a little-endian int32 (258 is 02 01 00 00), followed by the
  // description as given.
  EXPECT_EQ(DateAnuntFlux(258, "\"trimit\""), "\x02\x01\x00\x00\"trimit\""s);
  AnuntFlux anunt = CitesteAnuntFlux("\x10\x00\x00\x00"s);
  EXPECT_EQ(anunt.marime, 16);
  EXPECT_EQ(anunt.descriere, "");
  EXPECT_THROW(CitesteAnuntFlux("\x10\x00\x00"s), EroareProtocol);

  // The last four bytes give the length of the name just before them, and whatever precedes the
  // name is the data. With 3, the name is "Ion" and the data is "date".
  PachetDeLaClient pachet = CitestePachetDeLaClient("dateIon\x03\x00\x00\x00"s);
  EXPECT_EQ(pachet.date, "date");
  EXPECT_EQ(pachet.nume, "Ion");
  // The rejected packets have a name length of 4 with only 3 bytes before it, a length of -1, and
  // fewer than the four trailing length bytes.
  EXPECT_THROW(CitestePachetDeLaClient("Ion\x04\x00\x00\x00"s), EroareProtocol);
  EXPECT_THROW(CitestePachetDeLaClient("Ion\xFF\xFF\xFF\xFF"s), EroareProtocol);
  EXPECT_THROW(CitestePachetDeLaClient("\x00\x00"s), EroareProtocol);

  // Names split on both CRLF and a bare LF.
  EXPECT_EQ(CitesteListaNume("Ion\r\nMaria\nDan"), (std::vector<std::string>{"Ion", "Maria", "Dan"}));
}
