// Disc images and deployment folders for the start-up tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"
#include "tools/discbuilder/disc_builder.h"

namespace kstest {

inline std::string MakeImage(const std::string& path, ksdisc::Release r,
                             ksdisc::BootVariant v = ksdisc::BootVariant::Normal) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ksdisc::DiscBuilder d;
  d.SetBoot(r, v);
  std::string err;
  EXPECT_TRUE(d.Write(path, &err)) << err;
  return path;
}

}  // namespace kstest
