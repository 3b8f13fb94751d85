#pragma once
// Small helpers shared by the table, journal, lock and interop tests.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <thread>

#include "Connection.h"
#include "Journal.h"

namespace zav::db {

/// Values in test failures: kind and text.
inline void PrintTo(const Value& value, std::ostream* os) {
  static const char* kinds[] = {"Null", "Number", "Text", "Date", "Boolean"};
  *os << kinds[static_cast<int>(value.kind())] << "(" << value.asText() << ")";
}

}  // namespace zav::db

namespace zav::db::test {

inline std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Runs `work` in a child process and returns its wait status: the child exits with 0 when `work`
/// returns, with 3 when it throws.
inline int childStatus(const std::function<void()>& work) {
  pid_t child = fork();
  if (child == 0) {
    try {
      work();
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

/// Runs `work` in a child process (another program working on the same folder) and waits for it;
/// the test fails when the child fails.
inline void inAnotherProcess(const std::function<void()>& work) {
  const int status = childStatus(work);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process failed";
}

/// Runs `work` in a child process that kills itself when the commit has written `killAfterPages`
/// pages of its tables. Returns true when the child died of SIGKILL.
inline bool runAndKillDuringCommit(int killAfterPages, const std::function<void()>& work) {
  const int status = childStatus([&] {
    setCommitProgressHook([killAfterPages](int pages) {
      if (pages == killAfterPages) ::raise(SIGKILL);
    });
    work();
  });
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

/// Reads `table` of `folder` in a child process of another user ("nobody", when the tests run as
/// root; otherwise the caller has taken the rights away itself). The read must be refused with a
/// message holding every one of `expected`; fails the test otherwise.
inline void expectReadRefusedToAnotherUser(const std::filesystem::path& folder, const std::string& table,
                                           const std::vector<std::string>& expected) {
  const int status = childStatus([&] {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(4);
    try {
      Connection reader(folder);
      reader.readTable(table);
      _exit(1);  // read a half-written table
    } catch (const std::exception& e) {
      const std::string message = e.what();
      bool clear = true;
      for (const std::string& part : expected) clear = clear && message.find(part) != std::string::npos;
      if (!clear) std::fprintf(stderr, "%s\n", e.what());
      _exit(clear ? 0 : 2);
    }
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the half-written table was read; 2: an unclear message";
}

/// True for a journal a commit has not ended: the ended journal a commit leaves beside its table,
/// for the next, is not one (its magic is zeroed).
inline bool journalFile(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (name.ends_with(".mjournal")) return true;
  return name.ends_with("-journal") && fileBytes(path).starts_with("ZAV4JRN");
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// --- another dBase program, which writes the file in place and takes none of our locks ---

constexpr const char* kForeignText = "schimbat de alt program";

/// Writes `bytes` over the file's bytes at `offset`, as another program does.
inline void writeInPlace(const std::filesystem::path& file, std::size_t offset, const std::string& bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  const bool written = fd >= 0 && ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) ==
                                      static_cast<ssize_t>(bytes.size());
  if (fd >= 0) ::close(fd);
  if (!written) throw std::runtime_error("pwrite " + file.string());
}

/// Where the text (ACTIUNE) of row `row` (from 1) of a table of sampleFields() lies in the file's
/// bytes: after the deleted flag, IDLOG, DATAL and ORA.
inline std::size_t textOffset(const std::string& file, int row) {
  const auto headerLength = static_cast<unsigned char>(file[8]) | static_cast<unsigned char>(file[9]) << 8;
  const auto recordLength = static_cast<unsigned char>(file[10]) | static_cast<unsigned char>(file[11]) << 8;
  return headerLength + (row - 1) * recordLength + 1 + 10 + 8 + 12;
}

/// Another program writes `text` over the text of row `row` (from 1) of `Log.dbf` in `folder`,
/// the header left alone.
inline void writeAsAnotherProgram(const std::filesystem::path& folder, int row,
                                  const std::string& text = kForeignText) {
  std::string padded = text;
  padded.resize(120, ' ');
  writeInPlace(folder / "Log.dbf", textOffset(fileBytes(folder / "Log.dbf"), row), padded);
}

/// The text of row `row` (from 1) of a table of sampleFields(), read from the file's bytes.
inline std::string rawText(const std::string& file, int row) {
  std::string text = file.substr(textOffset(file, row), 120);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

/// Sleeps until just after the clock passes the next multiple of `step`.
inline void sleepIntoTheNextSecond(std::chrono::seconds step = std::chrono::seconds(1)) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::this_thread::sleep_for(step - (now % step) + std::chrono::milliseconds(20));
}

inline FieldDef charField(std::string name, int length) { return {std::move(name), FieldType::Char, length, 0}; }
inline FieldDef numberField(std::string name, int length, int decimals = 0) {
  return {std::move(name), FieldType::Numeric, length, decimals};
}
inline FieldDef dateField(std::string name) { return {std::move(name), FieldType::Date, 8, 0}; }

/// A small table of the registry's kinds of columns.
inline std::vector<FieldDef> sampleFields() {
  return {numberField("IDLOG", 10), dateField("DATAL"), charField("ORA", 12), charField("ACTIUNE", 120)};
}

// The act table's 139 columns as "NAME TYPE" pairs: Cn is CHAR(n), Nn is DECIMAL(n,0), D is DATE.
constexpr const char* kActeColumns =
    "IDACT N10 IDDOS N10 ANACT N6 TIPACT C12 DENACT C100 NRACT C12 NRKEY C24 DATAACT D "
    "NUMESOL C80 CNPSOL C13 CISERIASOL C4 CINRSOL C10 CIPOLSOL C32 CIDATASOL D JUDSOL C32 "
    "LOCSOL C32 SATSOL C24 STRSOL C32 NRSOL C16 SCSOL C16 ETSOL C10 APSOL C10 CODSOL C7 "
    "TARASOL C60 TELSOL C24 EMAILSOL C40 REPREZSOL C80 CUISOL C20 TITREPSOL C1 IMPREPSOL C1 "
    "JUDIMOB C32 LOCIMOB C32 SATIMOB C24 STRIMOB C32 NRIMOB C16 SCIMOB C16 ETIMOB C10 "
    "APIMOB C10 CODIMOB C7 NRCADIMOB C32 CARTEIMOB C40 SUPIMOB C24 TEREN C1 CONSTR C1 "
    "EXTRASCF C1 PLANST70 C1 COMUNICARE C1 NRCERERE C12 DATACERERE D DOCURB C254 "
    "HOTARARE C254 ANEXAGIS C1 ANEXAPLAN C1 TAXA C24 CHITANTA C64 DATACHIT D DATATRANS D "
    "ACTREGE C254 ACTREGT C254 OPERATIUNE C60 DESCR_OP C254 ANEXADOC C1 ANEXAPROP C1 "
    "ANEXAPROC C1 MOTIVREF C254 REZULTAT C1 ARHSEF C80 SCOPINV C254 TIPLUCRARE C60 "
    "TIPOBIECT C30 TIPDEMOL C30 NRPROIECT C30 DATAPROIECT D PROIECTANT C100 VALOAREINV C24 "
    "DURATAINV C20 ANEXEPROIECT C254 NRCU C12 DATACU D CUEMITENT C100 SITREG C30 INCART C20 "
    "NRAUTV C12 DATAAUTV D EMITAUTV C80 DENPROIECT C100 NOTFAZA C30 NOTCAT C180 NOTANEXE C24 "
    "NOTREAS C24 NOTCLAR C254 NOTMOTIV C254 NOTRESP D NOTINCEP D NOTFINAL D NOTRECEP D "
    "AVIZCAT C32 AVIZANEX C24 AVIZCOND C8 AVIZALTE C254 AVIZVAL C80 AVIZPER C100 "
    "AVPRBAZA C24 AVPRINST C120 AVPROBIECT C254 AVPRREZ C1 AVPRMOD C254 AVPRANEX C1 "
    "CTRLAGENT C80 CTRLROLE C80 CTRLLEGIT C30 CTRLEMIT C100 CTRLORA C8 CTRLFAPTA C254 "
    "CTRL144 C254 CTRL570 C254 CTRLAM144 C24 CTRLAM570 C24 CTRLAV144 C1 CTRLAV570 C1 "
    "CTRLMEAS C254 CTRLTERM D CTRLWIT C80 CTRLNOTE C254 CTRLOBIEC C254 CTRLCOM C24 "
    "CTRLREC C64 CTRLPLATA C24 CTRLORG C1 CTRLDATPL D CTRLSTAD C20 OBSERVATII C160 "
    "IDJURIDIC N10 IDECONOM N10 IDTEHNIC N10 IDRETELE N10 ETAPAANT C60 DOCX1 C254 DOCX2 C254 ";

inline std::vector<FieldDef> acteFields() {
  std::vector<FieldDef> fields;
  std::istringstream in(kActeColumns);
  std::string name, type;
  while (in >> name >> type) {
    if (type == "D") {
      fields.push_back(dateField(name));
    } else if (type[0] == 'N') {
      fields.push_back(numberField(name, std::stoi(type.substr(1))));
    } else {
      fields.push_back(charField(name, std::stoi(type.substr(1))));
    }
  }
  return fields;
}

/// Appends `count` rows numbered from 1 in one statement.
inline void appendRows(Connection& connection, const std::string& table, int count) {
  Connection::StatementScope scope(connection);
  DbfTable& t = connection.writeTable(table);
  for (int i = 1; i <= count; ++i) {
    auto r = t.appendRecord();
    t.setValue(r, 0, Value(i));
    t.setValue(r, 1, Value(Date{2024, 1 + i % 12, 1 + i % 28}));
    t.setValue(r, 3, Value("Rândul " + std::to_string(i) + " șțăîâ"));
  }
  scope.commit();
}

}  // namespace zav::db::test
