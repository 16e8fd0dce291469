// TIniFile: the file is held as its own lines, so a rewrite changes only the
// lines of keys that were written and keeps everything else byte for byte.
// Sections: text, files, the held lines, committing, reading and writing keys. The files and the
// commit are the system's: POSIX calls, and Windows' own where it differs.
#include "inifiles.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "wide.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// ---- text

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hex is taken as a 32-bit pattern, so "0xFFFFFFFF" reads back as -1: that is
// how a colour or a mask written as hex is meant. A sign goes with decimal only.
bool ParseInt(std::string_view text, int& out) {
  const std::string_view t = Trim(text);
  std::size_t hexStart = 0;
  if (!t.empty() && t[0] == '$')
    hexStart = 1;
  else if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
    hexStart = 2;
  if (hexStart != 0) {
    if (t.size() == hexStart) return false;
    std::uint64_t v = 0;
    for (std::size_t i = hexStart; i < t.size(); ++i) {
      const int d = HexDigit(t[i]);
      if (d < 0) return false;
      v = v * 16 + std::uint64_t(d);
      if (v > 0xFFFFFFFFu) return false;
    }
    out = int(std::uint32_t(v));
    return true;
  }
  std::size_t i = 0;
  const bool negative = !t.empty() && t[0] == '-';
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) i = 1;
  if (i == t.size()) return false;
  std::int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  out = int(v);
  return true;
}

// ---- files

#ifdef _WIN32
// A link on Windows is the player's own doing (it takes rights to make one): followed as Windows does.
bool FollowLinks(const std::string& path, std::string& target) {
  target = path;
  return true;
}

// The file's identity and what it was, to tell later whether it is still the same file unchanged.
bool IdentityOf(const std::wstring& file, TIniFile::TPrepared::TIdentity& id) {
  const HANDLE h = ::CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
  ::CloseHandle(h);
  if (!ok) return false;
  id.volume = info.dwVolumeSerialNumber;
  id.index = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  id.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  id.written =
      (std::uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
  return true;
}
#else
bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += std::size_t(n);
  }
  return true;
}

// A link of another user's (neither ours nor root's) among the folders of `path` may lead only into a
// place of that user's: root given a user's home (sudo -E) must not be led by that user into a folder of
// root's, nor one user by another into a third's.
bool FoldersStayTheirs(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    struct stat link {};
    struct stat place {};
    if (::lstat(folder.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) continue;
    if (link.st_uid == ::geteuid() || link.st_uid == 0) continue;
    if (::stat(folder.c_str(), &place) != 0 || place.st_uid != link.st_uid) return false;
  }
  return true;
}

// Follows the links at `path` as the kernel would in a shared folder: only links of our own or of root's,
// so that a link planted by another user cannot point us at a file of theirs (or of root's). False for a
// link we must not follow, one that cannot be read, or a loop; else `target` is the name at the end,
// which need not exist. A relative link is taken from the link's own folder.
bool FollowLinks(const std::string& path, std::string& target) {
  target = path;
  if (!FoldersStayTheirs(target)) return false;
  struct stat st {};
  for (int hops = 0; ::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode); ++hops) {
    if (hops == 40 || (st.st_uid != ::geteuid() && st.st_uid != 0)) return false;
    char to[PATH_MAX];
    const ssize_t n = ::readlink(target.c_str(), to, sizeof to);
    if (n <= 0 || std::size_t(n) == sizeof to) return false;
    const std::string named(to, std::size_t(n));
    const std::size_t slash = target.rfind('/');
    target = named[0] == '/' || slash == std::string::npos ? named : target.substr(0, slash + 1) + named;
    if (!FoldersStayTheirs(target)) return false;
  }
  return true;
}
#endif

// A settings file is short 8-bit text: UTF-16 or UTF-32 (either has a zero byte, or a byte-order mark)
// and anything binary is not one.
bool LooksLikeText(const std::string& text) {
  if (text.compare(0, 2, "\xFF\xFE") == 0 || text.compare(0, 2, "\xFE\xFF") == 0) return false;
  return text.find('\0') == std::string::npos;
}

enum class ReadResult { Read, Missing, Unusable };

