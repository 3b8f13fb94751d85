#pragma once
// The paragraphs of printed documents as an independent reader sees them: python-docx, run once
// for a batch of documents.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RunProgram.h"

namespace zav::registry::test {

/// The paragraphs of each document as python-docx reads them, those of the tables included, in
/// document order: one list per document, in the order given.
inline std::vector<std::vector<std::string>> paragrafeDocx(
    const std::vector<std::filesystem::path>& documente) {
  std::vector<std::vector<std::string>> paragrafe;
  constexpr std::size_t kPeProces = 200;
  for (std::size_t inceput = 0; inceput < documente.size(); inceput += kPeProces) {
    std::vector<std::string> argumente{
        "/usr/bin/python3", "-c",
        "import docx, json, sys\n"
        "from docx.oxml.ns import qn\n"
        "from docx.text.paragraph import Paragraph\n"
        "out = []\n"
        "for path in sys.argv[1:]:\n"
        "    d = docx.Document(path)\n"
        "    out.append([Paragraph(p, d).text for p in d.element.body.iter(qn('w:p'))])\n"
        "print(json.dumps(out))\n"};
    const std::size_t sfarsit = std::min(documente.size(), inceput + kPeProces);
    for (std::size_t i = inceput; i < sfarsit; ++i) argumente.push_back(documente[i].string());
    auto citit = zav::test::runProgram(argumente);
    EXPECT_EQ(citit.exitCode, 0) << citit.output;
    const QJsonArray toate = QJsonDocument::fromJson(QByteArray::fromStdString(citit.output)).array();
    EXPECT_EQ(static_cast<std::size_t>(toate.size()), sfarsit - inceput) << citit.output;
    for (std::size_t i = inceput; i < sfarsit; ++i) {
      std::vector<std::string> rand;
      const auto k = static_cast<qsizetype>(i - inceput);
      if (k < toate.size()) {
        for (const auto& linie : toate[k].toArray()) rand.push_back(linie.toString().toStdString());
      }
      paragrafe.push_back(std::move(rand));
    }
  }
  return paragrafe;
}

}  // namespace zav::registry::test
