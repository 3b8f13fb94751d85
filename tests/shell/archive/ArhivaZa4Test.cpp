// The archive format against an independent reader and writer, and hostile archives.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QCryptographicHash>
#include <cstdint>
#include <random>

#include "ArhivaZa4.h"
#include "Cp1250.h"
#include "EroareArhiva.h"
#include "ShellTestSupport.h"
#include "TestEnv.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using zav::test::citesteFisier;
using zav::test::scrieFisier;

namespace {

// Writes the value as four little-endian bytes, going through uint32 so negative values keep their
// two's-complement bits: -1 gives four 0xFF bytes, 256 gives 00 01 00 00.
std::string int32(std::int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

// Compresses into a complete zlib stream with compress2. The buffer is first sized by
// compressBound so the whole output fits, then shrunk to the length compress2 reports.
std::string zlibStream(const std::string& date) {
  uLongf lungime = compressBound(date.size());
  std::string iesire(lungime, '\0');
  compress2(reinterpret_cast<Bytef*>(iesire.data()), &lungime,
            reinterpret_cast<const Bytef*>(date.data()), date.size(), Z_DEFAULT_COMPRESSION);
  iesire.resize(lungime);
  return iesire;
}

// Builds one entry as these tests lay it out: name length, name bytes, declared size, then the
// compressed stream. The stream carries no length of its own, so the next entry starts right where
// it ends.
std::string intrare(const std::string& nume, std::int32_t marime, const std::string& flux) {
  return int32(static_cast<std::int32_t>(nume.size())) + nume + int32(marime) + flux;
}

// Lowercase hex digest, the same form as the third field of each line the independent reader
// prints.
std::string sha256(const std::string& date) {
  return QCryptographicHash::hash(QByteArray::fromStdString(date), QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

std::string hex(const std::string& date) { return QByteArray::fromStdString(date).toHex().toStdString(); }

// Works in 4096-byte blocks: even-numbered blocks repeat the 15-character text and odd ones take
// bytes from mt19937. Byte 100 is in block 0, so it is text[100 % 15], while byte 5000 is random.
// One seed always yields the same bytes.
std::string dateAleatoare(std::size_t n, unsigned samanta) {
  std::mt19937 gen(samanta);
  std::string s(n, '\0');
  // Half random bytes, half repeated text, like tables of records.
  for (std::size_t i = 0; i < n; ++i) s[i] = (i / 4096) % 2 ? static_cast<char>(gen()) : "Dosar urbanism "[i % 15];
  return s;
}

// Every test gets a fresh temporary folder with Data as the source and Out as the unpack target,
// both created before the test body runs.
class ArhivaTest : public ::testing::Test {
 protected:
  zav::test::TempDir dir;
  fs::path date = dir / "Data";
  fs::path iesire = dir / "Out";
  void SetUp() override {
    fs::create_directories(date);
    fs::create_directories(iesire);
  }
};

// Names are compared as hex of their code-page-1250 bytes, the form the archive stores them in.
// The 255-character name is the longest accepted, since 256 is refused below.
TEST_F(ArhivaTest, IndependentReaderReadsWhatWePack) {
  const std::string numeLung(255, 'n');
  const std::string numeRomanesc = "Ștampilă țară.docx";
  std::map<std::string, std::string> fisiere = {
      {"Dosare.dbf", dateAleatoare(700'000, 1)},
      {"ZAV4.set", "[CONST]\nUNITATE=PRIMARIA\n"},
      {numeLung, "x"},
      {numeRomanesc, dateAleatoare(5000, 2)},
  };
  for (const auto& [nume, continut] : fisiere) scrieFisier(date / nume, continut);
  scrieFisier(date / "Gol.dbf", "");  // empty files are left out
  fs::create_directories(date / "Subfolder");

  fs::path arhiva = dir / "salvare.za4";
  ImpacheteazaFisiere(ListaFisiere(date), arhiva);

  auto r = zav::test::ruleazaZa4Tool({"read", QString::fromStdString(arhiva.string())});
  ASSERT_EQ(r.cod, 0) << r.erori;
  // Gol.dbf and Subfolder are not expected, so a line for either one makes the set comparison
  // fail.
  std::set<std::string> asteptat;
  for (const auto& [nume, continut] : fisiere) {
    asteptat.insert(hex(zav::cp1250::fromUtf8(nume)) + " " + std::to_string(continut.size()) + " " +
                    sha256(continut));
  }
  std::set<std::string> citit;
  std::istringstream linii(r.iesire);
  for (std::string linie; std::getline(linii, linie);) citit.insert(linie);
  EXPECT_EQ(citit, asteptat);
}

// Each source file is named after the manifest's length so far, which grows with every line, so no
// two entries share a source.
TEST_F(ArhivaTest, WeUnpackWhatTheIndependentWriterWrites) {
  const std::string numeRomanesc = "Ștampilă.txt";
  std::vector<std::pair<std::string, std::string>> fisiere = {
      {"Acte.dbf", dateAleatoare(300'000, 3)}, {numeRomanesc, "ș"}, {"NrActe.dbf", "1"}};
  std::string manifest;
  for (const auto& [nume, continut] : fisiere) {
    fs::path sursa = dir / ("sursa_" + std::to_string(manifest.size()));
    scrieFisier(sursa, continut);
    manifest += hex(zav::cp1250::fromUtf8(nume)) + "\t" + sursa.string() + "\n";
  }
  scrieFisier(dir / "manifest.txt", manifest);
  fs::path arhiva = dir / "python.za4";
  auto r = zav::test::ruleazaZa4Tool({"write", QString::fromStdString(arhiva.string()),
                                      QString::fromStdString((dir / "manifest.txt").string())});
  ASSERT_EQ(r.cod, 0) << r.erori;

  DespacheteazaArhiva(arhiva, iesire);
  for (const auto& [nume, continut] : fisiere) EXPECT_EQ(citesteFisier(iesire / nume), continut) << nume;
  // The count also catches extra files left in the target, beyond the expected contents.
  EXPECT_EQ(ListaFisiere(iesire).size(), fisiere.size());
}

// The second path does not exist, so packing must fail after the first file.
TEST_F(ArhivaTest, PackingReplacesTheTargetOnlyWhenComplete) {
  fs::path arhiva = dir / "salvare.za4";
  scrieFisier(arhiva, "vechi");
  scrieFisier(date / "a.dbf", "A");
  fs::path disparut = date / "disparut.dbf";
  EXPECT_THROW(ImpacheteazaFisiere({date / "a.dbf", disparut}, arhiva), EroareArhiva);
  EXPECT_EQ(citesteFisier(arhiva), "vechi");
  // Exactly Data, Out and the old archive remain, three entries, so no partial archive is left
  // beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3)
      << "no temporary file is left beside the target";
}

struct ArhivaOstila {
  const char* caz;
  std::string octeti;
};

// The parameter indexes arhiveOstile(), and each test rebuilds that list to pick its case.
class ArhivaOstilaTest : public ArhivaTest, public ::testing::WithParamInterface<int> {};

// Each case spoils one part of a well-formed single entry. bun inflates to "continut", 8 bytes, so
// 8 is the true size and 7 and 9 are off by one either way. mare inflates to 100000 bytes while
// 1000 are declared.
std::vector<ArhivaOstila> arhiveOstile() {
  const std::string bun = zlibStream("continut");
  auto una = [](const std::string& e) { return int32(1) + e; };
  std::string mare = zlibStream(std::string(100'000, 'a'));
  std::string trunchiat = bun.substr(0, bun.size() - 3);
  return {
      {"traversal", una(intrare("../evadat", 8, bun))},
      {"deep traversal", una(intrare("../../home/evadat", 8, bun))},
      {"slash", una(intrare("sub/fisier", 8, bun))},
      {"backslash", una(intrare("..\\evadat", 8, bun))},
      {"dot dot", una(intrare("..", 8, bun))},
      {"dot", una(intrare(".", 8, bun))},
      {"drive", una(intrare("C:evadat", 8, bun))},
      {"NUL in name", una(intrare(std::string("a\0b", 3), 8, bun))},
      {"empty name", una(int32(0) + int32(8) + bun)},
      {"negative name length", una(int32(-5) + "abc" + int32(8) + bun)},
      {"name length 256", una(intrare(std::string(256, 'n'), 8, bun))},
      {"name past the end", una(int32(1000) + "abc")},
      {"negative count", int32(-1)},
      {"huge count", int32(0x7FFFFFFF) + intrare("a", 8, bun)},
      {"count larger than entries", int32(2) + intrare("a", 8, bun)},
      {"huge size", una(intrare("a", 0x7FFFFFFF, bun))},
      {"zero size", una(intrare("a", 0, bun))},
      {"negative size", una(intrare("a", -8, bun))},
      {"inflates to more than the size", una(intrare("a", 7, bun))},
      {"inflates to less than the size", una(intrare("a", 9, bun))},
      {"bomb larger than declared", una(intrare("a", 1000, mare))},
      {"truncated stream", una(intrare("a", 8, trunchiat))},
      {"garbage stream", una(intrare("a", 8, "not a zlib stream at all"))},
      {"truncated header", int32(1) + int32(1)},
      {"empty file", ""},
  };
}

// Besides the thrown error, the places one and two levels above the target must stay empty. A name
// starting with a dot left in the target counts as a half-written file.
TEST_P(ArhivaOstilaTest, IsRefusedAndWritesNothingOutsideTheFolder) {
  const ArhivaOstila caz = arhiveOstile()[GetParam()];
  fs::path arhiva = dir / "ostil.za4";
  scrieFisier(arhiva, caz.octeti);
  fs::path tinta = iesire / "adanc";
  fs::create_directories(tinta);
  EXPECT_THROW(DespacheteazaArhiva(arhiva, tinta), EroareArhiva) << caz.caz;
  EXPECT_FALSE(fs::exists(iesire / "evadat")) << caz.caz;
  EXPECT_FALSE(fs::exists(dir / "evadat")) << caz.caz;
  for (const auto& f : fs::directory_iterator(tinta)) {
    EXPECT_NE(f.path().filename().string().front(), '.') << "no half-written file: " << caz.caz;
  }
}

// One instance per hostile case, from 0 to the list's size.
INSTANTIATE_TEST_SUITE_P(Cazuri, ArhivaOstilaTest,
                         ::testing::Range(0, static_cast<int>(arhiveOstile().size())));

// The independent writer packs a traversal name without complaint, so the refusal checked here is
// the unpacker's alone.
TEST_F(ArhivaTest, IndependentWriterTraversalNameIsRefused) {
  scrieFisier(dir / "continut", "rau");
  scrieFisier(dir / "manifest.txt", hex("../evadat") + "\t" + (dir / "continut").string() + "\n");
  fs::path arhiva = dir / "python.za4";
  auto r = zav::test::ruleazaZa4Tool({"write", QString::fromStdString(arhiva.string()),
                                      QString::fromStdString((dir / "manifest.txt").string())});
  ASSERT_EQ(r.cod, 0) << r.erori;
  EXPECT_THROW(DespacheteazaArhiva(arhiva, iesire), EroareArhiva);
  EXPECT_FALSE(fs::exists(dir / "evadat"));
}

// These cases show that a leading ".." inside a longer name and a colon after a digit pass, while
// a letter followed by a colon and a name of 256 characters are refused.
TEST(NumeIntrare, AcceptsPlainNamesOnly) {
  EXPECT_TRUE(NumeIntrareValid("Dosare.dbf"));
  EXPECT_TRUE(NumeIntrareValid("..ascuns"));
  EXPECT_TRUE(NumeIntrareValid("1:2"));
  EXPECT_FALSE(NumeIntrareValid("d:"));
  EXPECT_FALSE(NumeIntrareValid(std::string(256, 'a')));
}

}  // namespace

namespace {

// Japanese characters have no code-page-1250 form, so packing throws and no archive file is
// created.
TEST(ArhivaNume, AFileNameOutsideTheCodePageIsRefusedBeforeWriting) {
  zav::test::TempDir dir;
  scrieFisier(dir / "Data/日本.txt", "x");
  EXPECT_THROW(ImpacheteazaFisiere(ListaFisiere(dir / "Data"), dir / "s.za4"), EroareArhiva);
  EXPECT_FALSE(fs::exists(dir / "s.za4"));
}

}  // namespace
