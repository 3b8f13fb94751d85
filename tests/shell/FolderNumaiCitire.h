#pragma once
// A folder nobody may write in, for real: read-only permissions for an ordinary user, the
// immutable attribute for root (whom permissions do not stop). Restored when the object goes.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zav::test {

class FolderNumaiCitire {
 public:
  explicit FolderNumaiCitire(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (::geteuid() != 0) {
      std::filesystem::permissions(folder_, std::filesystem::perms::owner_read |
                                                std::filesystem::perms::owner_exec);
    } else {
      imuabil(true);
    }
    activ_ = !poateScrie();
  }
  ~FolderNumaiCitire() {
    if (::geteuid() != 0) {
      std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    } else {
      imuabil(false);
    }
  }
  /// False when this file system allows neither, so the test cannot be made.
  bool Activ() const { return activ_; }

 private:
  void imuabil(bool pornit) {
    int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    int atribute = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &atribute) == 0) {
      atribute = pornit ? (atribute | FS_IMMUTABLE_FL) : (atribute & ~FS_IMMUTABLE_FL);
      ::ioctl(fd, FS_IOC_SETFLAGS, &atribute);
    }
    ::close(fd);
  }
  bool poateScrie() {
    const auto proba = folder_ / ".proba";
    bool scris = static_cast<bool>(std::ofstream(proba));
    std::error_code ec;
    std::filesystem::remove(proba, ec);
    return scris;
  }

  std::filesystem::path folder_;
  bool activ_ = false;
};

}  // namespace zav::test
