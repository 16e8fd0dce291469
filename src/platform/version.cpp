// Reading the version record: the ELF section headers lead to the section by
// name, and every offset taken from the file is checked before it is used.
// Sections: reading the file, fields, finding the section, the record by name.
#include "version.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// The record as version_record.cpp.in lays it out, format 1.
constexpr char kMagic[8] = {'K', 'O', 'L', 'U', 'V', 'E', 'R', '\0'};
constexpr std::uint32_t kFormat = 1;
constexpr std::uint32_t kRecordSize = 32;

// ---- reading the file

class TFileReader {
 public:
  explicit TFileReader(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) size_ = std::uint64_t(st.st_size);
  }
  ~TFileReader() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;

  // All of [offset, offset + n) must lie in the file; written so it cannot overflow.
  bool Read(std::uint64_t offset, void* out, std::size_t n) const {
    if (offset > size_ || n > size_ - offset) return false;
    auto* p = static_cast<unsigned char*>(out);
    while (n > 0) {
      const ssize_t got = ::pread(fd_, p, n, off_t(offset));
      if (got <= 0) return false;
      p += got;
      offset += std::uint64_t(got);
      n -= std::size_t(got);
    }
    return true;
  }
  std::uint64_t Size() const { return size_; }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;  // 0 for anything but a regular file: nothing can be read
};

// ---- fields

// Fields are taken in the file's own byte order, not the host's.
class TFields {
 public:
  TFields(const unsigned char* data, bool bigEndian) : data_(data), big_(bigEndian) {}
  std::uint64_t Get(std::size_t offset, std::size_t width) const {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const unsigned char b = data_[offset + (big_ ? i : width - 1 - i)];
      v = (v << 8) | b;
    }
    return v;
  }
  std::uint16_t U16(std::size_t offset) const { return std::uint16_t(Get(offset, 2)); }
  std::uint32_t U32(std::size_t offset) const { return std::uint32_t(Get(offset, 4)); }

 private:
  const unsigned char* data_;
  bool big_;
};

struct TSectionHeader {
  std::uint32_t name, type, link;
  std::uint64_t offset, size;
};

// Where the fields of the ELF and section headers sit in each class.
struct TLayout {
  std::size_t headerSize;
  std::size_t shoff, shentsize, shnum, shstrndx;
  std::size_t shdrSize, shName, shType, shOffset, shSize, shLink, addrWidth;
};
constexpr TLayout kElf32{sizeof(Elf32_Ehdr),
                         offsetof(Elf32_Ehdr, e_shoff),
                         offsetof(Elf32_Ehdr, e_shentsize),
                         offsetof(Elf32_Ehdr, e_shnum),
                         offsetof(Elf32_Ehdr, e_shstrndx),
                         sizeof(Elf32_Shdr),
                         offsetof(Elf32_Shdr, sh_name),
                         offsetof(Elf32_Shdr, sh_type),
                         offsetof(Elf32_Shdr, sh_offset),
                         offsetof(Elf32_Shdr, sh_size),
                         offsetof(Elf32_Shdr, sh_link),
                         4};
constexpr TLayout kElf64{sizeof(Elf64_Ehdr),
                         offsetof(Elf64_Ehdr, e_shoff),
                         offsetof(Elf64_Ehdr, e_shentsize),
                         offsetof(Elf64_Ehdr, e_shnum),
                         offsetof(Elf64_Ehdr, e_shstrndx),
                         sizeof(Elf64_Shdr),
                         offsetof(Elf64_Shdr, sh_name),
                         offsetof(Elf64_Shdr, sh_type),
                         offsetof(Elf64_Shdr, sh_offset),
                         offsetof(Elf64_Shdr, sh_size),
                         offsetof(Elf64_Shdr, sh_link),
                         8};

// ---- finding the section

class TElfSections {
 public:
  explicit TElfSections(const TFileReader& file) : file_(file) {}

