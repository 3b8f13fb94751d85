#pragma once
// Test helpers shared by every test folder: a temporary folder removed at the end, and an
// environment whose program, home and XDG folders point into it.

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace zav::test {

/// A fresh folder under the system's temporary folder; removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      auto candidate = base / ("zav4-test-" + std::to_string(rd()) + std::to_string(attempt));
      std::error_code ec;
      if (std::filesystem::create_directory(candidate, ec)) {
        path_ = candidate;
        return;
      }
    }
    throw std::runtime_error("cannot create a temporary test folder");
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

/// Points ZAV4_HOME, HOME and the XDG folders into a temporary folder for the life of the object.
class IsolatedEnv {
 public:
  IsolatedEnv() {
    set("ZAV4_HOME", dir_ / "prog");
    set("HOME", dir_ / "home");
    set("XDG_DATA_HOME", dir_ / "home/.local/share");
    set("XDG_CONFIG_HOME", dir_ / "home/.config");
    set("XDG_CACHE_HOME", dir_ / "home/.cache");
  }
  const TempDir& dir() const { return dir_; }

 private:
  static void set(const char* name, const std::filesystem::path& value) {
    std::filesystem::create_directories(value);
    ::setenv(name, value.c_str(), 1);
  }
  TempDir dir_;
};

}  // namespace zav::test
