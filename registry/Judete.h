#pragma once
// The counties, in the order the administration settings store their index and the act editor
// offers them.

#include <span>
#include <string_view>

namespace zav::registry {

/// The 42 counties, "ALBA" first and "BUCURESTI" last.
std::span<const std::string_view> Judete();

/// The county at a stored index; empty outside the list.
std::string_view JudetDupaIndex(long index);

}  // namespace zav::registry
