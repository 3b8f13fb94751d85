#pragma once
// A non-visual component that opens a document with the program associated with its type.

#include <QObject>
#include <QString>

namespace zav::os {
class ILauncher;
}

namespace zav::widgets {

class TRTFReplace : public QObject {
  Q_OBJECT
 public:
  /// Opens documents through `launcher`, or through the desktop's default when none is given.
  explicit TRTFReplace(QObject* parent = nullptr, os::ILauncher* launcher = nullptr);

  QString RTFSursa;
  /// Path of the document that OpenDest opens.
  QString RTFDest;

  /// Opens RTFDest when it names an existing file with its folder. No word-processor automation
  /// exists here, so `useWord` changes nothing: the desktop's association opens every type.
  /// A document the desktop cannot open throws os::EroareDeschidere; the caller says so.
  void OpenDest(bool useWord);

 private:
  os::ILauncher* launcher_;
};

}  // namespace zav::widgets
