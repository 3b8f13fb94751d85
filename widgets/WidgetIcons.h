#pragma once
// The program's small message icons, drawn in code at any size: information, confirmation,
// warning and error.

#include <QPixmap>

namespace zav::widgets {

enum class IconKind { Information, Confirmation, Warning, Error };

/// The icon of `kind`, `size` pixels square, on a transparent background.
QPixmap messageIcon(IconKind kind, int size);

}  // namespace zav::widgets
