// Tests of reading the version record: from this test program, from ELF files
// built here byte by byte, and from damaged copies of this program.
// Sections: this program, built files, damaged copies.
#include "platform/version.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "version_fixture.h"

namespace fs = std::filesystem;

namespace {

// ---- this program

TEST_F(VersionTest, ThisProgramCarriesTheBuiltVersions) {
  const std::string self = ExecutablePath();
  ASSERT_FALSE(self.empty());
  // The expected path has its symbolic links resolved, so ExecutablePath must return the real file
  // and not the /proc link.
  EXPECT_EQ(fs::path(self), fs::canonical("/proc/self/exe"));
  EXPECT_EQ(ReadVersionRecord(self), kBuilt);
}

TEST_F(VersionTest, FilesWithoutARecord) {
  fs::create_directory(dir_ / "folder");
  // All files are written before the first one is read, so each needs a name of its own. The
  // folder and /dev/zero are not regular files, and the latter has no end: reading until end of
  // file would hang the test.
  const std::string paths[] = {
      "/bin/true",  // ELF, but built without the record
      Write("[setup]\nral=0\n", "text"),
      Write("", "empty"),
      Write("\x7f"
            "ELF",
            "bare magic"),
      (dir_ / "folder").string(),
      (dir_ / "missing").string(),
      "/dev/zero",
      "",
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadVersionRecord(path), std::nullopt);
  }
}

// ---- built files

// A minimal ELF file: header, string table, a filler section, the record, and
// the section headers last, so that any cut of the file damages the table.
class FakeElf {
 public:
  FakeElf(bool is64, bool big, bool extendedNumbering = false) : is64_(is64), big_(big) {
    const std::size_t ehsize = is64 ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr);
    // The length 17 is given because the text begins with a zero byte, where a plain conversion
    // would stop. The names start at 1 (.shstrtab), 11 (.data) and 17 (the record's), and the
    // sections below use these offsets.
    const std::string names = std::string("\0.shstrtab\0.data\0", 17) + kVersionRecordSection + '\0';
    nameOffset_ = 17;
    namesSize_ = names.size();
    const std::string filler = "filler bytes";
    namesAt_ = ehsize;
    const std::size_t fillerAt = namesAt_ + names.size();
    // Rounds up to a multiple of 4: a filler ending at 101 puts the record at 104.
    recordAt_ = (fillerAt + filler.size() + 3) / 4 * 4;
    shoff_ = recordAt_ + 32;
    // Sizes the whole file before any field is written, since Put does not grow it. There are four
    // headers, and section 0 stays all zero as ELF requires unless extended numbering is used.
    bytes_.assign(shoff_ + 4 * ShdrSize(), '\0');
    bytes_.replace(namesAt_, names.size(), names);
    bytes_.replace(fillerAt, filler.size(), filler);

    // The literal is split because a hex escape swallows all hex digits after it, and E is one.
    bytes_.replace(0, 4,
                   "\x7f"
                   "ELF");
    bytes_[EI_CLASS] = char(is64 ? ELFCLASS64 : ELFCLASS32);
    bytes_[EI_DATA] = char(big ? ELFDATA2MSB : ELFDATA2LSB);
    bytes_[EI_VERSION] = EV_CURRENT;
    ByClass(offsetof(Elf64_Ehdr, e_type), offsetof(Elf32_Ehdr, e_type), ET_EXEC, 2);
    ByClass(offsetof(Elf64_Ehdr, e_version), offsetof(Elf32_Ehdr, e_version), EV_CURRENT, 4);
    ByClass(offsetof(Elf64_Ehdr, e_ehsize), offsetof(Elf32_Ehdr, e_ehsize), ehsize, 2);
    SetShoff(shoff_);
    SetShentsize(ShdrSize());
    // With extended numbering the header holds 0 and SHN_XINDEX, and the real count and string
    // table index sit in the size and link of section 0. The reader has to find the same 4 and 1
    // either way.
    SetShnum(extendedNumbering ? 0 : 4);
    SetShstrndx(extendedNumbering ? SHN_XINDEX : 1);
    if (extendedNumbering) {
      SetSection(0, Field::size, 4);
      SetSection(0, Field::link, 1);
    }
    SetSection(1, Field::name, 1);
    SetSection(1, Field::type, SHT_STRTAB);
    SetSection(1, Field::offset, namesAt_);
    SetSection(1, Field::size, names.size());
    SetSection(2, Field::name, 11);
    SetSection(2, Field::type, SHT_PROGBITS);
    SetSection(2, Field::offset, fillerAt);
    SetSection(2, Field::size, filler.size());
    SetSection(3, Field::name, nameOffset_);
    SetSection(3, Field::type, SHT_PROGBITS);
    SetSection(3, Field::offset, recordAt_);
    SetSection(3, Field::size, 32);

