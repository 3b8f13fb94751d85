#pragma once
// The checks and the cleanup the administration form applies to what the operator types.

#include <string>
#include <string_view>

namespace zav::shell {

/// Trimmed, double quotes turned into blanks, runs of blanks collapsed to one.
std::string CurataText(std::string_view text);

/// A Romanian fiscal code: an optional letter prefix ("RO"), 3 to 10 digits, the last one the
/// control digit of the weights 7, 5, 3, 2, 1, 7, 5, 3, 2.
bool VerificaCUI(std::string_view text);

/// An e-mail address: at least three characters before the first at-sign and five after it,
/// letters, digits, '-', '.' and '_' only, a dot in the domain with at most three characters after
/// its first dot.
bool VerificaEmail(std::string_view text);

}  // namespace zav::shell
