// Fonts by fontconfig: the process's one configuration, which cairo's pictures use too, so its files
// are read and the fonts scanned once, not twice; and not at all on a start whose matches were kept
// from an earlier one, while nothing fontconfig's answer depends on has changed.
#include "font_files.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "whole_file.h"

namespace plat {

namespace {

using Key = std::tuple<std::string, bool, bool>;  // family, bold, italic

constexpr const char* kKeptName = "font-matches";
constexpr const char* kKeptFirstLine = "KOLU font matches 1";

// What fontconfig reads besides its own configuration: the environment it looks at, and the player's own
// configuration and font folders, which its configuration names only where they exist.
constexpr const char* kEnvironment[] = {"FONTCONFIG_FILE",
                                        "FONTCONFIG_PATH",
                                        "FONTCONFIG_SYSROOT",
                                        "FC_LANG",
                                        "LANG",
                                        "LC_ALL",
                                        "LC_CTYPE",
                                        "HOME",
                                        "XDG_CONFIG_HOME",
                                        "XDG_DATA_HOME"};

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string("=") + v : std::string(" unset");
}

std::string Home(const char* xdg, const char* fallback) {
  const char* x = std::getenv(xdg);
  if (x && *x == '/') return x;
  const char* home = std::getenv("HOME");
  return home && *home == '/' ? std::string(home) + fallback : std::string();
}

// A file or folder as it is now: a change to it (a file added to a folder, say) changes this.
std::string StatOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "none";
  return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
         std::to_string(st.st_size) + ":" + std::to_string(st.st_ino);
}

std::uint64_t Fnv(std::string_view s, std::uint64_t h = 14695981039346656037ull) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string Hex(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// One line for each thing an answer depends on.
std::vector<std::string> Fingerprint(FcConfig* fc) {
  std::vector<std::string> lines;
  for (const char* name : kEnvironment) lines.push_back(std::string("env ") + name + Env(name));
  std::vector<std::string> paths;
  for (FcStrList* list : {FcConfigGetConfigFiles(fc), FcConfigGetConfigDirs(fc), FcConfigGetFontDirs(fc)}) {
    if (!list) continue;
    while (FcChar8* p = FcStrListNext(list)) paths.emplace_back(reinterpret_cast<const char*>(p));
    FcStrListDone(list);
  }
  const std::string config = Home("XDG_CONFIG_HOME", "/.config"),
                    data = Home("XDG_DATA_HOME", "/.local/share");
  for (const std::string& p : {config + "/fontconfig", config + "/fontconfig/fonts.conf",
                               config + "/fontconfig/conf.d", data + "/fonts"})
    if (p[0] == '/') paths.push_back(p);
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    for (const char* p : {"/.fonts.conf", "/.fonts.conf.d", "/.fonts"})
      paths.push_back(home + std::string(p));
  for (const std::string& p : paths)
    if (p.find_first_of("\t\n") == std::string::npos) lines.push_back("path " + StatOf(p) + "\t" + p);
  return lines;
}

// The matches kept in the cache folder, and what they were found under.
struct Kept {
  std::string folder;
  bool read = false;
  bool current = false;            // `lines` are as things are now
  std::vector<std::string> lines;  // the fingerprint
  std::map<Key, FontFile> matches;

  std::string File() const { return folder + "/" + kKeptName; }

  void Read() {
    read = true;
    if (folder.empty()) return;
    std::ifstream in(File(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The last line holds the digest of all before it: a file cut short or changed is not taken.
    const std::size_t end = text.rfind("end ");
    if (end == std::string::npos ||
        text.compare(0, std::strlen(kKeptFirstLine) + 1, std::string(kKeptFirstLine) + "\n") != 0 ||
        text.substr(end) != "end " + Hex(Fnv(std::string_view(text).substr(0, end))) + "\n")
      return;
    std::istringstream body(text.substr(0, end));
    std::string line;
    std::getline(body, line);
    std::vector<std::string> found;
    std::map<Key, FontFile> kept;
    while (std::getline(body, line)) {
      if (line.rfind("env ", 0) == 0) {
        const std::size_t cut = line.find_first_of("= ", 4);
        if (cut == std::string::npos || line.substr(cut) != Env(line.substr(4, cut - 4).c_str())) return;
      } else if (line.rfind("path ", 0) == 0) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || line.substr(5, tab - 5) != StatOf(line.substr(tab + 1))) return;
      } else if (line.rfind("match ", 0) == 0) {
        // match BOLD ITALIC INDEX \t FAMILY \t PATH
        std::istringstream m(line.substr(6));
        int bold = 0, italic = 0;
        FontFile f;
        std::string family;
        if (!(m >> bold >> italic >> f.index) || m.get() != '\t' || !std::getline(m, family, '\t') ||
            !std::getline(m, f.path) || f.path.empty())
          return;
        kept[{family, bold != 0, italic != 0}] = f;
        continue;
      } else {
        return;
      }
      found.push_back(line);
    }
    lines = std::move(found);
    matches = std::move(kept);
    current = true;
  }

  void Write() const {
    if (folder.empty()) return;
    std::string text = std::string(kKeptFirstLine) + "\n";
    for (const std::string& l : lines) text += l + "\n";
    for (const auto& [key, f] : matches) {
      const auto& [family, bold, italic] = key;
      if (family.find_first_of("\t\n") != std::string::npos || f.path.find('\n') != std::string::npos)
        continue;
      text += "match " + std::to_string(bold) + " " + std::to_string(italic) + " " + std::to_string(f.index) +
              "\t" + family + "\t" + f.path + "\n";
    }
    ReplaceWhole(File(), text + "end " + Hex(Fnv(text)) + "\n");
  }
};

Kept& TheKept() {
  static Kept kept;
  return kept;
}

Kept& ReadKept() {
  Kept& k = TheKept();
  if (!k.read) k.Read();
  return k;
}

}  // namespace

