#pragma once
// A file path the program stores in a table (an attached file, an act's document) must read back
// from the table's code page exactly as it was written, or the file it names is lost: a cedilla
// letter would come back with a comma below and name another file.

#include <string_view>

namespace zav::registry {

/// Throws EroareRegistru naming the first character of the path that would not read back, the
/// way to mend it, `urmare` (what was not done, "Linkul nu a fost salvat") and the path.
void VerificaCaleStocabila(std::string_view cale, std::string_view urmare);

}  // namespace zav::registry