    // The record is 32 bytes: 8 of magic including its zero byte, a 4-byte format, a 4-byte size,
    // then eight 16-bit numbers from offset 16.
    bytes_.replace(recordAt_, 8, std::string("KOLUVER\0", 8));
    Put(recordAt_ + 8, 1, 4);
    Put(recordAt_ + 12, 32, 4);
    // Must match kRecord. A 3 read in the wrong byte order becomes 768, and 65535 shows up a
    // signed or narrowed read.
    const std::uint16_t words[8] = {3, 1, 4, 1, 5, 9, 2, 65535};
    for (int i = 0; i < 8; ++i) Put(recordAt_ + 16 + 2 * std::size_t(i), words[i], 2);
  }

  static constexpr TVersionRecord kRecord{{3, 1, 4, 1}, {5, 9, 2, 65535}};

  enum class Field { name, type, offset, size, link };

  // Finds the header through shoff_ and the true entry size, not through the ELF header's fields,
  // so it still hits the right place after SetShoff or SetShentsize has damaged those. Name and
  // type sit at the same offsets in both classes; the other fields do not.
  void SetSection(std::size_t index, Field field, std::uint64_t v) {
    const std::size_t at = shoff_ + index * ShdrSize();
    switch (field) {
      case Field::name: Put(at + offsetof(Elf64_Shdr, sh_name), v, 4); break;
      case Field::type: Put(at + offsetof(Elf64_Shdr, sh_type), v, 4); break;
      case Field::offset:
        Word(at, offsetof(Elf64_Shdr, sh_offset), offsetof(Elf32_Shdr, sh_offset), v);
        break;
      case Field::size: Word(at, offsetof(Elf64_Shdr, sh_size), offsetof(Elf32_Shdr, sh_size), v); break;
      case Field::link:
        ByClass(at + offsetof(Elf64_Shdr, sh_link), at + offsetof(Elf32_Shdr, sh_link), v, 4);
        break;
    }
  }
  void SetShoff(std::uint64_t v) { Word(0, offsetof(Elf64_Ehdr, e_shoff), offsetof(Elf32_Ehdr, e_shoff), v); }
  void SetShentsize(std::uint64_t v) {
    ByClass(offsetof(Elf64_Ehdr, e_shentsize), offsetof(Elf32_Ehdr, e_shentsize), v, 2);
  }
  void SetShnum(std::uint64_t v) {
    ByClass(offsetof(Elf64_Ehdr, e_shnum), offsetof(Elf32_Ehdr, e_shnum), v, 2);
  }
  void SetShstrndx(std::uint64_t v) {
    ByClass(offsetof(Elf64_Ehdr, e_shstrndx), offsetof(Elf32_Ehdr, e_shstrndx), v, 2);
  }
  // Writes the low bytes of v in the file's byte order: 1 in four bytes is 01 00 00 00
  // little-endian and 00 00 00 01 big-endian. Higher bits are dropped, so a huge 64-bit value
  // becomes an equally extreme 32-bit one in the small class.
  void Put(std::size_t at, std::uint64_t v, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
      bytes_[at + (big_ ? width - 1 - i : i)] = char((v >> (8 * i)) & 0xFF);
  }

  std::string bytes_;
  // Places in the undamaged file. They keep their values when a test changes the matching fields,
  // so damages can be computed from them.
  std::size_t recordAt_, shoff_, namesAt_, nameOffset_, namesSize_;

 private:
  std::size_t ShdrSize() const { return is64_ ? sizeof(Elf64_Shdr) : sizeof(Elf32_Shdr); }
  // A field at a place of its own in each class.
  void ByClass(std::size_t at64, std::size_t at32, std::uint64_t v, std::size_t width) {
    Put(is64_ ? at64 : at32, v, width);
  }
  // An address-sized field.
  void Word(std::size_t base, std::size_t at64, std::size_t at32, std::uint64_t v) {
    // Offsets and sizes are 8 bytes wide in the 64-bit class and 4 in the 32-bit one.
    Put(base + (is64_ ? at64 : at32), v, is64_ ? 8 : 4);
  }

  bool is64_, big_;
};

