// What the version tests share: the versions this build carries, and files of a test's own to read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/version.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

inline const TVersionRecord kBuilt{{2, 6, 0, 0}, {1, 0, 0, 0}};

class VersionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.Made()); }
  std::string Write(const std::string& bytes, const std::string& name = "file") const {
    const std::filesystem::path path = dir_ / name;
    PutFile(path, bytes);
    return path.string();
  }

  TempFolder temp_{"kolu-version"};
  const std::filesystem::path dir_ = temp_.Path();
};
