// zav4_gen_data <folder> [--dossiers N] [--acts M] [--seed S]: writes a realistic data folder.

#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>

#include "DataGenerator.h"

namespace {

// Accepts the text only when all of it is one number that fits the type of `number`: "12x" fails
// because parsing stops before the end, and a value too large for the type fails with an
// out-of-range error.
bool parseNumber(std::string_view text, auto& number) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

// Every argument error exits with 2, apart from 1 for a failed generation.
int usage() {
  std::fprintf(stderr, "Usage: zav4_gen_data <folder> [--dossiers N] [--acts M] [--seed S]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  zav::bench::GeneratorOptions options;
  const char* folder = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // A flag given last, with no value after it, skips the flag branches and reaches usage,
    // because it starts with "--".
    bool hasValue = i + 1 < argc;
    if (arg == "--dossiers" && hasValue) {
      if (!parseNumber(argv[++i], options.dossiers)) return usage();
    } else if (arg == "--acts" && hasValue) {
      if (!parseNumber(argv[++i], options.acts)) return usage();
    } else if (arg == "--seed" && hasValue) {
      if (!parseNumber(argv[++i], options.seed)) return usage();
    } else if (folder == nullptr && !arg.starts_with("--")) {
      folder = argv[i];
    } else {
      return usage();
    }
  }
  if (folder == nullptr) return usage();
  try {
    auto counts = zav::bench::generateDataFolder(folder, options);
    std::printf("%d dossiers, %d acts over %d years, %d regime lines, %d links, %d log rows\n",
                counts.dossiers, counts.acts, counts.years, counts.regimeLines, counts.links,
                counts.logRows);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
