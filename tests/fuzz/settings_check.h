// What must hold for any bytes in the settings file, checked through the window's own lesen and schreiben
// and through TIniFile: reading never fails, writing back keeps every line the reader does not own, and
// reading what was written gives the same options. Shared by the fuzzer and the corpus test.
#pragma once

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/inifiles.h"
#include "unit1.h"

namespace settingscheck {

inline std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines as a reader sees them: each ends at "\n", less one "\r" before it.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) {
      lines.push_back(text.substr(pos));
      break;
    }
    std::size_t len = end - pos;
    if (len > 0 && text[end - 1] == '\r') --len;
    lines.push_back(text.substr(pos, len));
    pos = end + 1;
  }
  return lines;
}

inline std::string_view Trim(std::string_view s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// A line that may hold one of the four keys: those are the only lines the program owns.
inline bool Owned(const std::string& line) {
  std::string_view t = Trim(line);
  if (t.substr(0, 3) == "\xEF\xBB\xBF") t = Trim(t.substr(3));
  const std::size_t eq = t.find('=');
  if (t.empty() || t[0] == ';' || t[0] == '#' || t[0] == '[' || eq == std::string_view::npos) return false;
  std::string key(Trim(t.substr(0, eq)));
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return key == "ral" || key == "r50" || key == "ri1" || key == "ri2";
}

inline std::string Show(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 32 && c < 127) {
      out += char(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  return out;
}

// The four options as the dots hold them, with the pairs checked.
inline std::string Dots(TForm1* f) {
  std::string s;
  for (TRadio* d : {f->ras, f->r50, f->Radio1, f->Radio2}) s += d->Checked() ? '1' : '0';
  if (f->ral->Checked() == f->ras->Checked() || f->rx->Checked() == f->r50->Checked())
    s += " (a pair is broken)";
  if (f->grenze != (f->r50->Checked() ? 104 : 56) || f->abzug != (f->Radio1->Checked() ? 9 : 0))
    s += " (grenze or abzug does not follow)";
  return s;
}

// No settings file: too long, or not 8-bit text (a zero byte, or a UTF-16 byte-order mark).
inline bool NoSettingsFile(const std::string& bytes) {
  return bytes.size() > TIniFile::kMaxFileSize || bytes.find('\0') != std::string::npos ||
         bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0;
}

// Empty when everything held, else what failed. `path` is a scratch file of the caller's.
inline std::string Check(TForm1* f, const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  f->datei = path;
  // The dots as a fresh window has them, whatever the last input left: lesen runs on a fresh window, and
  // a locked pair's checked dot is not unchecked by an assignment.
  f->ral->SetChecked(true);
  f->rx->SetChecked(true);
  f->Radio1->SetChecked(true);
  f->Radio2->SetChecked(false);
  f->lesen();
  const std::string first = Dots(f);
  if (first.size() != 4) return "reading left the dots at " + first;
  f->schreiben();
  const std::string written = Read(path);
  if (NoSettingsFile(bytes)) {
    if (first != "0010") return "no settings file, yet read as " + first + ", not the defaults";
    if (written != bytes) return "no settings file, yet it was changed";
    return {};
  }

  // Every line the program does not own is there, in its order; owned lines are rewritten or added.
  const std::vector<std::string> in = Lines(bytes), out = Lines(written);
  std::size_t i = 0, j = 0, added = 0;
  while (i < in.size() || j < out.size()) {
    if (i < in.size() && j < out.size() && in[i] == out[j]) {
      ++i, ++j;
    } else if (i < in.size() && j < out.size() && Owned(in[i]) && Owned(out[j])) {
      ++i, ++j;
    } else if (j < out.size() && (Owned(out[j]) || out[j] == "[setup]")) {
      ++j, ++added;
    } else if (i < in.size()) {
      return "the line \"" + Show(in[i]) + "\" was not kept; written:\n" + Show(written);
    } else {
      return "the line \"" + Show(out[j]) + "\" was added; written:\n" + Show(written);
    }
  }
  if (added > 5) return "more than the four keys and their section were added:\n" + Show(written);

  // A second read gives the same options, through the window and through the file object.
  f->lesen();
  if (Dots(f) != first) return "the written file reads as " + Dots(f) + ", not " + first;
  {
    TIniFile ini(path);
    std::string direct;
    // With the program's defaults: a file too long to be rewritten may lack a key.
    for (const char* key : {"ral", "r50", "ri1", "ri2"})
      direct += ini.ReadBool("setup", key, std::string_view(key) == "ri1") ? '1' : '0';
    if (direct != first) return "TIniFile reads the written file as " + direct + ", not " + first;
  }
  // Writing the same again changes nothing.
  f->schreiben();
  if (Read(path) != written) return "a second write changed the file";

  // Any value is written so that it reads back, blanks trimmed and line breaks as blanks; unless the file
  // would grow too long for a settings file: then the write is refused and the file stays. A rewrite
  // may grow each line by a byte, its line end made the file's own.
  const bool mayGrowTooLong = written.size() + out.size() + 220 > TIniFile::kMaxFileSize;
  const std::string value = in.empty() ? std::string() : in.front().substr(0, 200);
  {
    TIniFile ini(path);
    ini.WriteString("fuzz", "v", value);
    if (!ini.UpdateFile()) {
      if (!mayGrowTooLong) return "the value \"" + Show(value) + "\" was not written";
      return Read(path) == written ? std::string() : "a refused write changed the file";
    }
  }
  std::string want = value;
  for (char& c : want)
    if (c == '\r' || c == '\n') c = ' ';
  want = std::string(Trim(want));
  TIniFile ini(path);
  if (ini.ReadString("fuzz", "v", "?") != want) return "the value \"" + Show(value) + "\" did not read back";
  std::string after;
  for (const char* key : {"ral", "r50", "ri1", "ri2"})
    after += ini.ReadBool("setup", key, std::string_view(key) == "ri1") ? '1' : '0';
  if (after != first) return "another key's write changed the options to " + after;
  return {};
}

}  // namespace settingscheck
