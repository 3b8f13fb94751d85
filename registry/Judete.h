#pragma once
// The counties, one list for the administration settings and the dossier dialog.

#include <QStringList>

namespace zav::registry {

class ServiciiProgram;

/// The 41 counties and "BUCURESTI", in the order the administration stores a county's position
/// (key JUDET of section CONST in ZAV4.set), so the order is part of the settings format.
const QStringList& Judete();

/// The position in Judete() of the county chosen in the administration settings; 0 when none was
/// chosen or the stored number is outside the list.
int JudetulUnitatii(const ServiciiProgram& servicii);

}  // namespace zav::registry
