// The place of the settings file: the choice from the situation, and making that place ready.
#include "shell/settings_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/inifiles.h"

namespace fs = std::filesystem;

namespace settings {

const char* const kInstallMark = KOLU_INSTALL_MARK;

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// As fs::create_directories, but for root only inside its own folders: a folder it made in another
// user's home would be root's, and that user could not make their own there.
bool MakeFolders(const fs::path& folder) {
  std::error_code ec;
  fs::path have = folder;
  while (!have.empty() && !fs::exists(have, ec) && have.has_relative_path()) have = have.parent_path();
  if (have == folder) return fs::is_directory(folder, ec);
  if (!TIniFile::FoldersFollowable((folder / settings::kFileName).string())) return false;
  struct stat st {};
  if (::geteuid() == 0 && (::stat(have.empty() ? "." : have.c_str(), &st) != 0 || st.st_uid != 0))
    return false;
  fs::create_directories(folder, ec);
  return !ec;
}

}  // namespace

Situation Gather(const std::string& exeFolder) {
  Situation s;
  s.exeFolder = exeFolder;
  if (!exeFolder.empty()) {
    // Permission bits alone would mislead for root and on read-only mounts; access() knows both.
    s.exeFolderWritable = ::access(exeFolder.c_str(), W_OK | X_OK) == 0;
    std::error_code ec;
    s.fileBesideExe = fs::is_regular_file(fs::path(exeFolder) / kFileName, ec);
    s.installed = fs::is_regular_file(fs::path(exeFolder) / kInstallMark, ec);
  }
  s.xdgConfigHome = Env("XDG_CONFIG_HOME");
  s.home = Env("HOME");
  return s;
}

Place Choose(const Situation& s) {
  const std::string beside = (fs::path(s.exeFolder) / kFileName).string();
  if (s.exeFolderWritable && !s.installed) return {beside, {}};
  // A relative XDG_CONFIG_HOME is to be ignored, as the base-directory rules say; a relative HOME names
  // no home either, only a place under whatever folder we were started in.
  fs::path config;
  if (!s.xdgConfigHome.empty() && fs::path(s.xdgConfigHome).is_absolute())
    config = s.xdgConfigHome;
  else if (!s.home.empty() && fs::path(s.home).is_absolute())
    config = fs::path(s.home) / ".config";
  else if (s.installed)
    return {};  // nowhere: the defaults, and nothing written
  else
    return {beside, {}};  // nowhere better: the write fails quietly, as it always did there
  return {(config / "kolu" / kFileName).string(), s.fileBesideExe && !s.installed ? beside : std::string()};
}

std::string Prepare(const Place& p) {
  std::error_code ec;
  const fs::path folder = fs::path(p.file).parent_path();
  if (!folder.empty() && !MakeFolders(folder)) return p.carryOver.empty() ? p.file : p.carryOver;
  if (!p.carryOver.empty() && !fs::exists(p.file, ec)) {
    // A file that is no settings file is left where it is: the player's own file starts afresh.
    if (!TIniFile(p.carryOver).Usable()) return p.file;
    fs::copy_file(p.carryOver, p.file, ec);
    if (ec) return p.carryOver;
  }
  return p.file;
}

std::string CacheFolder(const std::string& xdgCacheHome, const std::string& home) {
  // Relative values are ignored, as for the settings.
  if (!xdgCacheHome.empty() && fs::path(xdgCacheHome).is_absolute())
    return (fs::path(xdgCacheHome) / "kolu").string();
  if (!home.empty() && fs::path(home).is_absolute()) return (fs::path(home) / ".cache" / "kolu").string();
  return {};
}

bool PrepareCacheFolder(const std::string& folder) {
  if (folder.empty() || !MakeFolders(folder) ||
      !TIniFile::FoldersFollowable((fs::path(folder) / "x").string()))
    return false;
  struct stat st {};
  return ::geteuid() != 0 || (::stat(folder.c_str(), &st) == 0 && st.st_uid == 0);
}

bool CacheFolderReadable(const std::string& folder) {
  // Another user's files are not read (a font file they name would be opened): only a folder of our own.
  struct stat st {};
  if (folder.empty() || !TIniFile::FoldersFollowable((fs::path(folder) / "x").string())) return false;
  return ::stat(folder.c_str(), &st) != 0 || st.st_uid == ::geteuid();
}

std::string CacheFolder() { return CacheFolder(Env("XDG_CACHE_HOME"), Env("HOME")); }

}  // namespace settings
