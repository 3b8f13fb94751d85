/*
 * Finds the program's per-user folders from environment variables, falling back to the XDG
 * defaults under the home folder, creates folders on demand, and reads the computer and user names
 * from the system. Each folder function works its path out again from the environment on every
 * call.
 */
#include "RunFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "OsError.h"
#include "SystemReason.h"

namespace zav::os {

namespace fs = std::filesystem;

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable reads as empty, which the callers treat the same as unset.
  return value ? value : "";
}

fs::path homeFolder() {
  std::string home = environment("HOME");
  if (!home.empty()) return home;
  // Without HOME, the effective user's password entry gives the home folder; failing that, the
  // system's temporary folder is used.
  if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_dir) return entry->pw_dir;
  return fs::temp_directory_path();
}

/// An XDG base folder: the variable when it holds an absolute path, else the default under home.
fs::path xdgFolder(const char* variable, const char* defaultUnderHome) {
  fs::path value = environment(variable);
  // A relative value is ignored, as the XDG rules require, so XDG_CONFIG_HOME=conf falls back to
  // ~/.config.
  if (value.is_absolute()) return value;
  return homeFolder() / defaultUnderHome;
}

}  // namespace

fs::path programFolder() {
  fs::path home = environment("ZAV4_HOME");
  // A relative ZAV4_HOME is made absolute against the current folder at the time of the call.
  if (!home.empty()) return fs::absolute(home).lexically_normal();
  return xdgFolder("XDG_DATA_HOME", ".local/share") / "zav4";
}

fs::path configFolder() { return xdgFolder("XDG_CONFIG_HOME", ".config") / "zav4"; }

fs::path systemTempFolder() { return xdgFolder("XDG_CACHE_HOME", ".cache") / "zav4" / "TEMP"; }

void ensureFolder(const fs::path& folder, bool privateFolder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // create_directories succeeds without creating anything when the path already exists, so
  // is_directory is what catches a file of that name.
  if (ec || !fs::is_directory(folder)) {
    throw OsError("Nu se poate crea folderul " + folder.string() + ": " +
                  (ec ? db::systemReason(ec) : std::string("exista un fisier cu acest nume")));
  }
  // Only the last folder gets mode 0700; parents made along the way keep the default mode.
  if (privateFolder && ::chmod(folder.c_str(), S_IRWXU) != 0) {
    throw OsError("Nu se pot seta drepturile folderului " + folder.string() + ": " +
                  systemErrorText(errno));
  }
}

std::string computerName() {
  std::vector<char> buffer(256, '\0');
  // One byte is held back and the buffer starts zeroed, so the name stays terminated even when
  // gethostname truncates it.
  if (::gethostname(buffer.data(), buffer.size() - 1) != 0) return {};
  std::string name(buffer.data());
  // Cuts at the first dot, so "host.domain" becomes "host"; a name without a dot is kept whole.
  return name.substr(0, name.find('.'));
}

std::optional<std::string> userName() {
  // The password entry comes first, and USER is consulted only when it gives no name.
  if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name && *entry->pw_name) {
    return std::string(entry->pw_name);
  }
  std::string fromEnvironment = environment("USER");
  if (!fromEnvironment.empty()) return fromEnvironment;
  return std::nullopt;
}

}  // namespace zav::os
