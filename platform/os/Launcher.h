#pragma once
// Opening a document with the desktop's program for its type. Forms and components take an
// ILauncher so tests can record what would have been opened.

#include <QString>

namespace zav::os {

class ILauncher {
 public:
  virtual ~ILauncher() = default;
  /// Opens `path` with its associated program, started in `workingFolder`. Failures of the
  /// desktop are not reported.
  virtual void open(const QString& path, const QString& workingFolder) = 0;
};

/// Starts `xdg-open` on the file, detached, with the working folder set.
class XdgLauncher : public ILauncher {
 public:
  void open(const QString& path, const QString& workingFolder) override;
};

/// The launcher used when none is given.
ILauncher& defaultLauncher();

}  // namespace zav::os
