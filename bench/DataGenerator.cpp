/*
 * Turns a DataPlan into the registry's six tables through one db::Connection. FolderWriter writes
 * the tables in a fixed order, each in its own committed transaction, except acts and regime
 * texts. Those two share one transaction so each certificate's four regime ids are taken just
 * before its act row is written. A Random seeded from the options decides the details the plan
 * leaves open (phones, emails, links, log times), so the same options give the same rows.
 * regimeChunks encodes a regime text and splits it into the rows of Regimuri.dbf.
 */
#include "DataGenerator.h"

#include <cstdio>

#include "ActChains.h"
#include "ActRow.h"
#include "Connection.h"
#include "TableSchemas.h"

namespace zav::bench {

namespace {

// Only the last kLogRows acts get a log row.
constexpr int kLogRows = 1000;  // the registry keeps the last 1000 change-log rows

// The encoded form of one UTF-8 character of a regime text.
std::string encodeCharacter(std::string_view character) {
  // Only the lead byte is tested. Bytes of a multibyte character are all 0x80 or above, so such a
  // character passes through unchanged.
  unsigned char c = static_cast<unsigned char>(character[0]);
  if (c == '\t') return "\\t";
  if (c == '\n') return "\\n";
  if (c == '\r') return "\\r";
  if (c == '\\') return "\\\\";
  if (c < 32) {
    char buffer[8];
    // Any other control byte becomes a four-character escape: byte 1 gives "\x01".
    std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
    return buffer;
  }
  return std::string(character);
}

std::size_t characterLength(unsigned char lead) {
  // UTF-8 length from the lead byte: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4. A
  // continuation byte (0x80–0xBF) in lead position is taken as a two-byte lead.
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Writes the tables of one plan; each table is written in one transaction.
class FolderWriter {
 public:
  FolderWriter(const std::filesystem::path& folder, const GeneratorOptions& options)
      : connection_(folder), random_(options.seed ^ 0x5A56344243ULL) {}

  GeneratedCounts write(const DataPlan& plan) {
    counts_.dossiers = static_cast<int>(plan.dossiers.size());
    counts_.acts = static_cast<int>(plan.acts.size());
    counts_.years = static_cast<int>(plan.nextNumberByYear.size());
    // Every table draws from `random_`, so the order of these calls decides which draws each table
    // gets; reordering them changes the rows written for the same seed.
    writeDossiers(plan);
    writeActsAndRegimes(plan);
    writeNextNumbers(plan);
    writeLinks(plan);
    writeLog(plan);
    return counts_;
  }

 private:
  // Creates the table and runs `fill` with a writer on it inside a committed transaction.
  template <typename Fill>
  void writeTable(const char* name, const std::vector<db::FieldDef>& fields, Fill fill) {
    // The table is created before the transaction starts; per the header, this fails when the file
    // already exists.
    connection_.createTable(name, fields);
    connection_.startTransaction();
    RowWriter row(connection_.writeTable(name));
    fill(row);
    connection_.commit();
  }

  void writeDossiers(const DataPlan& plan) {
    writeTable("Dosare.dbf", dosareFields(), [&](RowWriter& row) {
      for (const DossierPlan& d : plan.dossiers) {
        row.newRow();
        row.number("IDDOS", d.id);
        row.date("DATADOS", d.date);
        row.text("TIPDOS", std::string(d.type));
        row.text("ETAPA", d.stage);
        row.date("TERMEN", d.deadline);
        const Person& p = d.applicant;
        row.text("NUMESOL", p.name);
        row.text("CNPSOL", p.cnp);
        row.text("CISeriaSol", p.idSeries);
        row.text("CINrSol", p.idNumber);
        row.text("CIPolSol", p.idIssuer);
        row.date("CIDataSol", p.idDate);
        const Address& a = d.address;
        row.text("JudSol", a.county);
        row.text("LocSol", a.locality);
        row.text("SatSol", a.village);
        row.text("StrSol", a.street);
        row.text("NrSol", a.number);
        row.text("ScSol", a.block);
        row.text("EtSol", a.floor);
        row.text("ApSol", a.flat);
        row.text("CodSol", a.postalCode);
        row.text("TaraSol", "România");
        // Each chance call takes a draw whether or not it succeeds, so the email draw always
        // follows the phone draw.
        if (random_.chance(0.7)) row.text("TelSol", randomPhone(random_));
        if (random_.chance(0.3)) row.text("EmailSol", randomEmail(random_, p.name));
        row.text("ReprezSol", p.representative);
        row.text("CUISol", p.cui);
        row.flag("TitRepSol", !p.representative.empty());
        // Because of &&, the second chance is drawn only when there is a representative, which
        // shifts every later draw.
        row.flag("ImpRepSol", !p.representative.empty() && random_.chance(0.5));
      }
    });
  }

  // Acts in id order; a certificate's four regime texts are written as it is saved.
  void writeActsAndRegimes(const DataPlan& plan) {
    connection_.createTable("Acte.dbf", acteFields());
    connection_.createTable("Regimuri.dbf", regimuriFields());
    connection_.startTransaction();
    RowWriter acts(connection_.writeTable("Acte.dbf"));
    RowWriter regimes(connection_.writeTable("Regimuri.dbf"));
    int nextRegime = 1;
    for (const ActPlan& act : plan.acts) {
      // Zero-initialised, so an act that is not a certificate carries no regime ids.
      RegimeIds ids{};
      if (isCertificate(act.code)) {
        for (int r = 0; r < 4; ++r) {
          // Regime ids run from 1 across all certificates, four per certificate, in act order.
          ids[r] = nextRegime++;
          // Each text asks for a length of 150 to 700.
          writeRegime(regimes, ids[r], regimeText(random_, r, random_.between(150, 700)));
        }
      }
      writeActRow(acts, random_, plan, act, ids);
    }
    connection_.commit();
  }

  void writeRegime(RowWriter& row, int id, const std::string& text) {
    int line = 0;
    for (const std::string& chunk : regimeChunks(text)) {
      row.newRow();
      row.number("IDREG", id);
      // LINIA numbers a regime's chunks from 1.
      row.number("LINIA", ++line);
      row.text("CONTINUT", chunk);
      ++counts_.regimeLines;
    }
  }

  void writeNextNumbers(const DataPlan& plan) {
    writeTable("NrActe.dbf", nrActeFields(), [&](RowWriter& row) {
      for (const auto& [year, next] : plan.nextNumberByYear) {
        row.newRow();
        row.number("ANACT", year);
        row.text("URMATOR", next);
      }
    });
  }

  // Scanned papers attached to about a third of the dossiers; a few paths exceed one column.
  void writeLinks(const DataPlan& plan) {
    static constexpr const char* kPapers[] = {"plan_situatie", "extras_cf", "act_proprietate",
                                              "memoriu_tehnic", "aviz_retele", "releveu"};
    writeTable("DosLink.dbf", dosLinkFields(), [&](RowWriter& row) {
      for (const DossierPlan& d : plan.dossiers) {
        // About 35% of dossiers get one to three papers.
        if (!random_.chance(0.35)) continue;
        int papers = random_.between(1, 3);
        for (int i = 0; i < papers; ++i) {
          std::string path = "/srv/urbanism/scanari/" + std::to_string(d.date.year) + "/dosar_" +
                             std::to_string(d.id) + "/";
          if (random_.chance(0.03))
            path += "documentatie_completa_depusa_de_" + purposeText(random_, 240) + "/";
          path += std::string(random_.pick(kPapers)) + "_" + std::to_string(i + 1) + ".pdf";
          row.newRow();
          // IDLINK numbers links from 1 across all dossiers; the counter doubles as the links
          // count.
          row.number("IDLINK", ++counts_.links);
          row.number("IDDOS", d.id);
          std::string first = fitColumn(path, 254);
          row.text("CALE", first);
          // What fitColumn keeps of the path for the 254 column goes to CALE; any rest goes to
          // CALE2.
          if (first.size() < path.size()) row.text("CALE2", path.substr(first.size()));
        }
      }
    });
  }

  // The change-log lines of the last acts saved.
  void writeLog(const DataPlan& plan) {
    static constexpr const char* kUsers[] = {"URB-PC1\\ioana", "URB-PC2\\mihai", "URB-SEF\\arhitect"};
    writeTable("Log.dbf", logFields(), [&](RowWriter& row) {
      // For 60,000 acts first is 59,000; with 800 acts it is 0, and every act gets a row.
      std::size_t first = plan.acts.size() > kLogRows ? plan.acts.size() - kLogRows : 0;
      // IDLOG continues from dossiers plus skipped acts: with 20,000 dossiers and first = 59,000,
      // the first IDLOG is 79,001.
      int id = static_cast<int>(plan.dossiers.size() + first);
      for (std::size_t i = first; i < plan.acts.size(); ++i) {
        const ActPlan& act = plan.acts[i];
        char time[16];
        // Hours 8 to 16, minutes and seconds 0 to 59, as "HH:MM:SS".
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", random_.between(8, 16),
                      random_.between(0, 59), random_.between(0, 59));
        row.newRow();
        row.number("IDLOG", ++id);
        row.date("DATAL", act.date);
        row.text("ORA", time);
        row.text("ACTIUNE", "Act adaugat ID=" + std::to_string(act.id) + " dosar=" +
                                std::to_string(plan.dossiers[act.dossier].id) + " tip=" +
                                std::string(act.code));
        row.text("UTILIZATOR", random_.pick(kUsers));
        ++counts_.logRows;
      }
    });
  }

  db::Connection connection_;
  Random random_;
  GeneratedCounts counts_;
};

}  // namespace

std::vector<std::string> regimeChunks(const std::string& text) {
  std::vector<std::string> chunks;
  std::string chunk;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size();) {
    // The min keeps a character cut short at the end of the text inside it.
    std::size_t length = std::min(characterLength(text[i]), text.size() - i);
    std::string piece = encodeCharacter(std::string_view(text).substr(i, length));
    // A piece that comes back unchanged counts as one character, whatever its byte length. An
    // escape counts by its length: "\t" counts 2, "\x01" counts 4.
    std::size_t pieceCharacters = piece.size() == length ? 1 : piece.size();
    // The chunk is closed before it would pass 99 characters, so an escape is never split across
    // rows. The "#" is added outside that count.
    if (characters + pieceCharacters > 99) {
      chunks.push_back(chunk + "#");
      chunk.clear();
      characters = 0;
    }
    chunk += piece;
    characters += pieceCharacters;
    i += length;
  }
  // An empty text gives no chunks and so no rows.
  if (!chunk.empty()) chunks.push_back(chunk + "#");
  return chunks;
}

GeneratedCounts generateDataFolder(const std::filesystem::path& folder,
                                   const GeneratorOptions& options) {
  std::filesystem::create_directories(folder);
  DataPlan plan = planData(options);
  // The writer, and the connection it holds, lives only for this one write.
  return FolderWriter(folder, options).write(plan);
}

}  // namespace zav::bench
