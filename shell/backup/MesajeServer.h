#pragma once
// The texts of the "/MSG_DLG" lines of one reply as the message boxes that show them: one box
// per message, but never more than kMaximCaseteMesaje for a reply; the last box joins the
// messages left, up to kLungimeMaximaCasetaComuna characters, and says how many did not fit.

#include <cstddef>
#include <string>
#include <vector>

namespace zav::shell {

inline constexpr std::size_t kMaximCaseteMesaje = 5;
inline constexpr std::size_t kLungimeMaximaCasetaComuna = 4000;

/// The texts of the boxes (UTF-8), in order.
std::vector<std::string> CaseteMesaje(const std::vector<std::string>& mesaje);

}  // namespace zav::shell
