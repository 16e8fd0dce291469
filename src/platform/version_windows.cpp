// Windows: the version record is the executable's VERSIONINFO resource, read as Windows reads it.
#include "version.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>

#include "wide.h"

std::optional<TVersionRecord> ReadVersionRecord(const std::string& path) {
  const std::wstring file = plat::Wide(path);
  if (file.empty()) return std::nullopt;
  DWORD handle = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &handle);
  if (size == 0) return std::nullopt;
  std::vector<unsigned char> block(size);
  if (!::GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return std::nullopt;
  void* value = nullptr;
  UINT length = 0;
  // The value points into `block` rather than to a copy, so `block` must stay alive and unresized
  // while `info` is read.
  if (!::VerQueryValueW(block.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
    return std::nullopt;
  const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
  if (info->dwSignature != VS_FFI_SIGNATURE) return std::nullopt;
  // Each DWORD packs two 16-bit parts, high word first: ms 0x00010002 with ls 0x00030004 gives 1,
  // 2, 3, 4.
  const auto words = [](DWORD ms, DWORD ls) {
    return TFileVersion{HIWORD(ms), LOWORD(ms), HIWORD(ls), LOWORD(ls)};
  };
  return TVersionRecord{words(info->dwFileVersionMS, info->dwFileVersionLS),
                        words(info->dwProductVersionMS, info->dwProductVersionLS)};
}

std::string ExecutablePath() {
  std::wstring buf(260, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), DWORD(buf.size()));
    if (n == 0) return {};
    // A path that does not fit returns the buffer size itself, so only a strictly smaller count is
    // whole: 259 characters fit in 260, while 260 need the next round's 520.
    if (n < buf.size()) {
      buf.resize(n);
      return plat::Utf8(buf);
    }
    buf.resize(buf.size() * 2);  // cut: try again with room to spare
  }
}
