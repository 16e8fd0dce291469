// Where the settings file lives: beside the executable while that folder can be written and is no
// installation (a build folder, a portable copy), otherwise in the player's configuration folder
// (~/.config/kolu; on Windows %APPDATA%\KOLU).
#pragma once

#include <string>

namespace settings {

inline constexpr const char* kFileName = "kluini.mrk";
// Where the installed menu entry lies, seen from the folder of the installed executable.
extern const char* const kInstallMark;

// What the choice depends on; Gather reads it from the running system, tests make it up.
struct Situation {
  std::string exeFolder;
  bool exeFolderWritable = false;
  bool fileBesideExe = false;  // a settings file already lies beside the executable
  std::string xdgConfigHome;   // the environment's values, empty when unset
  std::string home;
  // The executable lies where an installation puts it (the installed menu entry is beside it): it never
  // writes beside itself, for root neither, and what lies there is none of the player's.
  bool installed = false;
#ifdef _WIN32
  std::string appData;  // the player's roaming application data folder, empty when unknown
#endif
};

struct Place {
  std::string file;  // read and written
  // Non-empty: the file beside the executable, which the player cannot change; it is carried over
  // into `file` and read until `file` exists, so that settings left there by a portable copy are not lost.
  std::string carryOver;
};

Situation Gather(const std::string& exeFolder);
Place Choose(const Situation& s);
// Creates the folder of p.file and copies p.carryOver into it when p.file does not exist yet; one that is
// no usable settings file (see TIniFile) is not copied. Root creates no folder in one of another user's
// (a home under sudo -E). Returns the file to use: p.file, or p.carryOver while it cannot be carried over.
std::string Prepare(const Place& p);

// The whole way from the executable's folder to the settings file.
inline std::string FileFor(const std::string& exeFolder) { return Prepare(Choose(Gather(exeFolder))); }

// Where drawn pictures are kept between runs: the player's cache folder ($XDG_CACHE_HOME/kolu, else
// ~/.cache/kolu; on Windows %LOCALAPPDATA%\KOLU\cache), never beside the executable; empty: nowhere.
#ifdef _WIN32
std::string CacheFolder(const std::string& localAppData);
#else
std::string CacheFolder(const std::string& xdgCacheHome, const std::string& home);  // the environment's
#endif
std::string CacheFolder();  // this player's, from the environment
// Makes the folder under the settings' rules; false where nothing may be written in it (root writes
// only in a folder of its own).
bool PrepareCacheFolder(const std::string& folder);
// Whether what lies there may be read: nothing of a folder another user owns.
bool CacheFolderReadable(const std::string& folder);
// The start's pictures and font matches come from that folder, and what is drawn is kept there; the
// folder is made when first written in.
void KeepPicturesBetweenRuns();

}  // namespace settings