void KeepFontMatchesIn(const std::string& folder) {
  Kept k;
  k.folder = folder;
  TheKept() = std::move(k);
}

std::string FontState() {
  Kept& k = ReadKept();
  if (k.folder.empty()) return {};
  if (!k.current) {
    // Out of date or none: the first match will be asked of fontconfig, and kept under things as now.
    FcConfig* fc = FcConfigReference(nullptr);
    if (!fc) return {};
    k.lines = Fingerprint(fc);
    k.matches.clear();
    k.current = true;
    FcConfigDestroy(fc);
  }
  std::uint64_t h = Fnv(kKeptFirstLine);
  for (const std::string& l : k.lines) h = Fnv(l, Fnv("\n", h));
  return Hex(h);
}

struct FontFiles::Impl {
  FcConfig* fc = nullptr;  // a reference to the process's configuration, taken when first needed
  bool closed = false;
  // A scalable face serves its family and style at every height: one match for all of them (a match
  // costs about as much as drawing a label). A bitmap face is matched again for each height.
  std::map<Key, FontFile> scalable;

  FcConfig* Config() {
    if (!fc && !closed) fc = FcConfigReference(nullptr);
    return fc;
  }
};

FontFiles::FontFiles() : impl_(std::make_unique<Impl>()) {}

FontFiles::~FontFiles() { Close(); }

void FontFiles::Close() {
  impl_->scalable.clear();
  if (impl_->fc) FcConfigDestroy(impl_->fc);
  impl_->fc = nullptr;
  impl_->closed = true;
}

bool FontFiles::Find(const std::string& family, bool bold, bool italic, double height, FontFile& out) {
  if (impl_->closed) return false;
  const Key key{family, bold, italic};
  if (const auto known = impl_->scalable.find(key); known != impl_->scalable.end()) {
    out = known->second;
    return true;
  }
  Kept& kept = ReadKept();
  if (kept.current) {
    if (const auto k = kept.matches.find(key); k != kept.matches.end()) {
      out = impl_->scalable[key] = k->second;
      return true;
    }
  }
  FcConfig* fc = impl_->Config();
  if (!fc) return false;
  FcPattern* pat = FcPatternCreate();
  if (!pat) return false;
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddDouble(pat, FC_PIXEL_SIZE, height);
  FcConfigSubstitute(fc, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(fc, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  FcChar8* path = nullptr;
  const bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
  if (ok) {
    out = FontFile{};
    out.path = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &out.index) != FcResultMatch) out.index = 0;
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable) {
      impl_->scalable[key] = out;
      // Kept for the next start, under what things are now.
      if (!kept.folder.empty()) {
        if (!kept.current) {
          kept.lines = Fingerprint(fc);
          kept.matches.clear();
          kept.current = true;
        }
        kept.matches[key] = out;
        kept.Write();
      }
    }
  }
  FcPatternDestroy(match);
  return ok;
}

}  // namespace plat
