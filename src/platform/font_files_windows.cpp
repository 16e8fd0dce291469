// Windows: a family's face by the system's own font table (the fonts installed for the machine or for
// the player), as Windows names them; "Arial" and the faces of the pictures fall back to the Liberation
// faces the executable carries, which have Arial's metrics (Wine has no Arial).
#include "font_files.h"

#define WIN32_LEAN_AND_MEAN
#include <shlobj.h>
#include <windows.h>

#include "wide.h"

namespace plat {

namespace {

// A value of Windows' font table: "Arial Bold Italic (TrueType)" = "arialbi.ttf" (in the fonts folder)
// or a whole path (fonts installed for one user).
std::wstring FontTableFile(HKEY root, const std::wstring& name) {
  wchar_t file[MAX_PATH];
  DWORD size = sizeof file;
  if (::RegGetValueW(root, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", name.c_str(),
                     RRF_RT_REG_SZ, nullptr, file, &size) != ERROR_SUCCESS)
    return {};
  return file;
}

std::wstring FontsFolder() {
  PWSTR path = nullptr;
  std::wstring out;
  if (::SHGetKnownFolderPath(FOLDERID_Fonts, 0, nullptr, &path) == S_OK) out = path;
  ::CoTaskMemFree(path);
  return out;
}

bool Carried(const wchar_t* resource, FontFile& out) {
  const HRSRC r = ::FindResourceW(nullptr, resource, MAKEINTRESOURCEW(10));  // RT_RCDATA
  const HGLOBAL g = r ? ::LoadResource(nullptr, r) : nullptr;
  const void* data = g ? ::LockResource(g) : nullptr;
  if (!data) return false;
  out = FontFile{};
  out.data = static_cast<const unsigned char*>(data);
  out.size = ::SizeofResource(nullptr, r);
  return true;
}

}  // namespace

struct FontFiles::Impl {
  bool closed = false;
};

FontFiles::FontFiles() : impl_(std::make_unique<Impl>()) {}
FontFiles::~FontFiles() = default;
void FontFiles::Close() { impl_->closed = true; }

bool FontFiles::Find(const std::string& family, bool bold, bool italic, double, FontFile& out) {
  if (impl_->closed) return false;
  const std::string name = family == "sans-serif" ? "Arial" : family;
  std::wstring entry = Wide(name);
  if (entry.empty()) return false;
  if (bold) entry += L" Bold";
  if (italic) entry += L" Italic";
  entry += L" (TrueType)";
  for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    std::wstring file = FontTableFile(root, entry);
    if (file.empty()) continue;
    if (file.find(L'\\') == std::wstring::npos) file = FontsFolder() + L"\\" + file;
    if (::GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    out = FontFile{};
    out.path = Utf8(file);
    return true;
  }
  return CarriedFace(name == "Arial" ? "Liberation Sans" : name, bold, italic, out);
}

bool CarriedFace(const std::string& family, bool bold, bool italic, FontFile& out) {
  if (family == "Liberation Sans") {
    static const wchar_t* const kSans[2][2] = {{L"FONT_SANS", L"FONT_SANS_ITALIC"},
                                               {L"FONT_SANS_BOLD", L"FONT_SANS_BOLD_ITALIC"}};
    return Carried(kSans[bold][italic], out);
  }
  return family == "Liberation Serif" && bold && !italic && Carried(L"FONT_SERIF_BOLD", out);
}

void KeepFontMatchesIn(const std::string&) {}

std::string FontState() { return {}; }

}  // namespace plat
