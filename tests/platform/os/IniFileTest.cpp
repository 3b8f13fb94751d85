/*
 * Tests the INI settings code. IniDocument parses text, finds values without regard to case, and
 * sets values while keeping every other line. readIniString, writeIniString and writeIniValues
 * work on files stored in code page 1250 with CR LF line ends. Results are checked by their bytes,
 * by python's configparser and by folder listings, and most cases are tables run in a loop that
 * print their input on failure. The last test checks that writeIniValues over two files writes
 * every value or none, and that two paths naming one file lose no value.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "FileOps.h"
#include "IniDocument.h"
#include "IniFile.h"
#include "OsError.h"
#include "TestEnv.h"

namespace {

using zav::os::IniDocument;

// A file that cannot be opened gives an empty string.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void putBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// expected is nullopt where the key must not be found, as distinct from an empty value.
struct LookupCase {
  const char* text;
  const char* section;
  const char* key;
  std::optional<std::string> expected;
};

// The rows show the rules. Section and key match without regard to case, and values are trimmed
// ("0264 " gives "0264"). A key is found only in its own section, so a key before any section is
// not found. Lines starting with ";" are skipped. Only the first '=' splits, so "K=a=b" gives
// "a=b". An empty value is "" rather than nullopt.
TEST(IniDocument, FindsValuesWithoutRegardToCase) {
  const std::array<LookupCase, 10> cases{{
      {"[CONST]\r\nUNITATE=Primaria\r\n", "CONST", "UNITATE", "Primaria"},
      {"[CONST]\nUNITATE=Primaria\n", "const", "unitate", "Primaria"},
      {"[idDos]\nINDEX=15\n", "IDDOS", "INDEX", "15"},
      {"[107]\nTelefon_fax = 0264 \n", "107", "telefon_fax", "0264"},
      {"[A]\nK=1\n[B]\nK=2\n", "B", "K", "2"},
      {"[A]\nX=1\n[B]\nK=2\n", "A", "K", std::nullopt},
      {"K=0\n[A]\n", "A", "K", std::nullopt},
      {"[A]\n;K=1\nK=a=b\n", "A", "K", "a=b"},
      {"[A]\nK=\n", "A", "K", ""},
      {"", "A", "K", std::nullopt},
  }};
  for (const auto& c : cases) {
    EXPECT_EQ(IniDocument::parse(c.text).value(c.section, c.key), c.expected)
        << c.text << " [" << c.section << "] " << c.key;
  }
}

struct WriteCase {
  const char* before;
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

TEST(IniDocument, WritesKeepOtherLines) {
  // The rows show the rules. Every line comes back with CR LF, even lines that were not touched.
  // An existing key keeps its own spelling ("unitate") and gets the new value. A new key goes
  // after X=1 of [A], ahead of the blank line before [B]. A missing section is appended at the
  // end. An unparsable line is kept as it is, and a missing final line end is added.
  const std::array<WriteCase, 6> cases{{
      {"", "CONST", "UNITATE", "P", "[CONST]\r\nUNITATE=P\r\n"},
      {"[CONST]\nunitate=old\n", "CONST", "UNITATE", "new", "[CONST]\r\nunitate=new\r\n"},
      {"; note\n[A]\nX=1\n\n[B]\nY=2\n", "a", "Z", "3",
       "; note\r\n[A]\r\nX=1\r\nZ=3\r\n\r\n[B]\r\nY=2\r\n"},
      {"[A]\nX=1\n", "B", "Y", "2", "[A]\r\nX=1\r\n[B]\r\nY=2\r\n"},
      {"[A]\n  odd line\nX=1\n", "A", "X", "", "[A]\r\n  odd line\r\nX=\r\n"},
      {"[A]\r\nX=1", "A", "Y", "2", "[A]\r\nX=1\r\nY=2\r\n"},
  }};
  for (const auto& c : cases) {
    auto document = IniDocument::parse(c.before);
    document.setValue(c.section, c.key, c.value);
    EXPECT_EQ(document.text(), c.after) << c.before;
  }
}

// A line break in the value, ']' in the section, '=' in the key and an empty key each throw. The
// document is still empty afterwards, so nothing is added before the check fails.
TEST(IniDocument, RefusesLineBreaksAndBrokenNames) {
  IniDocument document;
  EXPECT_THROW(document.setValue("A", "K", "one\r\ntwo"), zav::os::OsError);
  EXPECT_THROW(document.setValue("A]", "K", "v"), zav::os::OsError);
  EXPECT_THROW(document.setValue("A", "K=", "v"), zav::os::OsError);
  EXPECT_THROW(document.setValue("A", "", "v"), zav::os::OsError);
  EXPECT_EQ(document.text(), "");
}

// Covers a missing file, key and section, and then shows that a lookup in another case finds the
// value written.
TEST(IniFile, MissingFileSectionOrKeyGivesTheDefault) {
  zav::test::TempDir dir;
  auto file = dir / "ZAV4.set";
  EXPECT_EQ(zav::os::readIniString(file, "CONST", "UNITATE", "implicit"), "implicit");
  zav::os::writeIniString(file, "CONST", "UNITATE", "Primaria");
  EXPECT_EQ(zav::os::readIniString(file, "CONST", "ALTA", "x"), "x");
  EXPECT_EQ(zav::os::readIniString(file, "INIT", "UNITATE", "y"), "y");
  EXPECT_EQ(zav::os::readIniString(file, "const", "unitate", "z"), "Primaria");
}

TEST(IniFile, StoresRomanianTextInCodePage1250) {
  zav::test::TempDir dir;
  auto file = dir / "ZAV4.set";
  zav::os::writeIniString(file, "CONST", "LOCALIT", "Târgu Mureș, județul Țării");
  // ș and ț are stored in the places of the cedilla letters (0xBA, 0xFE); â î ă as in cp1250.
  EXPECT_EQ(fileBytes(file), "[CONST]\r\nLOCALIT=T\xE2rgu Mure\xBA, jude\xFEul \xDE\xE3rii\r\n");
  // Reading converts the stored bytes back to the same UTF-8 text that was written.
  EXPECT_EQ(zav::os::readIniString(file, "CONST", "LOCALIT", ""), "Târgu Mureș, județul Țării");
}

TEST(IniFile, RefusesUnencodableTextBeforeWriting) {
  zav::test::TempDir dir;
  auto file = dir / "ZAV4.set";
  // The throw must come before the file is touched: its bytes stay the same, and only the file and
  // its lock file may remain in the folder, so no temporary file is left behind.
  zav::os::writeIniString(file, "CONST", "UNITATE", "Primaria");
  std::string before = fileBytes(file);
  EXPECT_ANY_THROW(zav::os::writeIniString(file, "CONST", "UNITATE", "雪"));
  EXPECT_EQ(fileBytes(file), before);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_TRUE(entry.path().filename() == "ZAV4.set" || entry.path().filename() == "ZAV4.set.lock")
        << entry.path();
  }
}

// Writing one key rewrites a hand-made LF file with CR LF throughout, keeps its comment and its
// other key, and updates SERVER through the lower-case name "server".
TEST(IniFile, KeepsForeignLinesAndReadsLfFiles) {
  zav::test::TempDir dir;
  auto file = dir / "GMT.dII";
  putBytes(file, "; written by hand\n[107]\nSERVER=/srv/date\nCALE=/opt/zav4\n");
  zav::os::writeIniString(file, "107", "server", "");
  EXPECT_EQ(fileBytes(file), "; written by hand\r\n[107]\r\nSERVER=\r\nCALE=/opt/zav4\r\n");
}

TEST(IniFile, AWriteIntoAMissingFolderFailsWithAMessage) {
  zav::test::TempDir dir;
  try {
    zav::os::writeIniString(dir / "absent" / "ZAV4.set", "A", "K", "v");
    FAIL() << "expected a failure";
  } catch (const zav::os::OsError& error) {
    const std::string mesaj = error.what();
    EXPECT_NE(mesaj.find("ZAV4.set nu poate fi scris"), std::string::npos) << mesaj;
    // Nobody else holds it: the clerk is not sent to wait for another program.
    EXPECT_EQ(mesaj.find("folosit de alt program"), std::string::npos) << mesaj;
  }
  // writeIniValues must fail the same way and name the file it could not write.
  try {
    zav::os::writeIniValues({{dir / "absent" / "GMT.dII", "107", "K", "v"}});
    FAIL() << "expected a failure";
  } catch (const zav::os::OsError& error) {
    EXPECT_NE(std::string(error.what()).find("GMT.dII nu poate fi scris"), std::string::npos)
        << error.what();
  }
}

/// What python's configparser (interpolation off) reads from the file after decoding cp1250.
std::string readWithConfigParser(const std::filesystem::path& file, const std::string& section,
                                 const std::string& key) {
  // Decoding cp1250 before parsing makes python read the stored bytes. Interpolation is off, so
  // '%' and "$(x)" come back literally. A missing section or key makes p.get raise, which gives a
  // nonzero exit status.
  std::string script =
      "import configparser,sys\n"
      "p=configparser.ConfigParser(interpolation=None)\n"
      "p.read_string(open(sys.argv[1],'rb').read().decode('cp1250'))\n"
      "sys.stdout.buffer.write(p.get(sys.argv[2],sys.argv[3]).encode('utf-8'))\n";
  auto scriptFile = file.parent_path() / "read_ini.py";
  putBytes(scriptFile, script);
  // The script, the file, the section and the key are each passed to the shell in single quotes.
  std::string command = "/usr/bin/python3 '" + scriptFile.string() + "' '" + file.string() +
                        "' '" + section + "' '" + key + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot start python3");
  std::string out;
  char buffer[256];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int status = ::pclose(pipe);
  if (status != 0) throw std::runtime_error("python3 configparser failed on " + file.string());
  return out;
}

TEST(IniFile, AnIndependentReaderReadsWhatWeWrite) {
  zav::test::TempDir dir;
  auto file = dir / "ZAV4.set";
  struct Entry {
    const char* section;
    const char* key;
    const char* value;
    const char* readByPython;  // cp1250 has the cedilla letters where we keep ș and ț
  };
  // A null readByPython means python must read back exactly the value written. The values hold ';'
  // and '#' in mid-line, '%' signs, a numeric section, and a ':' that configparser also accepts as
  // a delimiter; the value still comes back whole because '=' comes first.
  const std::array<Entry, 6> entries{{
      {"CONST", "UNITATE", "Primăria comunei Șieu-Odorhei", "Primăria comunei Şieu-Odorhei"},
      {"CONST", "ADRESA", "Str. 1 Mai nr. 5; et. 2 # 3", nullptr},
      {"INIT", "WIN", "a%b%%c$(x)", nullptr},
      {"IDDOS", "INDEX", "15", nullptr},
      {"107", "CALESALVARI", "/media/D:/Salvari_Date", nullptr},
      {"CONST", "LASTPACK", "6535", nullptr},
  }};
  // All entries go into one file, one write after another, before any is read, so each write must
  // keep the earlier ones.
  for (const auto& e : entries) zav::os::writeIniString(file, e.section, e.key, e.value);
  for (const auto& e : entries) {
    EXPECT_EQ(readWithConfigParser(file, e.section, e.key),
              e.readByPython ? e.readByPython : e.value)
        << e.key;
  }
}

}  // namespace

namespace {

TEST(IniFile, AWriteKeepsTheFilePermissions) {
  zav::test::TempDir dir;
  auto file = dir / "ZAV4.set";
  zav::os::writeIniString(file, "A", "K", "1");
  // 0664 differs from the mode a new file gets under the common umask 022, so a write that did not
  // keep the mode would show up here.
  std::filesystem::permissions(file, std::filesystem::perms(0664));
  zav::os::writeIniString(file, "A", "K", "2");
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0664));
}

}  // namespace

namespace {

namespace fs = std::filesystem;
using zav::os::IniValue;

/// What a folder holds: every name and each file's bytes, the writers' lock files left out.
std::map<std::string, std::string> folderContents(const fs::path& folder) {
  // Lock files are skipped because writers may leave them. A subfolder is recorded as "<folder>",
  // and the map keeps names sorted so snapshots compare equal.
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".lock") continue;
    contents[entry.path().filename().string()] = entry.is_regular_file() ? fileBytes(entry.path()) : "<folder>";
  }
  return contents;
}

// The administration's settings go into the data folder's ZAV4.set and the local one: a value
// either file cannot hold, or a file that cannot be read or written, leaves both as they were.
TEST(IniFile, ValuesOfTwoFilesAreWrittenAllOrNone) {
  zav::test::TempDir dir;
  const fs::path date = dir / "date/ZAV4.set";
  const fs::path locala = dir / "local/ZAV4.set";
  fs::create_directories(date.parent_path());
  fs::create_directories(locala.parent_path());
  putBytes(date, "[CONST]\r\nUNITATE=Veche\r\nLOCALIT=Sat\r\n");
  putBytes(locala, "[CONST]\r\nOPERATOR=ANA\r\n");
  // A folder where a settings file should be, so that reading it as a file fails.
  fs::create_directories(dir / "dosar/ZAV4.set");  // a folder where a settings file should be
  struct Case {
    const char* what;
    IniValue second;
  };
  // In each case the first two values are valid for the data file and only the third fails. Both
  // folders must then equal the snapshot, so neither of the first two values may reach the data
  // file.
  const Case cases[] = {
      {"a line break in the second file's value", {locala, "CONST", "OPERATOR", "ION\nPOP"}},
      {"a letter code page 1250 lacks", {locala, "CONST", "OPERATOR", "\xCE\xA9MEGA"}},
      {"an emoji", {locala, "CONST", "OPERATOR", "ION \xF0\x9F\x98\x80"}},
      {"a folder that does not exist", {dir / "lipsa/ZAV4.set", "CONST", "OPERATOR", "ION"}},
      {"a settings file that cannot be read", {dir / "dosar/ZAV4.set", "CONST", "OPERATOR", "ION"}},
  };
  // The snapshot is taken once, so every case must also undo anything an earlier case might have
  // left.
  const auto before = std::make_pair(folderContents(date.parent_path()), folderContents(locala.parent_path()));
  for (const Case& c : cases) {
    EXPECT_ANY_THROW(zav::os::writeIniValues(
        {{date, "CONST", "UNITATE", "Noua"}, {date, "CONST", "LOCALIT", "Oras"}, c.second}))
        << c.what;
    EXPECT_EQ(std::make_pair(folderContents(date.parent_path()), folderContents(locala.parent_path())), before)
        << c.what;
  }
  // Two paths of one file are one file: neither value is lost.
  zav::os::writeIniValues({{date, "CONST", "UNITATE", "Noua"},
                           {locala, "CONST", "OPERATOR", "ION POP"},
                           {dir / "date/../date/ZAV4.set", "CONST", "LOCALIT", "Oraș"}});
  // UNITATE comes through the plain path and LOCALIT through "date/../date", so both must land in
  // the same file; the ș of "Oraș" is stored as 0xBA.
  EXPECT_EQ(fileBytes(date), "[CONST]\r\nUNITATE=Noua\r\nLOCALIT=Ora\xBA\r\n");
  EXPECT_EQ(fileBytes(locala), "[CONST]\r\nOPERATOR=ION POP\r\n");
}

}  // namespace
