#pragma once
// Opening a document with the desktop's program for its type. Forms and components take an
// ILauncher so tests can record what would have been opened.

#include <QString>
#include <stdexcept>

namespace zav::os {

/// The desktop could not open a document; the text says why, in Romanian.
class EroareDeschidere : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ILauncher {
 public:
  virtual ~ILauncher() = default;
  /// Opens `path` with its associated program, started in `workingFolder`. Throws
  /// EroareDeschidere when the desktop cannot open it (no opener, no program for the type).
  virtual void open(const QString& path, const QString& workingFolder) = 0;
};

/// Starts `xdg-open` (or the given opener) on the file, with the working folder set. A refusal
/// comes within a moment (no program for the type); an opener still running after that is left
/// to run, as it then shows the document itself.
class XdgLauncher : public ILauncher {
 public:
  explicit XdgLauncher(QString opener = QStringLiteral("xdg-open"), int refusalWaitMs = 1500);
  void open(const QString& path, const QString& workingFolder) override;

 private:
  QString opener_;
  int refusalWaitMs_;
};

/// True when another program has the document open: its editor's lock file lies beside it, or
/// an exclusive lock on the file cannot be had.
bool documentInUse(const QString& path);

/// The launcher used when none is given.
ILauncher& defaultLauncher();

}  // namespace zav::os
