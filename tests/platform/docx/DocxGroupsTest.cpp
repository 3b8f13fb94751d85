// Groups of a model: a label with its keywords inside a content control tagged "ZAV4_GRUP" is
// printed only when one of the keywords (or one the tag names) has a value; a printed group leaves
// no control behind, one that goes takes a paragraph it empties along.
#include <gtest/gtest.h>

#include <map>

#include "DocxDocument.h"
#include "DocxTestSupport.h"

namespace {

using namespace zav::docx;
using namespace zav::docx::test;

std::string r(const std::string& text) {
  return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}
std::string p(const std::string& runs) { return "<w:p>" + runs + "</w:p>"; }
/// A group around `content` (runs, or whole paragraphs).
std::string g(const std::string& content, const std::string& tag = "ZAV4_GRUP") {
  return "<w:sdt><w:sdtPr><w:tag w:val=\"" + tag + "\"/></w:sdtPr><w:sdtContent>" + content +
         "</w:sdtContent></w:sdt>";
}
std::string cell(const std::string& paragraphs) {
  return "<w:tbl><w:tr><w:tc>" + paragraphs + "</w:tc></w:tr></w:tbl>";
}

std::string filled(const std::string& body, const std::map<std::string, std::string>& values) {
  DocxDocument document = DocxDocument::fromBytes(docxWithBody(body), "model.docx");
  std::vector<Replacement> replacements;
  for (const Keyword& keyword : document.keywords()) {
    replacements.push_back({values.at(keyword.key)});
  }
  document.replace(replacements);
  return document.bytes();
}

TEST(DocxGroups, ALabelIsPrintedOnlyWithAValueAndNoControlIsLeft) {
  struct Case {
    const char* name;
    std::string body;
    std::map<std::string, std::string> values;
    std::vector<std::string> texts;
  };
  const std::string adresa =
      p(r("Str. Lunga") + g(r(", nr. ") + r("#NR#")) + g(r(", ap. #AP#")) + r("."));
  const std::string identitate =
      p(r("Ion") + g(r(", act de identitate") + g(r(" seria #S#")) + g(r(" nr. #N#")) +
                         g(r(", eliberat la #D#")),
                     "ZAV4_GRUP S N") +
        r("."));
  const std::vector<Case> cases{
      {"value", adresa, {{"NR", "5"}, {"AP", "2"}}, {"Str. Lunga, nr. 5, ap. 2."}},
      {"empty values", adresa, {{"NR", ""}, {"AP", ""}}, {"Str. Lunga."}},
      {"blank values", adresa, {{"NR", " "}, {"AP", "\r\n"}}, {"Str. Lunga."}},
      {"one of two", adresa, {{"NR", ""}, {"AP", "2"}}, {"Str. Lunga, ap. 2."}},
      {"nested, a deciding key filled", identitate, {{"S", ""}, {"N", "123"}, {"D", "01.02.2020"}},
       {"Ion, act de identitate nr. 123, eliberat la 01.02.2020."}},
      {"nested, only a key that does not decide", identitate,
       {{"S", ""}, {"N", ""}, {"D", "01.02.2020"}}, {"Ion."}},
      {"a paragraph left empty goes",
       p(r("Inainte")) + p(g(r("Data: #D#"))) + p(g(r("Ora #O#")) + g(r(" minut #M#"))) +
           p(r("Dupa")),
       {{"D", ""}, {"O", ""}, {"M", ""}}, {"Inainte", "Dupa"}},
      {"a paragraph with other text stays", p(r(" ") + g(r("#D#")) + r("x")), {{"D", ""}},
       {" x"}},
      {"whole paragraphs", p(r("A")) + g(p(r("1. REGIMUL")) + p(r("#J#"))) + p(r("B")),
       {{"J", ""}}, {"A", "B"}},
      {"whole paragraphs printed", g(p(r("1. REGIMUL")) + p(r("#J#"))), {{"J", "text\r\nmai"}},
       {"1. REGIMUL", "text", "mai"}},
      {"a line break inside a printed group", p(r("Obs") + g(r(": #O#")) + r(" gata")),
       {{"O", "unu\r\ndoi"}}, {"Obs: unu", "doi gata"}},
      {"no-break spaces are blank", adresa, {{"NR", "\u00A0"}, {"AP", " \u00A0\u202F"}},
       {"Str. Lunga."}},
      {"a table cell keeps one paragraph", cell(p(g(r("Nr. #N#")))), {{"N", ""}}, {""}},
      // A cell must end in a paragraph: one whose whole content goes gets an empty one.
      {"a table cell whose whole paragraphs go",
       cell(g(p("<w:pPr><w:jc w:val=\"center\"/></w:pPr>" + r("Semnatura")) + p(r("#N#")))),
       {{"N", ""}}, {""}},
      {"a table cell whose last paragraphs go", cell(p(r("Agent")) + g(p(r("#N#")))), {{"N", ""}},
       {"Agent"}},
      {"a control of another kind is left alone",
       p(g(r("#N#"), "Altceva") + g(r(" nr. #M#"), "ZAV4_GRUPURI")), {{"N", ""}, {"M", ""}},
       {" nr. "}},
  };
  for (const Case& c : cases) {
    const std::string document = filled(c.body, c.values);
    EXPECT_EQ(textsOf(document), c.texts) << c.name;
    const std::string xml = partOf(document, "word/document.xml");
    const bool foreign = c.body.find("Altceva") != std::string::npos;
    EXPECT_EQ(xml.find("ZAV4_GRUP\""), std::string::npos) << c.name << "\n" << xml;
    if (!foreign) {
      EXPECT_EQ(xml.find("<w:sdt"), std::string::npos) << c.name << "\n" << xml;
    }
    // Every table cell ends in a paragraph.
    EXPECT_EQ(xml.find("</w:tbl></w:tc>"), std::string::npos) << c.name << "\n" << xml;
    EXPECT_EQ(xml.find("<w:tc></w:tc>"), std::string::npos) << c.name << "\n" << xml;
  }
  // The paragraph a cell keeps has the look of the first one that went.
  const std::string xml = partOf(
      filled(cell(g(p("<w:pPr><w:jc w:val=\"center\"/></w:pPr>" + r("#N#")))), {{"N", ""}}),
      "word/document.xml");
  EXPECT_NE(xml.find("<w:tc><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr></w:p></w:tc>"),
            std::string::npos)
      << xml;
}

}  // namespace
