// The version record that the build puts into the executable, read back from
// the executable file for the window's version line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct TFileVersion {
  std::uint16_t major, minor, release, build;
  friend bool operator==(const TFileVersion&, const TFileVersion&) = default;
};

struct TVersionRecord {
  TFileVersion file, product;
  friend bool operator==(const TVersionRecord&, const TVersionRecord&) = default;
};

// The ELF section that holds the record (see version_record.cpp.in).
inline constexpr char kVersionRecordSection[] = ".kolu_version";

// Reads the record from the named ELF file, 32- or 64-bit, either byte order;
// nullopt when the file is missing, is not ELF, or has no sound record.
std::optional<TVersionRecord> ReadVersionRecord(const std::string& path);

// The running executable (/proc/self/exe, resolved); empty if it cannot be told.
std::string ExecutablePath();
