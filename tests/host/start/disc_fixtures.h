// Disc images and deployment folders for the start-up tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"
#include "tools/discbuilder/disc_builder.h"

namespace kstest {

// Writes the image that `d` describes.
inline std::string WriteImage(const std::string& path, const ksdisc::DiscBuilder& d) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::string err;
  EXPECT_TRUE(d.Write(path, &err)) << err;
  return path;
}

inline std::string MakeImage(const std::string& path, ksdisc::Release r,
                             ksdisc::BootVariant v = ksdisc::BootVariant::Normal) {
  ksdisc::DiscBuilder d;
  d.SetBoot(r, v);
  return WriteImage(path, d);
}

// A regular expression that matches `text` literally (for death tests).
inline std::string Literal(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace kstest

#if defined(KS_EDITION_US) || defined(KS_EDITION_JP)
#include "base/edition.h"

namespace KS_EDITION_NS {
// The release whose disc this edition boots.
inline const ksdisc::Release kOwnRelease = kJapanese ? ksdisc::Release::Japan : ksdisc::Release::Usa;
}  // namespace KS_EDITION_NS
#endif
