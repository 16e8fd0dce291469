// The cache files of drawn pictures: a fixed header, then the pixels as they lie in memory.
#include "resources/picture_cache.h"

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/whole_file.h"

namespace res {

namespace {

// Saves drawn pictures to disk and hands them back on a later run, provided the same build drew
// them. UsePictureCache sets the two strings shared here and must run first, since an empty folder
// makes both reading and writing return false. Reader and writer get the file name from
// CacheFileOf, the origin hash from DrawnBy and the pixel sum from PixelChecksum, so a change to
// one of these turns existing files into misses. A refused file yields just false, and the caller
// draws the picture instead.
std::string cacheFolder, cacheIdentity;

constexpr char kMagic[8] = {'K', 'O', 'L', 'U', 'P', 'I', 'C', '1'};
// Larger than any picture at the largest scale: a header that claims more is damaged.
constexpr std::uint32_t kMaxSide = 4096;

// Written and read as raw bytes, so this layout is the file format: 8 bytes of magic, eight 4-byte
// fields and two 8-byte hashes make 56, with no padding between them.
struct Header {
  char magic[8];
  std::uint32_t byteOrder;  // kByteOrder as written: a file of another machine reads otherwise
  std::uint32_t scale;
  std::uint32_t width, height;
  std::int32_t hotX, hotY;
  std::uint32_t alpha;
  std::uint32_t reserved;
  std::uint64_t drawnBy;  // the identity and the name, hashed
  std::uint64_t checksum;
};
static_assert(sizeof(Header) == 56);
constexpr std::uint32_t kByteOrder = 0x01020304;

std::uint64_t Fnv(std::string_view s, std::uint64_t h = 14695981039346656037ull) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The zero byte between identity and name keeps their border in the hash: without it "ab" + "c"
// and "a" + "bc" would come out equal. The name counts as spelled, while CacheFileOf folds case,
// so reading and writing must pass the same spelling; Registry hands over its stored name both
// times.
std::uint64_t DrawnBy(std::string_view name, int scale) {
  return Fnv(name, Fnv(std::string_view("\0", 1), Fnv(cacheIdentity))) ^ std::uint64_t(scale);
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Windows needs the wide call, because fopen there does not take the name as UTF-8 by default. The
// mode can be widened char by char as it is plain ASCII.
File Open(const std::string& utf8, const char* mode) {
#ifdef _WIN32
  std::wstring m(mode, mode + std::strlen(mode));
  return File(::_wfopen(PathOf(utf8).c_str(), m.c_str()));
#else
  return File(std::fopen(utf8.c_str(), mode));
#endif
}

}  // namespace

void UsePictureCache(std::string folder, std::string identity) {
  // Has to come before the next line, which moves identity away.
  cacheFolder = identity.empty() ? std::string() : std::move(folder);
  cacheIdentity = std::move(identity);
}

const std::string& PictureCacheFolder() { return cacheFolder; }

// The error_code overloads keep an unreadable file from throwing; the empty result then switches
// the cache off in UsePictureCache.
std::string DrawnByIdentity(const std::string& executable) {
  std::string id = std::string("KOLU " KOLU_VERSION " cairo ") + cairo_version_string();
  std::error_code ec, ec2;
  const auto size = std::filesystem::file_size(PathOf(executable), ec);
  const auto time = std::filesystem::last_write_time(PathOf(executable), ec2);
  if (executable.empty() || ec || ec2) return {};  // a build that cannot be told apart keeps nothing
  return id + " " + std::to_string(size) + " " + std::to_string(time.time_since_epoch().count());
}

std::string CacheFileOf(std::string_view name, int scale) {
  std::string key(name);
  for (char& ch : key)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
  const std::u8string file = (PathOf(cacheFolder) / (key + "@" + std::to_string(scale) + ".pic")).u8string();
  return std::string(file.begin(), file.end());
}

// Whole groups of 8 pixels feed the lanes, two pixels to each; the rest go straight into the final
// hash. A 35 x 35 picture has 1225 pixels: 153 groups cover 1224 and one is left over.
std::uint64_t PixelChecksum(const std::uint32_t* pixels, std::size_t count) {
  // Four lanes, so that the multiplications of one do not wait for another's.
  std::uint64_t lane[4] = {1, 2, 3, 4};
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8)
    for (int k = 0; k < 4; ++k) {
      const std::uint64_t w = std::uint64_t(pixels[i + 2 * k]) | std::uint64_t(pixels[i + 2 * k + 1]) << 32;
      lane[k] = (lane[k] ^ w) * 0x9E3779B97F4A7C15ull;
      lane[k] ^= lane[k] >> 29;
    }
  std::uint64_t h = 14695981039346656037ull ^ count;
  for (; i < count; ++i) h = (h ^ pixels[i]) * 1099511628211ull;
  for (std::uint64_t l : lane) h = (h ^ l) * 1099511628211ull;
  return h;
}

bool ReadCachedPicture(std::string_view name, int scale, Picture& out) {
  if (cacheFolder.empty()) return false;
  const File f = Open(CacheFileOf(name, scale), "rb");
  if (!f) return false;
  Header h{};
  if (std::fread(&h, sizeof h, 1, f.get()) != 1) return false;
  // The sides are bounded before the resize below, so a damaged header can ask for at most 4096 x
  // 4096 x 4 bytes, 64 MiB.
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.byteOrder != kByteOrder ||
      h.scale != std::uint32_t(scale) || h.drawnBy != DrawnBy(name, scale) || h.width == 0 || h.height == 0 ||
      h.width > kMaxSide || h.height > kMaxSide || h.alpha > 1)
    return false;
  // Filled apart from `out` and moved over at the end, so a failed check leaves the caller's
  // picture alone.
  Picture p;
  p.width = int(h.width);
  p.height = int(h.height);
  p.scale = scale;
  p.alpha = h.alpha == 1;
  p.hotX = h.hotX;
  p.hotY = h.hotY;
  p.pixels.resize(std::size_t(p.width) * std::size_t(p.height));
  // Exactly the pixels, nothing after them.
  if (std::fread(p.pixels.data(), 4, p.pixels.size(), f.get()) != p.pixels.size() ||
      std::fgetc(f.get()) != EOF)
    return false;
  if (PixelChecksum(p.pixels.data(), p.pixels.size()) != h.checksum) return false;
  out = std::move(p);
  return true;
}

bool WriteCachedPicture(std::string_view name, int scale, const Picture& p) {
  // Holds the picture to the bounds the reader enforces, so no file is written that would be
  // refused for its size.
  if (cacheFolder.empty() || p.width <= 0 || p.height <= 0 || std::uint32_t(p.width) > kMaxSide ||
      std::uint32_t(p.height) > kMaxSide || p.pixels.size() != std::size_t(p.width) * std::size_t(p.height))
    return false;
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.byteOrder = kByteOrder;
  h.scale = std::uint32_t(scale);
  h.width = std::uint32_t(p.width);
  h.height = std::uint32_t(p.height);
  h.hotX = p.hotX;
  h.hotY = p.hotY;
  h.alpha = p.alpha ? 1 : 0;
  h.drawnBy = DrawnBy(name, scale);
  h.checksum = PixelChecksum(p.pixels.data(), p.pixels.size());
  return plat::ReplaceWhole(
      CacheFileOf(name, scale), std::string_view(reinterpret_cast<const char*>(&h), sizeof h),
      std::string_view(reinterpret_cast<const char*>(p.pixels.data()), p.pixels.size() * 4));
}

}  // namespace res