struct ElfKind {
  bool is64, big;
};
const ElfKind kKinds[] = {{true, false}, {true, true}, {false, false}, {false, true}};

TEST_F(VersionTest, ReadsEveryClassAndByteOrder) {
  for (const ElfKind& kind : kKinds) {
    SCOPED_TRACE(std::to_string(kind.is64 ? 64 : 32) + (kind.big ? " big" : " little"));
    EXPECT_EQ(ReadVersionRecord(Write(FakeElf(kind.is64, kind.big).bytes_)), FakeElf::kRecord);
    EXPECT_EQ(ReadVersionRecord(Write(FakeElf(kind.is64, kind.big, true).bytes_)), FakeElf::kRecord);
    FakeElf padded(kind.is64, kind.big);
    // The four extra bytes are the start of the section header table, which follows the record
    // directly, so the section still ends inside the file.
    padded.SetSection(3, FakeElf::Field::size, 36);  // padding after the record is fine
    EXPECT_EQ(ReadVersionRecord(Write(padded.bytes_)), FakeElf::kRecord);
  }
}

TEST_F(VersionTest, DamagedFakeElfGivesNothing) {
  using F = FakeElf::Field;
  // Each entry breaks one thing in an otherwise good file. The wrapping cases aim at sums that
  // overflow: offset 2^64 - 8 plus size 32 gives 24, which a plain "end within the file" test
  // would accept. Shortening the string table by one byte cuts off the zero that ends the record's
  // name, and index 4 is one past the last section.
  const std::pair<const char*, std::function<void(FakeElf&)>> damages[] = {
      {"record magic", [](FakeElf& e) { e.bytes_[e.recordAt_] ^= 1; }},
      {"record format", [](FakeElf& e) { e.Put(e.recordAt_ + 8, 2, 4); }},
      {"record size field", [](FakeElf& e) { e.Put(e.recordAt_ + 12, 31, 4); }},
      {"section smaller than the record", [](FakeElf& e) { e.SetSection(3, F::size, 31); }},
      {"section holds no file bytes", [](FakeElf& e) { e.SetSection(3, F::type, SHT_NOBITS); }},
      {"section runs past the end", [](FakeElf& e) { e.SetSection(3, F::offset, e.bytes_.size() - 16); }},
      {"section offset wraps", [](FakeElf& e) { e.SetSection(3, F::offset, ~std::uint64_t(0) - 7); }},
      {"name beyond the string table", [](FakeElf& e) { e.SetSection(3, F::name, e.namesSize_); }},
      {"name offset wraps", [](FakeElf& e) { e.SetSection(3, F::name, 0xFFFFFFFF); }},
      {"name's end outside the string table", [](FakeElf& e) { e.SetSection(1, F::size, e.namesSize_ - 1); }},
      {"name only starts alike", [](FakeElf& e) { e.bytes_[e.namesAt_ + e.namesSize_ - 1] = 'X'; }},
      {"string table offset wraps", [](FakeElf& e) { e.SetSection(1, F::offset, ~std::uint64_t(0) - 3); }},
      {"string table is of another type", [](FakeElf& e) { e.SetSection(1, F::type, SHT_PROGBITS); }},
      {"string table index out of range", [](FakeElf& e) { e.SetShstrndx(4); }},
      {"no string table index", [](FakeElf& e) { e.SetShstrndx(SHN_UNDEF); }},
      {"section headers past the end", [](FakeElf& e) { e.SetShoff(e.bytes_.size() - 8); }},
      {"section headers offset wraps", [](FakeElf& e) { e.SetShoff(~std::uint64_t(0) - 15); }},
      {"no section headers", [](FakeElf& e) { e.SetShoff(0); }},
      {"more sections than the file holds", [](FakeElf& e) { e.SetShnum(0xFFFF); }},
      {"section header entries too small", [](FakeElf& e) { e.SetShentsize(8); }},
      {"extended count beyond the file",
       [](FakeElf& e) {
         e.SetShnum(0);
         // With the count at 0 the reader turns to this size, the largest the field can hold.
         // Multiplied by the entry size it overflows, so the limit has to be checked without
         // trusting the product.
         e.SetSection(0, F::size, ~std::uint64_t(0));
       }},
      {"unknown class", [](FakeElf& e) { e.bytes_[EI_CLASS] = 3; }},
      {"unknown byte order", [](FakeElf& e) { e.bytes_[EI_DATA] = 0; }},
      {"unknown ELF version", [](FakeElf& e) { e.bytes_[EI_VERSION] = 2; }},
  };
  for (const ElfKind& kind : kKinds) {
    for (const auto& [what, damage] : damages) {
      SCOPED_TRACE(std::string(what) + (kind.is64 ? " 64" : " 32") + (kind.big ? " big" : " little"));
      // Built anew for each damage, so that damages do not add up.
      FakeElf elf(kind.is64, kind.big);
      damage(elf);
      EXPECT_EQ(ReadVersionRecord(Write(elf.bytes_)), std::nullopt);
    }
  }
}

