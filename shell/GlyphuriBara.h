#pragma once
// The pictures of the main window's toolbar buttons, drawn in code, 32 pixels square.

#include <QPixmap>

namespace zav::shell {

enum class GlyphBara {
  Iesire,           // a door with an arrow leaving it
  Administrare,     // a closed padlock
  Administrator,    // the open padlock after login
  Dosare,           // a folder of papers
  Rapoarte,         // a sheet with a bar chart
  Utilitare,        // a wrench over a disk
};

QPixmap Glyph(GlyphBara care);

}  // namespace zav::shell
