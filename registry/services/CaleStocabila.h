#pragma once
// A file path the program stores in a table (an attached file, an act's document) or in a
// settings file (the server folder, the folder of the automatic saves) must read back exactly as
// it was written, or the file or folder it names is lost: a cedilla letter would come back with a
// comma below, and a blank at the end would not come back at all, naming another file.

#include <string_view>

namespace zav::registry {

/// Throws EroareRegistru naming the first character of the path that would not read back from a
/// table (a cedilla letter, a character code page 1250 lacks, a blank at the end), the way to
/// mend it, `urmare` (what was not done, "Linkul nu a fost salvat") and the path.
void VerificaCaleStocabila(std::string_view cale, std::string_view urmare);

/// As VerificaCaleStocabila, for a path kept in a settings file, which also loses a line break
/// (it would end the value's line) and a blank or tab at either end (values are trimmed).
void VerificaCaleInSetari(std::string_view cale, std::string_view urmare);

}  // namespace zav::registry