TEST_F(VersionTest, AnyCutOrStrayByteIsSurvived) {
  for (const ElfKind& kind : kKinds) {
    const std::string whole = FakeElf(kind.is64, kind.big).bytes_;
    // Even a cut of one byte must give nothing, because the section headers come last and the
    // record's own header is the final entry.
    for (std::size_t len = 0; len < whole.size(); ++len) {
      SCOPED_TRACE(len);
      EXPECT_EQ(ReadVersionRecord(Write(whole.substr(0, len))), std::nullopt);
    }
    // No expectation on the result: only that no byte value leads anywhere bad.
    for (std::size_t at = 0; at < whole.size(); ++at) {
      // No bits, the top bit alone and all bits: in the high byte of an offset, size or count the
      // last two make it huge, and the first clears small fields.
      for (const char stray : {'\x00', '\x80', '\xFF'}) {
        std::string bytes = whole;
        bytes[at] = stray;
        // The result can be either: a stray byte in the filler leaves the record readable. A crash
        // or a hang is what would fail here.
        ReadVersionRecord(Write(bytes));
      }
    }
  }
}

// ---- damaged copies

// Damaged copies of this very program, whose layout the linker chose.
class DamagedSelfTest : public VersionTest {
 protected:
  void SetUp() override {
    VersionTest::SetUp();
    self_ = FileBytes("/proc/self/exe");
    // The identification bytes and the header copy below need at least this many bytes.
    ASSERT_GE(self_.size(), sizeof(Elf64_Ehdr));
    if (self_[EI_CLASS] != ELFCLASS64 || self_[EI_DATA] != ELFDATA2LSB)
      GTEST_SKIP() << "the damage below is laid out for 64-bit little-endian programs";
    // Copied because the bytes of a string need not be aligned for the struct.
    std::memcpy(&header_, self_.data(), sizeof header_);
    // SectionHeader does no bounds check of its own, so the whole table must be known to lie in
    // the file before the first call.
    ASSERT_LE(header_.e_shoff + std::uint64_t(header_.e_shnum) * sizeof(Elf64_Shdr), self_.size());
    const Elf64_Shdr names = SectionHeader(header_.e_shstrndx);
    // A section's name is an offset into the string table, whose own place in the file comes from
    // names.
    for (std::size_t i = 0; i < header_.e_shnum; ++i)
      if (std::strcmp(self_.c_str() + names.sh_offset + SectionHeader(i).sh_name, kVersionRecordSection) == 0)
        recordIndex_ = i;
    // Section 0 is the reserved empty entry, so index 0 can stand for "not found". It also makes
    // recordIndex_ - 1 valid in the tests.
    ASSERT_NE(recordIndex_, 0u) << "no " << kVersionRecordSection << " section in this program";
  }
  Elf64_Shdr SectionHeader(std::size_t i) const {
    Elf64_Shdr s;
    std::memcpy(&s, self_.data() + header_.e_shoff + i * sizeof s, sizeof s);
    return s;
  }
  // Also accepts the section count itself, which gives the end of the table.
  std::size_t SectionHeaderAt(std::size_t i) const { return header_.e_shoff + i * sizeof(Elf64_Shdr); }