// Reads at most one byte more than a settings file may hold, so that neither the memory nor the time
// depends on what lies there. Only a regular file is read: a FIFO in its place must not block us.
#ifdef _WIN32
ReadResult ReadSettingsText(const std::string& path, std::string& out) {
  out.clear();
  const std::wstring name = plat::Wide(path);
  if (name.empty()) return ReadResult::Missing;
  const HANDLE h =
      ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // A file that is there but cannot be read (locked, say) is unusable; a folder is left to the commit.
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    const bool file = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    return file ? ReadResult::Unusable : ReadResult::Missing;
  }
  bool ok = ::GetFileType(h) == FILE_TYPE_DISK;
  const bool regular = ok;
  if (ok) {
    out.resize(TIniFile::kMaxFileSize + 1);
    std::size_t have = 0;
    while (have < out.size()) {
      DWORD n = 0;
      if (!::ReadFile(h, out.data() + have, DWORD(out.size() - have), &n, nullptr)) {
        ok = false;
        break;
      }
      if (n == 0) break;
      have += n;
    }
    out.resize(have);
    ok = ok && have <= TIniFile::kMaxFileSize && LooksLikeText(out);
  }
  ::CloseHandle(h);
  if (ok) return ReadResult::Read;
  out.clear();
  return regular ? ReadResult::Unusable : ReadResult::Missing;
}
#else
ReadResult ReadSettingsText(const std::string& path, std::string& out) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    // Not there, or not a file to read: a folder, say, which the commit refuses on its own. ELOOP: the
    // name became a link since the links were followed.
    const bool link = errno == ELOOP;
    struct stat st {};
    const bool file = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    return file || link ? ReadResult::Unusable : ReadResult::Missing;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  const bool regular = ok;
  if (ok) {
    out.resize(TIniFile::kMaxFileSize + 1);
    std::size_t have = 0;
    while (have < out.size()) {
      const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      have += std::size_t(n);
    }
    out.resize(have);
    ok = ok && have <= TIniFile::kMaxFileSize && LooksLikeText(out);
  }
  ::close(fd);
  if (ok) return ReadResult::Read;
  out.clear();
  return regular ? ReadResult::Unusable : ReadResult::Missing;
}
#endif

