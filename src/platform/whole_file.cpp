// Files replaced whole: a temporary file beside the place, renamed into it.
#include "whole_file.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace plat {

namespace {

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

struct Pending {
  std::filesystem::path folder;
  std::function<bool()> make;
  bool made = false;
};
Pending pending;

// Whether a file may be written in the folder of `path`: the pending folder is made first.
bool FolderReady(const std::string& path) {
  if (pending.folder.empty() || PathOf(path).parent_path() != pending.folder) return true;
  if (pending.make) {
    pending.made = pending.make();
    pending.make = nullptr;
  }
  return pending.made;
}

}  // namespace

void MakeFolderWhenWritten(const std::string& folder, std::function<bool()> make) {
  pending = Pending{folder.empty() ? std::filesystem::path() : PathOf(folder), std::move(make)};
}

bool ReplaceWhole(const std::string& path, std::string_view head, std::string_view body) {
  if (!FolderReady(path)) return false;
  // A name of its own for each writer: another KOLU may be writing the same file.
  static unsigned serial = 0;
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::string temp = path + "." +
                           std::to_string(reinterpret_cast<std::uintptr_t>(&serial) ^ std::uintptr_t(now)) +
                           "-" + std::to_string(++serial) + ".part";
#ifdef _WIN32
  std::FILE* f = ::_wfopen(PathOf(temp).c_str(), L"wbx");
#else
  std::FILE* f = std::fopen(temp.c_str(), "wbx");
#endif
  if (!f) return false;
  // An empty view may hold no pointer at all, which fwrite must not be given.
  const auto put = [f](std::string_view part) {
    return part.empty() || std::fwrite(part.data(), 1, part.size(), f) == part.size();
  };
  bool ok = put(head) && put(body) && std::fflush(f) == 0;
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(PathOf(temp), PathOf(path), ec);
  if (!ok || ec) {
    std::filesystem::remove(PathOf(temp), ec);
    return false;
  }
  return true;
}

}  // namespace plat