  bool Open() {
    unsigned char ident[EI_NIDENT];
    if (!file_.Read(0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0) return false;
    if (ident[EI_VERSION] != EV_CURRENT) return false;
    if (ident[EI_CLASS] == ELFCLASS32)
      layout_ = &kElf32;
    else if (ident[EI_CLASS] == ELFCLASS64)
      layout_ = &kElf64;
    else
      return false;
    if (ident[EI_DATA] != ELFDATA2LSB && ident[EI_DATA] != ELFDATA2MSB) return false;
    big_ = ident[EI_DATA] == ELFDATA2MSB;

    unsigned char header[sizeof(Elf64_Ehdr)];
    if (!file_.Read(0, header, layout_->headerSize)) return false;
    const TFields f(header, big_);
    shoff_ = f.Get(layout_->shoff, layout_->addrWidth);
    shentsize_ = f.U16(layout_->shentsize);
    count_ = f.U16(layout_->shnum);
    std::uint32_t strndx = f.U16(layout_->shstrndx);
    if (shoff_ == 0 || shentsize_ < layout_->shdrSize) return false;

    // With many sections the real count and string table index live in the first section header.
    TSectionHeader first{};
    if (!Section(0, first, true)) return false;
    if (count_ == 0) count_ = first.size;
    if (strndx == SHN_XINDEX) strndx = first.link;
    // A table cut short means a damaged file: trust nothing in it.
    if (shoff_ > file_.Size() || count_ > (file_.Size() - shoff_) / shentsize_) return false;
    if (strndx == SHN_UNDEF || !Section(strndx, names_)) return false;
    return names_.type == SHT_STRTAB;
  }

  std::optional<TSectionHeader> Find(std::string_view wanted) const {
    std::vector<char> name(wanted.size() + 1);
    for (std::uint64_t i = 1; i < count_; ++i) {
      TSectionHeader s{};
      if (!Section(i, s)) return std::nullopt;
      // The name and its terminating NUL must both lie inside the string table.
      if (s.name > names_.size || name.size() > names_.size - s.name) continue;
      if (!file_.Read(names_.offset + s.name, name.data(), name.size())) continue;
      if (std::string_view(name.data(), wanted.size()) == wanted && name.back() == '\0') return s;
    }
    return std::nullopt;
  }

  bool BigEndian() const { return big_; }

 private:
  bool Section(std::uint64_t index, TSectionHeader& out, bool anyCount = false) const {
    if (!anyCount && index >= count_) return false;
    if (shoff_ > file_.Size() || index > (file_.Size() - shoff_) / shentsize_) return false;
    unsigned char raw[sizeof(Elf64_Shdr)];
    if (!file_.Read(shoff_ + index * shentsize_, raw, layout_->shdrSize)) return false;
    const TFields f(raw, big_);
    out.name = f.U32(layout_->shName);
    out.type = f.U32(layout_->shType);
    out.link = f.U32(layout_->shLink);
    out.offset = f.Get(layout_->shOffset, layout_->addrWidth);
    out.size = f.Get(layout_->shSize, layout_->addrWidth);
    if (out.type == SHT_NOBITS) out.size = 0;  // takes no room in the file
    return true;
  }

  const TFileReader& file_;
  const TLayout* layout_ = nullptr;
  bool big_ = false;
  std::uint64_t shoff_ = 0, shentsize_ = 0, count_ = 0;
  TSectionHeader names_{};
};

}  // namespace

// ---- the record by name

std::optional<TVersionRecord> ReadVersionRecord(const std::string& path) {
  const TFileReader file(path);
  TElfSections elf(file);
  if (!elf.Open()) return std::nullopt;
  const std::optional<TSectionHeader> section = elf.Find(kVersionRecordSection);
  // The section may carry padding after the record, never less than it.
  if (!section || section->size < kRecordSize) return std::nullopt;
  unsigned char raw[kRecordSize];
  if (!file.Read(section->offset, raw, sizeof raw)) return std::nullopt;
  const TFields f(raw, elf.BigEndian());
  if (std::memcmp(raw, kMagic, sizeof kMagic) != 0 || f.U32(8) != kFormat || f.U32(12) != kRecordSize)
    return std::nullopt;
  const auto words = [&f](std::size_t at) {
    return TFileVersion{f.U16(at), f.U16(at + 2), f.U16(at + 4), f.U16(at + 6)};
  };
  return TVersionRecord{words(16), words(24)};
}

std::string ExecutablePath() {
  std::string buf(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return {};
    if (std::size_t(n) < buf.size()) {
      buf.resize(std::size_t(n));
      return buf;
    }
    buf.resize(buf.size() * 2);  // it may have been cut: try again with room to spare
  }
}
