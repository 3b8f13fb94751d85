#pragma once
// Checks of what the operator types into the identity and contact fields: Romanian personal
// numeric codes, fiscal codes, telephone numbers and e-mail addresses. Each answers true or false
// and never throws, so the caller can point a balloon at the field.

#include <string_view>

namespace zav::registry {

/// A Romanian personal numeric code: 13 digits, a first digit of 1, 2, 5, 6 or 9, a real birth
/// date and the control digit of the weights 2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9.
bool VerificaCNP(std::string_view text);

/// A Romanian fiscal code: blanks ignored, an optional prefix before the first digit ("RO"),
/// then 3 to 10 digits, the last one the control digit of the weights 7, 5, 3, 2, 1, 7, 5, 3, 2.
bool VerificaCUI(std::string_view text);

/// A telephone number: exactly 10 digits (other characters ignored) beginning with 07, 03, 02
/// or 01.
bool VerificaTelefon(std::string_view text);

/// An e-mail address: at least three characters before the first at-sign and five after it,
/// only letters A-Z a-z, digits, '-', '.' and '_' on both sides, and a dot in the domain with at
/// most three characters after its first dot.
bool VerificaEmail(std::string_view text);

}  // namespace zav::registry