// A name for the temporary beside the target; O_EXCL (CREATE_NEW) makes a clash harmless.
std::string TempSuffix() {
  static std::atomic<std::uint64_t> counter{0};
#ifdef _WIN32
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  std::uint64_t x = ((std::uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime) ^
                    (std::uint64_t(::GetCurrentProcessId()) << 40) ^
                    (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
#else
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::uint64_t x = std::uint64_t(ts.tv_nsec) ^ (std::uint64_t(ts.tv_sec) << 30) ^
                    (std::uint64_t(::getpid()) << 16) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
#endif
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s = ".";
  for (int i = 0; i < 8; ++i, x /= 62) s += kChars[x % 62];
  return s;
}

// The folder with its trailing "/" (empty for the current one), and the name in it.
std::pair<std::string, std::string> SplitFolder(const std::string& path) {
#ifdef _WIN32
  const std::size_t slash = path.find_last_of("/\\:");
#else
  const std::size_t slash = path.rfind('/');
#endif
  const std::size_t cut = slash == std::string::npos ? 0 : slash + 1;
  return {path.substr(0, cut), path.substr(cut)};
}

constexpr std::size_t kSuffixLength = 9;  // "." and eight letters or digits

bool IsTempName(std::string_view name, std::string_view base) {
  if (name.size() != 1 + base.size() + kSuffixLength || name[0] != '.' ||
      name.substr(1, base.size()) != base || name[1 + base.size()] != '.')
    return false;
  for (const char c : name.substr(2 + base.size()))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Removes the temporaries of `base` that a killed writer left in `dir`: our own files only, none that a
// writer still holds locked (a writer keeps its lock until the rename), and none touched lately, which
// covers the moment between a writer's creating its file and locking it.
#ifdef _WIN32
// A writer holds its temporary open without sharing it until it is written: Windows deletes none such.
void RemoveLeftovers(const std::string& dir, const std::string& base) {
  WIN32_FIND_DATAW found{};
  const HANDLE h = ::FindFirstFileW(plat::Wide(dir + "." + base + ".*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  const std::uint64_t staleBefore =
      ((std::uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime) - 10 * 10'000'000ull;
  do {
    const std::uint64_t written =
        (std::uint64_t(found.ftLastWriteTime.dwHighDateTime) << 32) | found.ftLastWriteTime.dwLowDateTime;
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        written >= staleBefore || !IsTempName(plat::Utf8(found.cFileName), base))
      continue;
    ::DeleteFileW(plat::Wide(dir + plat::Utf8(found.cFileName)).c_str());
  } while (::FindNextFileW(h, &found));
  ::FindClose(h);
}
#else
void RemoveLeftovers(const std::string& dir, const std::string& base) {
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  DIR* d = ::fdopendir(dfd);
  if (!d) {
    ::close(dfd);
    return;
  }
  const std::time_t staleBefore = std::time(nullptr) - 10;
  while (const dirent* e = ::readdir(d)) {
    if (!IsTempName(e->d_name, base)) continue;
    struct stat st {};
    if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid() || st.st_mtime >= staleBefore)
      continue;
    const int fd = ::openat(dfd, e->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat held {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && held.st_ino == st.st_ino &&
        held.st_dev == st.st_dev)
      ::unlinkat(dfd, e->d_name, 0);
    ::close(fd);
  }
  ::closedir(d);
}
#endif

}  // namespace

// ---- the held lines

struct TIniFile::TImpl {
  struct TSection {
    std::vector<std::string> lines;                     // the "[name]" line first, except in the lead-in
    std::unordered_map<std::string, std::size_t> keys;  // lower-case key -> its line
    std::size_t lastKey = 0;                            // a new key goes after this line
  };

  std::string fileName;
  std::vector<TSection> sections;                       // [0] holds whatever comes before the first section
  std::unordered_map<std::string, std::size_t> byName;  // lower-case name -> first such section
  std::string eol = "\n";
  bool dirty = false;
  bool wrote = false;  // a write call came, changing something or not: the file is written
  // A file we could not read, or that is no settings file, or one we must not follow to: it stays
  // exactly as it is, since replacing it would lose what we never saw.
  bool unusable = false;

  void Parse(const std::string& text);
  const std::string* FindLine(const std::string& section, const std::string& key) const;
  std::string Serialize() const;
  bool Plan(const std::string& data, TPrepared& p) const;
  bool Commit(const std::string& data) const;

  static std::string_view ValueOf(const std::string& line) {
    return Trim(std::string_view(line).substr(line.find('=') + 1));
  }
  static std::string_view KeyOf(const std::string& line) {
    return Trim(std::string_view(line).substr(0, line.find('=')));
  }
};

// Lines end at "\n" with an optional "\r" before it. Rewritten files use the
// line end most of the original's lines had, so a CRLF file stays CRLF and a
// stray CRLF line in an LF file becomes LF; the last line always gets one.
void TIniFile::TImpl::Parse(const std::string& text) {
  sections.assign(1, TSection{});
  std::size_t crlf = 0, lf = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    const bool terminated = end != std::string::npos;
    if (!terminated) end = text.size();
    std::size_t len = end - pos;
    if (terminated) {
      if (len > 0 && text[end - 1] == '\r') {
        --len;
        ++crlf;
      } else {
        ++lf;
      }
    }
    std::string line = text.substr(pos, len);
    pos = terminated ? end + 1 : end;

    std::string_view view(line);
    if (sections.size() == 1 && sections[0].lines.empty() && view.substr(0, kBom.size()) == kBom)
      view.remove_prefix(kBom.size());
    const std::string_view t = Trim(view);
    if (!t.empty() && t[0] == '[' && t.find(']') != std::string_view::npos) {
      const std::string name = Lower(Trim(t.substr(1, t.find(']') - 1)));
      byName.emplace(name, sections.size());
      sections.push_back(TSection{});
      sections.back().lines.push_back(std::move(line));
      continue;
    }
    TSection& sec = sections.back();
    const std::size_t eq = t.find('=');
    if (sections.size() > 1 && !t.empty() && t[0] != ';' && t[0] != '#' && eq != std::string_view::npos) {
      const std::string_view key = Trim(t.substr(0, eq));
      if (!key.empty()) {
        sec.keys.emplace(Lower(key), sec.lines.size());  // the first of a repeated key counts
        sec.lastKey = sec.lines.size();
      }
    }
    sec.lines.push_back(std::move(line));
  }
  if (crlf > lf) eol = "\r\n";
}

const std::string* TIniFile::TImpl::FindLine(const std::string& section, const std::string& key) const {
  const auto s = byName.find(Lower(Trim(section)));
  if (s == byName.end()) return nullptr;
  const TSection& sec = sections[s->second];
  const auto k = sec.keys.find(Lower(Trim(key)));
  return k == sec.keys.end() ? nullptr : &sec.lines[k->second];
}

std::string TIniFile::TImpl::Serialize() const {
  std::size_t total = 0;
  for (const TSection& sec : sections)
    for (const std::string& line : sec.lines) total += line.size() + eol.size();
  std::string out;
  out.reserve(total);
  // A line that ends in a carriage return keeps it only before a CRLF: before LF alone it would be read
  // as part of the line end, and the line would change.
  for (const TSection& sec : sections)
    for (const std::string& line : sec.lines)
      out.append(line).append(!line.empty() && line.back() == '\r' ? "\r\n" : eol);
  return out;
}

// ---- committing

// Whether a commit may replace the file with `data` now, and where and as whose: the checks every write
// passes, the prepared one too.
bool TIniFile::TImpl::Plan(const std::string& data, TPrepared& p) const {
  // A file the next start would not read must not be written: it would lose every setting.
  if (unusable || data.size() > kMaxFileSize) return false;
  // A link says where the player keeps the file: replace the file it names, also one not there yet, and
  // keep the link.
  if (!FollowLinks(fileName, p.target)) return false;
  p.exists = false;
#ifdef _WIN32
  const std::wstring target = plat::Wide(p.target);
  WIN32_FILE_ATTRIBUTE_DATA a{};
  if (target.empty()) return false;
  if (::GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &a)) {
    // A file the player made read-only stays as it is.
    if (a.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY))
      return false;
    if (!IdentityOf(target, p.was)) return false;
    p.exists = true;
  } else if (const DWORD e = ::GetLastError(); e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND) {
    return false;
  }
  const auto [dir, base] = SplitFolder(p.target);
  if (base.empty()) return false;
#else
  struct stat st {};
  if (::stat(p.target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    // A file the player made read-only stays as it is, though its folder would let it be replaced; the
    // mode bits say so to root as well, for whom access() says yes.
    if ((st.st_mode & 0222) == 0 || ::access(p.target.c_str(), W_OK) != 0) return false;
    p.exists = true;
    p.was = st;
  } else if (errno != ENOENT) {
    return false;
  }
  const auto [dir, base] = SplitFolder(p.target);
  if (base.empty()) return false;
  // Root makes no file of its own in another user's folder (a home under sudo -E): that user could not
  // replace it. A file that is there is replaced as that user's, below.
  if (!p.exists && ::geteuid() == 0) {
    struct stat folder {};
    if (::stat(dir.empty() ? "." : dir.c_str(), &folder) != 0 || folder.st_uid != 0) return false;
  }
#endif
  p.dir = dir;
  p.base = base;
  p.data = data;
  return true;
}

namespace {

std::atomic<int> commitsUnderWay{0};

#ifdef _WIN32
using TTemp = HANDLE;
const TTemp kNoTemp = INVALID_HANDLE_VALUE;

// Puts p.data in the temporary, flushes it to disk, then moves it over the target, written through: a
// reader sees the old file or the new one, never a part. A target another program holds open without
// letting it go is left as it is. No other writer can remove a temporary we hold open.
bool Replace(const TIniFile::TPrepared& p, HANDLE h, bool* = nullptr) {
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < p.data.size()) {
    DWORD n = 0;
    ok = ::WriteFile(h, p.data.data() + done, DWORD(p.data.size() - done), &n, nullptr) && n > 0;
    done += n;
  }
  ok = ok && ::FlushFileBuffers(h);
  ok = ::CloseHandle(h) && ok;
  const std::wstring temp = plat::Wide(p.temp);
  ok = ok && ::MoveFileExW(temp.c_str(), plat::Wide(p.target).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) ::DeleteFileW(temp.c_str());
  return ok;
}

TTemp OpenTemp(const std::string& name) {
  return ::CreateFileW(plat::Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
}

bool TempTaken() { return ::GetLastError() == ERROR_FILE_EXISTS; }
#else
using TTemp = int;
const TTemp kNoTemp = -1;

// Puts p.data in the temporary open as fd, flushes it to disk, then renames it over the target: a reader
// sees the old file or the new one, never a part. Only calls a signal handler may make. `gone`: the
// temporary was no longer there to rename.
bool Replace(const TIniFile::TPrepared& p, int fd, bool* gone = nullptr) {
  // Held until the rename, so that no other writer takes this file for a leftover.
  ::flock(fd, LOCK_EX | LOCK_NB);
  bool ok = true;
  if (p.exists) {
    struct stat mine {};
    if (::fstat(fd, &mine) == 0 && (mine.st_uid != p.was.st_uid || mine.st_gid != p.was.st_gid)) {
      // Best effort: only root may give the file back to its owner.
      [[maybe_unused]] const int ignored = ::fchown(fd, p.was.st_uid, p.was.st_gid);
    }
    ok = ::fchmod(fd, p.was.st_mode & 07777) == 0;
  }
  ok = ok && WriteAll(fd, p.data) && ::fsync(fd) == 0;
  if (ok && ::rename(p.temp.c_str(), p.target.c_str()) != 0) {
    ok = false;
    if (gone) *gone = errno == ENOENT;
  }
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ::unlink(p.temp.c_str());
    return false;
  }
  // Make the rename itself durable; the file is already in place if this fails.
  const int dfd = ::open(p.dir.empty() ? "." : p.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

// 0666 lets the umask and any default ACL of the folder decide, as for any new file.
int OpenTemp(const std::string& name) {
  return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

bool TempTaken() { return errno == EEXIST; }
#endif

}  // namespace

bool TIniFile::TImpl::Commit(const std::string& data) const {
  TPrepared p;
  if (!Plan(data, p)) return false;
  commitsUnderWay.fetch_add(1);
  RemoveLeftovers(p.dir, p.base);
  bool ok = false, gone = true;
  // A writer stalled for longer than the 10 s between making its temporary and locking it finds it taken
  // for a killed writer's and removed: it writes a new one.
  for (int round = 0; round < 3 && gone; ++round) {
    gone = false;
    TTemp fd = kNoTemp;
    for (int attempt = 0; attempt < 100 && fd == kNoTemp; ++attempt) {
      p.temp = p.dir + "." + p.base + TempSuffix();
      fd = OpenTemp(p.temp);
      if (fd == kNoTemp && !TempTaken()) break;
    }
    ok = fd != kNoTemp && Replace(p, fd, &gone);
  }
  commitsUnderWay.fetch_sub(1);
  return ok;
}

// ---- reading and writing keys

TIniFile::TIniFile(const std::string& fileName) : impl_(std::make_unique<TImpl>()) {
  impl_->fileName = fileName;
  std::string target, text;
  impl_->unusable = !FollowLinks(fileName, target) || ReadSettingsText(target, text) == ReadResult::Unusable;
  impl_->Parse(text);
}

TIniFile::~TIniFile() { UpdateFile(); }

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) {
  const std::string* line = impl_->FindLine(section, key);
  return line ? std::string(TImpl::ValueOf(*line)) : def;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) {
  const std::string* line = impl_->FindLine(section, key);
  int v = 0;
  return line && ParseInt(TImpl::ValueOf(*line), v) ? v : def;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) {
  const std::string* line = impl_->FindLine(section, key);
  int v = 0;
  return line && ParseInt(TImpl::ValueOf(*line), v) ? v != 0 : def;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  const std::string_view s = Trim(section);
  const std::string_view k = Trim(key);
  // Names that would read back as something else are refused.
  if (s.empty() || s.find_first_of("]\r\n") != std::string_view::npos) return;
  if (k.empty() || k.find_first_of("=\r\n") != std::string_view::npos || k[0] == ';' || k[0] == '#' ||
      k[0] == '[')
    return;
  std::string clean = value;
  for (char& c : clean)
    if (c == '\r' || c == '\n') c = ' ';
  const std::string_view v = Trim(clean);

  impl_->wrote = true;
  const std::string sectionId = Lower(s);
  const std::string keyId = Lower(k);
  auto found = impl_->byName.find(sectionId);
  if (found == impl_->byName.end()) {
    found = impl_->byName.emplace(sectionId, impl_->sections.size()).first;
    impl_->sections.push_back(TImpl::TSection{});
    impl_->sections.back().lines.push_back("[" + std::string(s) + "]");
  }
  TImpl::TSection& sec = impl_->sections[found->second];
  const auto existing = sec.keys.find(keyId);
  if (existing != sec.keys.end()) {
    std::string& line = sec.lines[existing->second];
    if (TImpl::ValueOf(line) == v) return;
    line = std::string(TImpl::KeyOf(line)) + "=" + std::string(v);
  } else {
    // Only non-key lines follow lastKey, so no key's line index moves.
    const std::size_t at = sec.lastKey + 1;
    sec.lines.insert(sec.lines.begin() + std::ptrdiff_t(at), std::string(k) + "=" + std::string(v));
    sec.keys.emplace(keyId, at);
    sec.lastKey = at;
  }
  impl_->dirty = true;
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::unique_ptr<const TIniFile::TPrepared> TIniFile::PrepareCommit() {
  auto p = std::make_unique<TPrepared>();
  const bool ok = impl_->wrote && impl_->Plan(impl_->Serialize(), *p);
  impl_->dirty = impl_->wrote = false;
  if (!ok) return nullptr;
  p->temp = p->dir + "." + p->base + TempSuffix();
  return p;
}

#ifdef _WIN32
bool TIniFile::CommitPrepared(const TPrepared& p) {
  TPrepared::TIdentity now;
  const bool exists = IdentityOf(plat::Wide(p.target), now);
  bool ok = exists == p.exists;
  if (ok && exists)
    ok = now.volume == p.was.volume && now.index == p.was.index && now.size == p.was.size &&
         now.written == p.was.written;
  const HANDLE h = ok ? OpenTemp(p.temp) : INVALID_HANDLE_VALUE;
  return h != INVALID_HANDLE_VALUE && Replace(p, h);
}
#else
bool TIniFile::CommitPrepared(const TPrepared& p) {
  const int saved = errno;
  // A file changed since (by another writer, or by our own end after all) is not ours to replace.
  struct stat st {};
  const bool exists = ::stat(p.target.c_str(), &st) == 0;
  bool ok = exists == p.exists;
  if (ok && exists)
    ok = st.st_dev == p.was.st_dev && st.st_ino == p.was.st_ino && st.st_size == p.was.st_size &&
         st.st_mtim.tv_sec == p.was.st_mtim.tv_sec && st.st_mtim.tv_nsec == p.was.st_mtim.tv_nsec;
  const int fd = ok ? OpenTemp(p.temp) : -1;
  ok = fd >= 0 && Replace(p, fd);
  errno = saved;
  return ok;
}
#endif

bool TIniFile::Committing() { return commitsUnderWay.load() > 0; }

#ifdef _WIN32
// Links on Windows are followed as Windows follows them (see FollowLinks).
bool TIniFile::FoldersFollowable(const std::string&) { return true; }
#else
bool TIniFile::FoldersFollowable(const std::string& path) { return FoldersStayTheirs(path); }
#endif

bool TIniFile::UpdateFile() {
  if (impl_->unusable) return !impl_->dirty;
  if (!impl_->wrote) return true;
  if (!impl_->Commit(impl_->Serialize())) return false;
  impl_->dirty = impl_->wrote = false;
  return true;
}

bool TIniFile::Usable() const { return !impl_->unusable; }

const std::string& TIniFile::FileName() const { return impl_->fileName; }
