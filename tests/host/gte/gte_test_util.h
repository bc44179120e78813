// Helpers for the geometry-engine tests: synthetic sine/cosine table files and
// matrix comparison.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "tests/support/test_support.h"

// INSTANTIATE_TEST_SUITE_P pastes its suite argument without expanding it;
// this lets the suite be written as KS_EDITION_NAME(...).
#define GTE_INSTANTIATE_TEST_SUITE_P(prefix, suite, ...) INSTANTIATE_TEST_SUITE_P(prefix, suite, __VA_ARGS__)

namespace gtetest {

using Rows = std::array<std::array<int, 3>, 3>;
inline const Rows kIdentity = {{{4096, 0, 0}, {0, 4096, 0}, {0, 0, 4096}}};

// {sine, cosine} of each of the 4096 angles.
using TableFn = std::function<std::array<int, 2>(int)>;

// The table a player would supply: 4096 x sin and cos, rounded.
inline std::array<int, 2> RoundedEntry(int i) {
  const double a = i * 0.0015339807878856412;
  auto r = [](double v) { return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5); };
  return {r(4096.0 * std::sin(a)), r(4096.0 * std::cos(a))};
}

// Writes `bytes` bytes of the table (bytes past the 4096 entries are zero)
// to a file in this process's temporary folder and returns its path.
inline std::string WriteTable(const std::string& name, const TableFn& entry, std::size_t bytes = 16384) {
  static kstest::TempDir dir;
  std::string data(bytes, '\0');
  for (std::size_t i = 0; i < bytes && i < 16384; i += 2) {
    const auto e = entry(static_cast<int>(i / 4));
    const unsigned v = static_cast<unsigned>(e[(i % 4) / 2]) & 0xFFFF;
    data[i] = static_cast<char>(v & 0xFF);
    if (i + 1 < bytes) data[i + 1] = static_cast<char>(v >> 8);
  }
  const std::string path = dir / name;
  kstest::WriteFile(path, data);
  return path;
}

template <typename M>
Rows RowsOf(const M& m) {
  Rows r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = m.m[i][j];
  return r;
}

// Unsets the variables that choose RotMatrix's path.
inline void ClearRotationSwitches() {
  for (const char* v : {"KS_GTE_EXACT", "KS_GTE_EXACT_CHECK", "KS_GTE_AB", "KS_GTE_AB_USE"}) unsetenv(v);
}

inline int CountOf(const std::string& haystack, const std::string& needle) {
  int n = 0;
  for (std::size_t p = haystack.find(needle); p != std::string::npos; p = haystack.find(needle, p + 1)) ++n;
  return n;
}

}  // namespace gtetest
