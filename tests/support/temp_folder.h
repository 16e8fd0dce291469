// A folder of a test's own in the system's temp folder. It goes with all it holds when the test ends,
// also when the test took away its write permission.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>

// A new folder PREFIX-XXXXXX in the system's temp folder, made by us alone; empty when none could be made.
inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) return {};
#ifdef _WIN32
  // Windows has no mkdtemp; a folder that is there already is not ours, so another name is tried.
  std::random_device seed;
  std::mt19937_64 draw(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix + "-";
    for (int i = 0; i < 6; ++i) name += "abcdefghijklmnopqrstuvwxyz0123456789"[draw() % 36];
    if (std::filesystem::create_directory(temp / name, ec)) return temp / name;
  }
  return {};
#else
  std::string tmpl = (temp / (prefix + "-XXXXXX")).string();
  return ::mkdtemp(tmpl.data()) ? std::filesystem::path(tmpl) : std::filesystem::path();
#endif
}

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) : path_(MakeTempFolder(prefix)) {}
  ~TempFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  bool Made() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }
  std::string String() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};
