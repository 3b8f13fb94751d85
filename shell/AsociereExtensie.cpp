/*
 * Registers a file extension with the desktop under an XDG data folder. It writes a
 * shared-mime-info package naming the archive type and its glob, and a desktop entry that opens
 * such files with the program. Each file is written only when its content differs from what is on
 * disk. Only when one of them changed are the desktop's update tools started, and the result tells
 * the caller whether anything was written.
 */
#include "AsociereExtensie.h"

#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <string>
#include <system_error>

#include "FileOps.h"

namespace zav::shell {

namespace fs = std::filesystem;

namespace {

// Any failure to read, a missing file included, gives an empty string, so a file not yet written
// counts as differing from any non-empty content.
std::string citeste(const fs::path& fisier) {
  try {
    return os::readFile(fisier);
  } catch (const std::exception&) {
    return {};
  }
}

/// Writes the file when its content differs; true when it did.
bool scrieDacaDifera(const fs::path& fisier, const std::string& continut) {
  // Equal content leaves the file and its folders untouched; the folders are created only when
  // there is something to write.
  if (citeste(fisier) == continut) return false;
  fs::create_directories(fisier.parent_path());
  os::writeFileAtomically(fisier, continut);
  return true;
}

// The type's name comes from kTipMimeArhiva, and the glob is "*." followed by the extension passed
// in.
std::string tipMime(const char* extensie, const fs::path& icon) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") +
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" + kTipMimeArhiva + "\">\n"
         "    <comment>Salvare ZAVOTA IV</comment>\n"
         "    <icon name=\"" + icon.string() + "\"/>\n"
         "    <glob pattern=\"*." + extensie + "\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

/// A desktop entry's Exec value: the program in double quotes (with its own quotes escaped).
std::string comanda(const fs::path& program) {
  // Each double quote, backquote, dollar and backslash gets a backslash before it; a program at
  // /opt/a$b gives "/opt/a\$b" %f, where %f stands for the one file opened.
  std::string cale;
  for (char c : program.string()) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') cale += '\\';
    cale += c;
  }
  return "\"" + cale + "\" %f";
}

// The entry's MimeType names the same kTipMimeArhiva as the package, which is what ties the
// extension to this program.
std::string intrareDesktop(const fs::path& program, const fs::path& icon) {
  return std::string("[Desktop Entry]\n") +
         "Type=Application\n"
         "Name=ZAVOTA IV\n"
         "Comment=Registrul de urbanism\n"
         "Exec=" + comanda(program) + "\n"
         "Icon=" + icon.string() + "\n"
         "MimeType=" + kTipMimeArhiva + ";\n"
         "Terminal=false\n"
         "Categories=Office;\n";
}

}  // namespace

// XDG_DATA_HOME is used when set and non-empty; otherwise $HOME/.local/share, and with no HOME a
// relative ./.local/share.
fs::path FolderDateXdg() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg != '\0') return xdg;
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr ? home : ".") / ".local/share";
}

bool AsociereExtensie(const fs::path& folderDateXdg, const char* extensie, const fs::path& program,
                      const fs::path& icon) {
  fs::path mime = folderDateXdg / "mime/packages/zav4-archive.xml";
  fs::path desktop = folderDateXdg / "applications/zav4.desktop";
  bool schimbatMime = scrieDacaDifera(mime, tipMime(extensie, icon));
  bool schimbatDesktop = scrieDacaDifera(desktop, intrareDesktop(program, icon));
  // With neither file changed no tool is started and the result is false.
  if (!schimbatMime && !schimbatDesktop) return false;
  // Tell the desktop; these tools may be missing, which only delays the association.
  QProcess::startDetached(QStringLiteral("update-mime-database"),
                          {QString::fromStdString((folderDateXdg / "mime").string())});
  QProcess::startDetached(QStringLiteral("update-desktop-database"),
                          {QString::fromStdString((folderDateXdg / "applications").string())});
  return true;
}

}  // namespace zav::shell
