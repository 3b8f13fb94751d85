#pragma once
// Names of storages and streams: the format compares them without regard to case, shorter names
// first, and limits what they may hold.

#include <string>
#include <string_view>

namespace zav::storage {

/// The upper-case form of one UTF-16 unit (Latin, Greek, Cyrillic and the Romanian comma-below
/// letters; other units are their own upper case).
char16_t upperUnit(char16_t unit);

/// The order of sibling entries: a shorter name first, names of equal length by their upper-cased
/// units. Negative, zero or positive.
int compareEntryNames(std::u16string_view a, std::u16string_view b);

/// True when two names denote the same element.
inline bool sameEntryName(std::u16string_view a, std::u16string_view b) {
  return compareEntryNames(a, b) == 0;
}

/// The name upper-cased unit by unit: two names denote the same element exactly when their keys
/// are equal, so the key indexes elements by name.
std::u16string entryNameKey(std::u16string_view name);

/// Throws StorageError(InvalidName) unless the name has 1 to 31 units and none of / \ : !
void checkEntryName(std::u16string_view name);

/// UTF-8 of a UTF-16 name, for messages (an unpaired surrogate becomes U+FFFD).
std::string toUtf8(std::u16string_view text);

}  // namespace zav::storage
