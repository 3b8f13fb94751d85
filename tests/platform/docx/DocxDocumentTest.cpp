// The filler on small documents made here: keywords found across runs and marks, replaced with
// the formatting of their first character, bold marks, tabs and line breaks, every other part
// kept, and files that are no .docx refused.
#include <gtest/gtest.h>

#include <map>

#include "DocxDocument.h"
#include "DocxError.h"
#include "DocxTestSupport.h"

namespace {

using namespace zav::docx;
using namespace zav::docx::test;

// A run whose text element keeps its spaces; rPr is written only when properties are given.
std::string r(const std::string& text, const std::string& properties = "") {
  return "<w:r>" + (properties.empty() ? "" : "<w:rPr>" + properties + "</w:rPr>") +
         "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}
// A paragraph, with pPr only when properties are given.
std::string p(const std::string& runs, const std::string& properties = "") {
  return "<w:p>" + (properties.empty() ? "" : "<w:pPr>" + properties + "</w:pPr>") + runs +
         "</w:p>";
}

std::vector<std::string> keysOf(const DocxDocument& document) {
  std::vector<std::string> keys;
  for (const Keyword& keyword : document.keywords()) keys.push_back(keyword.key);
  return keys;
}

/// Fills every keyword from the table (a key it lacks is filled with "?"); returns the package.
std::string fill(const std::string& body, const std::map<std::string, Replacement>& values) {
  DocxDocument document = DocxDocument::fromBytes(docxWithBody(body), "model.docx");
  // One replacement per keyword, at the index keywords() lists it.
  std::vector<Replacement> replacements;
  for (const Keyword& keyword : document.keywords()) {
    auto it = values.find(keyword.key);
    replacements.push_back(it == values.end() ? Replacement{"?"} : it->second);
  }
  document.replace(replacements);
  return document.bytes();
}

TEST(DocxKeywords, AreFoundAcrossRunsAndMarksButNotAcrossBreaksOrOutsideTheMainText) {
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::string> keys;
    std::vector<std::string> texts;  // after filling NUME with "Ion" (others with "?")
  };
  // Spell-check marks hold no text, so a keyword runs across them.
  const std::string proof = "<w:proofErr w:type=\"spellStart\"/>";
  // In "##NUME#" the second sign would close an empty key, so it opens #NUME# instead and the
  // first stays, giving "#Ion"; bracket forms are listed first and upper-cased, and in
  // "#[PRIMAR]#" the bracket form is taken first, leaving "#?#".
  const std::vector<Case> cases{
      {"one run", p(r("Nume: #NUME#.")), {"NUME"}, {"Nume: Ion."}},
      {"spell-check marks and a bookmark between runs",
       p(r("#NU") + proof + r("M", "<w:lang w:val=\"en-US\"/>") +
         "<w:bookmarkStart w:id=\"0\" w:name=\"_GoBack\"/><w:bookmarkEnd w:id=\"0\"/>" +
         r("E#") + "<w:proofErr w:type=\"spellEnd\"/>"),
       {"NUME"},
       {"Ion"}},
      {"an inserted revision, a deleted one and a hyperlink",
       p(r("#N") + "<w:ins w:id=\"1\" w:author=\"a\">" + r("U") + "</w:ins>" +
         "<w:del w:id=\"2\" w:author=\"a\"><w:r><w:delText>XX</w:delText></w:r></w:del>" +
         "<w:hyperlink r:id=\"rId9\">" + r("ME#") + "</w:hyperlink>"),
       {"NUME"},
       {"Ion"}},
      {"a content control", p("<w:sdt><w:sdtPr/><w:sdtContent>" + r("#NUME#") +
                              "</w:sdtContent></w:sdt>"),
       {"NUME"}, {"Ion"}},
      {"lower case, twice", p(r("#nume# si #Nume#")), {"NUME", "NUME"}, {"Ion si Ion"}},
      {"a tab or a break inside is no keyword",
       p(r("#NU") + "<w:r><w:tab/></w:r>" + r("ME# #A") + "<w:r><w:br/></w:r>" + r("B#")),
       {}, {"#NU\tME# #AB#"}},
      {"an empty key, a blank and a sign are no keywords", p(r("## #N E# #N-E# #")), {},
       {"## #N E# #N-E# #"}},
      {"a sign that ends no keyword begins the next", p(r("##NUME# #x #NUME#")),
       {"NUME", "NUME"}, {"#Ion #x Ion"}},
      {"the fixed forms in any case, before the others",
       p(r("#NUME# [Secretar] [primar] [PRIMAR]")), {"PRIMAR", "PRIMAR", "SECRETAR", "NUME"},
       {"Ion ? ? ?"}},
      {"a fixed form takes its text from the others", p(r("#[PRIMAR]# [PRIMAR]#NUME#")),
       {"PRIMAR", "PRIMAR", "NUME"}, {"#?# ?Ion"}},
      {"table cells, nested", "<w:tbl><w:tr><w:tc>" + p(r("#NUME#")) +
                                  "<w:tbl><w:tr><w:tc>" + p(r("#A#")) +
                                  "</w:tc></w:tr></w:tbl></w:tc></w:tr></w:tbl>",
       {"NUME", "A"}, {"Ion", "?"}},
      {"a text box is a story of its own",
       p(r("#NUME#") + "<w:r><w:drawing><w:txbxContent>" + p(r("#BOX#")) +
         "</w:txbxContent></w:drawing></w:r>"),
       {"NUME"}, {"Ion"}},
  };
  // Keys come from a fresh parse; texts from fill with only NUME given, so every other key becomes
  // "?".
  for (const Case& c : cases) {
    DocxDocument document = DocxDocument::fromBytes(docxWithBody(c.body), "model.docx");
    EXPECT_EQ(keysOf(document), c.keys) << c.what;
    EXPECT_EQ(textsOf(fill(c.body, {{"NUME", {"Ion"}}})), c.texts) << c.what;
  }
}

TEST(DocxKeywords, TakeTheDeletedRevisionsInsideThemAlong) {
  std::string body = p(r("#NU") + "<w:del w:id=\"2\" w:author=\"a\"><w:r><w:delText>XX</w:delText></w:r></w:del>" +
                       r("ME#") + "<w:del w:id=\"3\" w:author=\"a\"><w:r><w:delText>YY</w:delText></w:r></w:del>");
  // XX lies between the keyword's first and last characters, so it goes with the keyword; YY
  // follows it.
  std::string xml = partOf(fill(body, {{"NUME", {"Ion"}}}), "word/document.xml");
  EXPECT_EQ(xml.find("XX"), std::string::npos) << xml;
  EXPECT_NE(xml.find("YY"), std::string::npos) << "a deletion after the keyword stays";
}

TEST(DocxKeywords, KeepTheirTextAsWritten) {
  DocxDocument document = DocxDocument::fromBytes(
      docxWithBody(p(r("#nr_") + r("Act#") + r(" [Secretar]"))), "model.docx");
  // [Secretar] is listed first though it comes later; key is upper-cased, while text keeps the
  // case with the split runs joined.
  ASSERT_EQ(document.keywords().size(), 2u);
  EXPECT_EQ(document.keywords()[0].text, "[Secretar]");
  EXPECT_EQ(document.keywords()[1].text, "#nr_Act#");
  EXPECT_EQ(document.keywords()[1].key, "NR_ACT");
}

TEST(DocxFill, ValuesAreTakenLiterallyAndEscaped) {
  // A's value holds "#B#" and markup signs and must come out literally, not scanned again or read
  // as XML; B is empty, so nothing stands between the bars.
  auto texts = textsOf(fill(p(r("#A#|#B#|#C#")),
                            {{"A", {"#B# & <i>"}}, {"B", {""}}, {"C", {"a\x01" "b\xff"}}}));
  // The control byte is gone and the \xff byte comes out as the three bytes expected here.
  EXPECT_EQ(texts, (std::vector<std::string>{"#B# & <i>||ab\xEF\xBF\xBD"}));
}

TEST(DocxFill, TheValueTakesTheFormattingOfTheKeywordsFirstCharacter) {
  // The keyword starts in a Courier italic run and ends in a bold one; only the first character's
  // run decides.
  std::string body = p(r("Catre ", "<w:rFonts w:ascii=\"Arial\"/>") +
                       r("#", "<w:rFonts w:ascii=\"Courier\"/><w:i/>") + r("NUME#", "<w:b/>") +
                       r(" din", "<w:rFonts w:ascii=\"Arial\"/>"));
  auto paragraphs = paragraphsOf(fill(body, {{"NUME", {"Popescu Ion"}}}));
  ASSERT_EQ(paragraphs.size(), 1u);
  EXPECT_EQ(paragraphs[0].text, "Catre Popescu Ion din");
  // "Catre ", the value and " din": the keyword's two runs become one.
  ASSERT_EQ(paragraphs[0].runs.size(), 3u);
  EXPECT_EQ(paragraphs[0].runs[1].text, "Popescu Ion");
  EXPECT_EQ(paragraphs[0].runs[1].font, "Courier");
  EXPECT_TRUE(paragraphs[0].runs[1].italic);
  EXPECT_FALSE(paragraphs[0].runs[1].bold);
}

TEST(DocxFill, ABoldValueGetsARunOfItsOwn) {
  // Both keywords sit in one run with a style, a font and italic.
  std::string body = p(r("[#TEREN#] teren [#CONSTR#]", "<w:rStyle w:val=\"X\"/><w:rFonts w:ascii=\"Arial\"/><w:i/>"));
  // Only TEREN's value is marked bold.
  std::string filled = fill(body, {{"TEREN", {"X", true}}, {"CONSTR", {" "}}});
  auto paragraphs = paragraphsOf(filled);
  ASSERT_EQ(paragraphs.size(), 1u);
  EXPECT_EQ(paragraphs[0].text, "[X] teren [ ]");
  // "[", the bold "X", then "] teren [ ]": CONSTR's value is not bold and stays within the run's
  // text.
  ASSERT_EQ(paragraphs[0].runs.size(), 3u);
  EXPECT_EQ(paragraphs[0].runs[0].text, "[");
  EXPECT_FALSE(paragraphs[0].runs[0].bold);
  EXPECT_EQ(paragraphs[0].runs[1].text, "X");
  EXPECT_TRUE(paragraphs[0].runs[1].bold);
  EXPECT_EQ(paragraphs[0].runs[1].font, "Arial");
  EXPECT_FALSE(paragraphs[0].runs[2].bold);
  // The schema's order of character properties: style, fonts, bold, complex-script bold, italic.
  std::string xml = partOf(filled, "word/document.xml");
  EXPECT_NE(xml.find("<w:rPr><w:rStyle w:val=\"X\"/><w:rFonts w:ascii=\"Arial\"/><w:b/><w:bCs/><w:i/></w:rPr>"),
            std::string::npos)
      << xml;
  // A bold mark switched off in the keyword's run is switched on for the value.
  auto off = paragraphsOf(fill(p(r("#A#", "<w:b w:val=\"0\"/>")), {{"A", {"X", true}}}));
  EXPECT_TRUE(off.at(0).runs.at(0).bold);
}

TEST(DocxFill, LineBreaksMakeParagraphsWithTheSameFormattingAndTabsStay) {
  std::string body =
      p(r("Obs: ") + "<w:hyperlink r:id=\"rId9\">" + r("#OBS#", "<w:i/>") + r(" (fin)") +
            "</w:hyperlink>" + r(" gata."),
        "<w:pStyle w:val=\"Corp\"/><w:sectPr><w:pgSz w:w=\"11906\"/></w:sectPr>") +
      p(r("urmator"));
  // \r\n, \n and \r each split the value, giving four paragraphs from the first, plus "urmator":
  // five; the tab stays inside "doi\tdoi".
  std::string filled = fill(body, {{"OBS", {"unu\r\ndoi\tdoi\nlinia trei\rpatru"}}});
  auto paragraphs = paragraphsOf(filled);
  ASSERT_EQ(paragraphs.size(), 5u);
  const std::vector<std::string> texts{"Obs: unu", "doi\tdoi", "linia trei", "patru (fin) gata.",
                                       "urmator"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(paragraphs[i].text, texts[i]);
    // The four split paragraphs copy the style, but only the last keeps the section break that
    // ended the paragraph before the split.
    if (i < 4) {
      EXPECT_EQ(paragraphs[i].style, "Corp") << i;
      EXPECT_EQ(paragraphs[i].sectionBreak, i == 3) << i;
    }
  }
  // "linia trei" is wholly value, so its first run carries the keyword's italic.
  EXPECT_TRUE(paragraphs[2].runs.at(0).italic);
  // The hyperlink is split with the paragraph: each part stays inside one.
  std::string xml = partOf(filled, "word/document.xml");
  std::size_t links = 0;
  for (std::size_t at = xml.find("<w:hyperlink"); at != std::string::npos;
       at = xml.find("<w:hyperlink", at + 1)) {
    ++links;
  }
  // One hyperlink in each of the four split paragraphs.
  EXPECT_EQ(links, 4u);
}

TEST(DocxFill, EveryOtherPartIsKeptAsItWas) {
  std::string model = docxWithBody(p(r("#A#")));
  DocxDocument document = DocxDocument::fromBytes(model, "model.docx");
  // The single keyword #A# gets "valoare".
  document.replace({{"valoare"}});
  auto before = entriesOf(model);
  auto after = entriesOf(document.bytes());
  // Entries are compared in order: same names and compression methods, and same content except for
  // the main part.
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].name, before[i].name);
    EXPECT_EQ(after[i].method, before[i].method) << before[i].name;
    if (before[i].name != "word/document.xml") {
      EXPECT_EQ(after[i].content, before[i].content) << before[i].name;
    }
  }
}

