#pragma once
// The counties, one list for the administration settings, the dossier dialog and the act editor.

#include <QString>
#include <QStringList>
#include <span>
#include <string_view>

namespace zav::registry {

class ServiciiProgram;

/// The 41 counties and "BUCURESTI", in the order the administration stores a county's position
/// (key JUDET of section CONST in ZAV4.set), so the order is part of the settings format.
std::span<const std::string_view> Judete();

/// The same list, for the windows' drop-down boxes.
const QStringList& JudeteLista();

/// A county as the list writes it: trimmed, upper case, without diacritics, so that "Satu-Mare",
/// "SATU-MARE" and "SĂTU-MARE" (or the old "ŞATU-MARE") compare equal.
QString FormaJudet(const QString& text);

/// The county at a stored position; empty outside the list.
std::string_view JudetDupaIndex(long index);

/// The position in Judete() of the county chosen in the administration settings; 0 when none was
/// chosen or the stored number is outside the list.
int JudetulUnitatii(const ServiciiProgram& servicii);

}  // namespace zav::registry
