// TIniFile: settings kept in an INI text file, edited in place so that
// everything the program does not touch stays as the user left it.
#pragma once

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class TIniFile {
 public:
  // A settings file is a few lines: a longer file is none, and so is one that is not 8-bit text.
  static constexpr std::size_t kMaxFileSize = 64 * 1024;

  // Reads the file now; a missing or unusable file reads as empty. Unusable: unreadable, longer than
  // kMaxFileSize, not 8-bit text (UTF-16, say), or behind a link of another user's than ours or root's.
  explicit TIniFile(const std::string& fileName);
  // Commits pending writes; a failure is silent, call UpdateFile to see it.
  ~TIniFile();

  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def);
  // Decimal with optional sign, or hex after "0x", "0X" or "$"; def when the value is not one.
  int ReadInteger(const std::string& section, const std::string& key, int def);
  // Any integer ReadInteger accepts: non-zero is true.
  bool ReadBool(const std::string& section, const std::string& key, bool def);

  // Writes stay in memory until UpdateFile or the destructor. A name that the
  // file could not hold (empty, a line break, "=" in a key, "]" in a section)
  // is ignored; line breaks inside a value become blanks.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);  // "1" or "0"

  // Replaces the file, atomically, once a write call came, whether it changed anything or not, and
  // removes what a killed writer left beside the file. False when the write failed: the old file is then
  // left as it was and the writes stay pending. An unusable file is never written, nor a read-only one,
  // nor one that would grow too long; root creates none in a folder of another user's.
  bool UpdateFile();

  // A commit made ready now, for code that may neither allocate nor lock (a signal handler) to carry out
  // later: the pending writes move into it. Null when UpdateFile would not write.
  struct TPrepared;
  std::unique_ptr<const TPrepared> PrepareCommit();
  // Carries it out, with only the calls a signal handler may make; nothing when the file has changed
  // since it was prepared. False when nothing was written.
  static bool CommitPrepared(const TPrepared& p);
  // A commit of this process is under way (one a signal interrupted, say).
  static bool Committing();
  // False when a folder of `path` is reached through a link of another user's (neither ours nor root's)
  // into a place that user does not own: no file is read or written there, and no folder made.
  static bool FoldersFollowable(const std::string& path);

  // False for an unusable file (see the constructor): it is left exactly as it is.
  bool Usable() const;

  const std::string& FileName() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

// Everything a commit needs, found out before: the file at the end of the links and what it was then,
// the temporary's name, the bytes.
struct TIniFile::TPrepared {
  std::string target, dir, base, temp, data;
  bool exists = false;
#ifdef _WIN32
  struct TIdentity {
    std::uint64_t volume = 0, index = 0, size = 0, written = 0;
  } was;
#else
  struct stat was {};
#endif
};
