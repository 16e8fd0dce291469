// Windows: the place of the settings file. Beside the executable in a portable copy whose folder can be
// written; for an installed copy, or one in a folder it cannot write, the player's application data
// (%APPDATA%\KOLU), never beside itself.
#include "shell/settings_path.h"

#define WIN32_LEAN_AND_MEAN
#include <shlobj.h>
#include <windows.h>

#include <filesystem>
#include <system_error>

#include "platform/inifiles.h"
#include "platform/wide.h"

namespace fs = std::filesystem;

namespace settings {

const char* const kInstallMark = KOLU_INSTALL_MARK;

namespace {

fs::path PathOf(const std::string& utf8) { return fs::path(plat::Wide(utf8)); }
std::string Text(const fs::path& p) { return plat::Utf8(p.wstring()); }

// Whether a file can be made in the folder: its access rules say so only to Windows itself, and a
// read-only medium or a virtualised folder says it only when tried.
bool CanWriteIn(const fs::path& folder) {
  const fs::path probe = folder / (".kolu-probe-" + std::to_string(::GetCurrentProcessId()));
  const HANDLE h = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(h);
  return true;
}

std::string KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::string out;
  if (::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path) == S_OK) out = plat::Utf8(path);
  ::CoTaskMemFree(path);
  return out;
}

}  // namespace

Situation Gather(const std::string& exeFolder) {
  Situation s;
  s.exeFolder = exeFolder;
  if (!exeFolder.empty()) {
    const fs::path folder = PathOf(exeFolder);
    std::error_code ec;
    s.installed = fs::is_regular_file(folder / PathOf(kInstallMark), ec);
    // An installed copy is never asked: it writes nothing there in any case.
    s.exeFolderWritable = !s.installed && CanWriteIn(folder);
    s.fileBesideExe = fs::is_regular_file(folder / kFileName, ec);
  }
  s.appData = KnownFolder(FOLDERID_RoamingAppData);
  return s;
}

Place Choose(const Situation& s) {
  const std::string beside = Text(PathOf(s.exeFolder) / kFileName);
  if (s.exeFolderWritable && !s.installed) return {beside, {}};
  if (s.appData.empty() || !PathOf(s.appData).is_absolute()) return s.installed ? Place{} : Place{beside, {}};
  return {Text(PathOf(s.appData) / "KOLU" / kFileName),
          s.fileBesideExe && !s.installed ? beside : std::string()};
}

std::string Prepare(const Place& p) {
  std::error_code ec;
  const fs::path file = PathOf(p.file);
  const fs::path folder = file.parent_path();
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) return p.carryOver.empty() ? p.file : p.carryOver;
  }
  if (!p.carryOver.empty() && !fs::exists(file, ec)) {
    if (!TIniFile(p.carryOver).Usable()) return p.file;
    fs::copy_file(PathOf(p.carryOver), file, ec);
    if (ec) return p.carryOver;
  }
  return p.file;
}

std::string CacheFolder(const std::string& localAppData) {
  if (localAppData.empty() || !PathOf(localAppData).is_absolute()) return {};
  return Text(PathOf(localAppData) / "KOLU" / "cache");
}

bool PrepareCacheFolder(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  fs::create_directories(PathOf(folder), ec);
  return fs::is_directory(PathOf(folder), ec);
}

bool CacheFolderReadable(const std::string& folder) { return !folder.empty(); }

std::string CacheFolder() { return CacheFolder(KnownFolder(FOLDERID_LocalAppData)); }

}  // namespace settings
