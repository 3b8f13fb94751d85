#pragma once
// Work followed by a step that must run also when the work failed (reopening a list after a
// change), with the first failure passed on.

#include <exception>
#include <functional>

namespace zav::registry {

/// Runs `lucru`, then `apoi` also when `lucru` failed. The failure of `lucru` passes on; a failure
/// of `apoi` passes on only when `lucru` went through.
inline void ApoiOricum(const std::function<void()>& lucru, const std::function<void()>& apoi) {
  std::exception_ptr eroare;
  try {
    lucru();
  } catch (...) {
    eroare = std::current_exception();
  }
  try {
    apoi();
  } catch (...) {
    if (!eroare) eroare = std::current_exception();
  }
  if (eroare) std::rethrow_exception(eroare);
}

}  // namespace zav::registry