  std::string self_;
  Elf64_Ehdr header_{};
  std::size_t recordIndex_ = 0;
};

// The control for the tests below: an unchanged copy reads well, so a missing record there comes
// from the damage and not from copying.
TEST_F(DamagedSelfTest, CopyReadsLikeTheOriginal) { EXPECT_EQ(ReadVersionRecord(Write(self_)), kBuilt); }

TEST_F(DamagedSelfTest, CutInTheSectionHeaders) {
  // Inside an entry, one byte short of the table's end, right after the record's entry, half the
  // file, and just past the 64-byte ELF header. The third cut keeps the record's own entry whole,
  // yet a table that is not complete must be refused.
  const std::size_t cuts[] = {SectionHeaderAt(header_.e_shnum / 2) + 5, SectionHeaderAt(header_.e_shnum) - 1,
                              SectionHeaderAt(recordIndex_ + 1), self_.size() / 2, 100};
  for (const std::size_t cut : cuts) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(ReadVersionRecord(Write(self_.substr(0, cut))), std::nullopt);
  }
}

TEST_F(DamagedSelfTest, CorruptNameOffsets) {
  // Returns a changed copy and leaves self_ as it was. The type of v sets how many bytes are
  // overwritten, so it must match the field: 32 bits for a name offset, 16 for the string table
  // index. Native byte order is right because SetUp skips other layouts.
  const auto patch = [this](std::size_t at, auto v) {
    std::string bytes = self_;
    // replace checks the bounds; GCC 16 warns of a memcpy here, taking the copy for a short string.
    bytes.replace(at, sizeof v, reinterpret_cast<const char*>(&v), sizeof v);
    return bytes;
  };
  const std::size_t nameField = SectionHeaderAt(recordIndex_) + offsetof(Elf64_Shdr, sh_name);
  // Adding 4 below reaches the upper half of this 64-bit little-endian field. With 0x7FFFFFFF
  // there the offset is huge but still positive as a signed number, so a check for negative values
  // would not catch it.
  const std::size_t namesOffset = SectionHeaderAt(header_.e_shstrndx) + offsetof(Elf64_Shdr, sh_offset);
  const std::size_t strndxField = offsetof(Elf64_Ehdr, e_shstrndx);
  const std::pair<const char*, std::string> copies[] = {
      {"record's name offset huge", patch(nameField, std::uint32_t(0xFFFFFFF0u))},
      {"record's name offset at another name", patch(nameField, SectionHeader(recordIndex_ - 1).sh_name)},
      {"string table offset huge", patch(namesOffset + 4, std::uint32_t(0x7FFFFFFFu))},
      {"string table index beyond the sections", patch(strndxField, std::uint16_t(header_.e_shnum + 3))},
  };
  for (const auto& [what, bytes] : copies) {
    SCOPED_TRACE(what);
    EXPECT_EQ(ReadVersionRecord(Write(bytes)), std::nullopt);
  }
}

TEST_F(DamagedSelfTest, StrippedCopyKeepsTheRecord) {
  const std::string path = Write(self_);
  // Strip rewrites the file in place. Any failure, not just a missing tool, skips the test.
  if (std::system(("strip --strip-all '" + path + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "strip is not at hand";
  // Shows that strip really removed something; otherwise the last check would just repeat the
  // plain copy test. What remains must still include the record's section and its name, though the
  // table has been rebuilt.
  ASSERT_LT(fs::file_size(path), self_.size());
  EXPECT_EQ(ReadVersionRecord(path), kBuilt);
}

}  // namespace
