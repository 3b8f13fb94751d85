/*
 * Scans each paragraph's plain text for keywords in three passes that share a per-character
 * "taken" mask: "[PRIMAR]", then "[Secretar]", then "#key#". Each pass skips characters an earlier
 * pass took, so the order of the calls in findKeywords decides which kind wins where matches
 * overlap. Each hit records its paragraph, its byte range and its key.
 */
#include "KeywordFinder.h"

#include <cctype>
#include <string_view>

namespace zav::docx {

namespace {

// Only ASCII letters, digits and "_" count, so any byte of a multibyte UTF-8 character ends a key.
bool isKeyChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

/// The characters of every paragraph that a keyword already took.
using Taken = std::vector<std::vector<bool>>;

// Marks the range as taken and derives the key by dropping the first and last characters:
// "#nr_act#" gives "NR_ACT", and "[Secretar]" gives "SECRETAR".
FoundKeyword found(const std::vector<ParagraphText>& paragraphs, Taken& taken, std::size_t p,
                   std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i) taken[p][i] = true;
  FoundKeyword keyword;
  keyword.paragraph = p;
  keyword.begin = begin;
  keyword.end = end;
  keyword.text = paragraphs[p].chars.substr(begin, end - begin);
  keyword.key = upper(std::string_view(keyword.text).substr(1, keyword.text.size() - 2));
  return keyword;
}

/// Every occurrence of a fixed keyword, ignoring the case of its letters.
void findFixed(const std::vector<ParagraphText>& paragraphs, Taken& taken, std::string_view word,
               std::vector<FoundKeyword>& out) {
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    const std::string& chars = paragraphs[p].chars;
    for (std::size_t i = 0; i + word.size() <= chars.size(); ++i) {
      // The first byte is compared without case folding, which is enough because both fixed words
      // start with "[".
      if (chars[i] != word.front()) continue;
      bool match = true;
      for (std::size_t k = 0; k < word.size() && match; ++k) {
        match = !taken[p][i + k] && std::toupper(static_cast<unsigned char>(chars[i + k])) ==
                                        std::toupper(static_cast<unsigned char>(word[k]));
      }
      if (match) {
        out.push_back(found(paragraphs, taken, p, i, i + word.size()));
        // Skips past the match, so the next search starts after it.
        i += word.size() - 1;
      }
    }
  }
}

void findBetweenHashes(const std::vector<ParagraphText>& paragraphs, Taken& taken,
                       std::vector<FoundKeyword>& out) {
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    const std::string& chars = paragraphs[p].chars;
    const std::vector<bool>& used = taken[p];
    std::size_t i = 0;
    while (i < chars.size()) {
      if (chars[i] != '#' || used[i]) {
        ++i;
        continue;
      }
      std::size_t j = i + 1;
      while (j < chars.size() && !used[j] && isKeyChar(chars[j])) ++j;
      // A match needs at least one key character and a closing "#" that is not taken. For example,
      // in "##a#" the first "#" stops at once with j = i + 1; the search resumes at the second "#"
      // and finds "#a#".
      if (j > i + 1 && j < chars.size() && !used[j] && chars[j] == '#') {
        out.push_back(found(paragraphs, taken, p, i, j + 1));
        i = j + 1;
      } else {
        i = j;  // a "#" that ends the search may begin the next keyword
      }
    }
  }
}

}  // namespace

std::vector<FoundKeyword> findKeywords(const std::vector<ParagraphText>& paragraphs) {
  // One flag per byte of each paragraph, all false at first.
  Taken taken;
  taken.reserve(paragraphs.size());
  for (const ParagraphText& paragraph : paragraphs) {
    taken.emplace_back(paragraph.chars.size(), false);
  }
  std::vector<FoundKeyword> keywords;
  findFixed(paragraphs, taken, "[PRIMAR]", keywords);
  findFixed(paragraphs, taken, "[Secretar]", keywords);
  findBetweenHashes(paragraphs, taken, keywords);
  return keywords;
}

}  // namespace zav::docx