TEST(DocxFill, TheDocumentElementIsWrittenBackByteForByte) {
  // Whitespace around the paragraph, spaces inside a run and an XML comment, all of which must
  // survive.
  const std::string body = "\n  " + p(r("  a  ") + "<!-- c -->" + r("#A#")) + "\t";
  DocxDocument document = DocxDocument::fromBytes(docxWithBody(body), "model.docx");
  // Replacing #A# by "#A#" leaves the text as it was, so the element can be compared with the
  // model's.
  document.replace({{"#A#"}});
  std::string expected = documentXml(body);
  std::string written = partOf(document.bytes(), "word/document.xml");
  // Only the line break between the declaration and the document element is not kept.
  EXPECT_EQ(written.substr(written.find("<w:document")), expected.substr(expected.find("<w:document")));
}

TEST(DocxOpen, RefusesWhatIsNoTransitionalDocx) {
  const std::string transitionalType =
      "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
  const std::string strictNamespace = "http://purl.oclc.org/ooxml/wordprocessingml/main";
  std::string deep;
  // 1000 nested content controls, which must be refused as too deep.
  for (int i = 0; i < 1000; ++i) deep = "<w:sdt>" + deep + "</w:sdt>";
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  const std::vector<Case> cases{
      {"a renamed .doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(512, '\0'),
       "document Word 97-2003 (.doc)"},
      {"a renamed .rtf", "{\\rtf1\\ansi #NUME#}", "document RTF"},
      {"plain text", "#NUME#", "nu este un document DOCX valid"},
      {"an empty file", "", "nu este un document DOCX valid"},
      {"a zip of something else", zipOf({{"mimetype", "application/vnd.oasis.opendocument.text"}}),
       "nu este un document DOCX valid"},
      {"a strict relationship",
       zipOf({{"[Content_Types].xml", contentTypes()},
              {"_rels/.rels",
               rootRelationships("http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument")},
              {"word/document.xml", documentXml("", strictNamespace)}}),
       "Strict Open XML"},
      {"a strict namespace",
       zipOf({{"[Content_Types].xml", contentTypes()},
              {"_rels/.rels", rootRelationships()},
              {"word/document.xml", documentXml("", strictNamespace)}}),
       "Strict Open XML"},
      {"a macro-enabled document",
       zipOf({{"[Content_Types].xml",
               contentTypes("application/vnd.ms-word.document.macroEnabled.main+xml")},
              {"_rels/.rels", rootRelationships()},
              {"word/document.xml", documentXml("")}}),
       "macrocomenzi"},
      {"a spreadsheet's content type",
       zipOf({{"[Content_Types].xml",
               contentTypes("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml")},
              {"_rels/.rels", rootRelationships()},
              {"word/document.xml", documentXml("")}}),
       "nu este un document DOCX valid"},
      {"no main part",
       zipOf({{"[Content_Types].xml", contentTypes()}, {"_rels/.rels", rootRelationships()}}),
       "lipseste partea word/document.xml"},
      {"a damaged main part",
       zipOf({{"[Content_Types].xml", contentTypes()},
              {"_rels/.rels", rootRelationships()},
              {"word/document.xml", "<w:document"}}),
       "nu este un document DOCX valid"},
      {"nesting no document has",
       zipOf({{"[Content_Types].xml", contentTypes(transitionalType)},
              {"_rels/.rels", rootRelationships()},
              {"word/document.xml", documentXml(deep)}}),
       "prea multe niveluri"},
  };
  for (const Case& c : cases) {
    try {
      // The name passed here must appear in each message.
      DocxDocument::fromBytes(c.bytes, "/date/ModelF_CU_05.docx");
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const DocxError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find("/date/ModelF_CU_05.docx"), std::string::npos) << c.what;
    }
  }
  // open on a path that does not exist throws DocxError as well.
  EXPECT_THROW(DocxDocument::open("/nu/exista.docx"), DocxError);
}

}  // namespace
