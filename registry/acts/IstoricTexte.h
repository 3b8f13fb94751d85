#pragma once
// The texts written for earlier acts that the act editor offers again: the four regime texts of
// certificates (one entry per stored text, newest first) and the cadastral descriptions (one per
// distinct text), and the search over them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ServiciiProgram.h"

namespace zav::registry {

struct TextAnterior {
  std::string cheie;            // shown first: the regime text's id, or a running number
  std::string previzualizare;   // shown beside it
  std::string text;             // the whole text
  std::string valoareAsociata;  // the regulation that goes with an economic or technical regime
};

/// The label of a regime name ("Regimul juridic" ...); empty for an unknown name.
std::string EtichetaRegim(std::string_view regim);

/// The stored texts of the regime, newest first, one per id however many acts share it. Throws
/// EroareRegistru "Lipseste prima linie a regimului <id>." for a text without its first line, and
/// the regime store's error for one with lines missing or repeated.
std::vector<TextAnterior> TexteRegimAnterioare(ServiciiProgram& servicii,
                                               const std::filesystem::path& dataDir,
                                               std::string_view regim);

/// The cadastral descriptions of earlier acts, newest first, each text once (ignoring letter
/// case), numbered from 1 and previewed by their first 160 characters.
std::vector<TextAnterior> DescrieriCadastraleAnterioare(ServiciiProgram& servicii,
                                                        const std::filesystem::path& dataDir);

/// The positions of the texts that hold the word (ignoring letter case and surrounding blanks);
/// all of them for an empty word.
std::vector<std::size_t> CautaTexte(const std::vector<TextAnterior>& texte, std::string_view cuvant);

}  // namespace zav::registry
