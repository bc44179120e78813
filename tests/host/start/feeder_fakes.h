// Fakes behind the movie and XA feeders: an HD player and frame decoder that
// record what they are given, and an XA queue of 24 buffers that takes only
// audio sectors matching the filter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/edition.h"
#include "host/start/cdrom.h"
#include "host/start/disc_image.h"
#include "host/start/movie_feeder.h"
#include "host/start/xa_pump.h"
#include "tests/host/start/disc_fixtures.h"

namespace KS_EDITION_NS {
namespace fakes {

struct DecodeCall {
  s32 size, width, height;
  std::vector<u8> data;
};

struct MovieFake {
  std::vector<std::string> opened;  // every path hdOpen was asked for
  bool openSucceeds = true;
  s32 hdFrames = 0;                 // frames the HD player can hand out
  std::vector<s32> hdAsked;
  int closes = 0;
  int decodeResult = 0;
  std::vector<DecodeCall> decodes;
  u8 rgb[3] = {1, 2, 3};
};
inline MovieFake gMovieFake;

inline int FakeHdOpen(const char* path) {
  gMovieFake.opened.push_back(path);
  return gMovieFake.openSucceeds ? 1 : 0;
}
inline const u8* FakeHdFrame(s32 index, s32* w, s32* h) {
  gMovieFake.hdAsked.push_back(index);
  if (index >= gMovieFake.hdFrames) return nullptr;
  *w = 1;
  *h = 1;
  return gMovieFake.rgb;
}
inline void FakeHdClose() { gMovieFake.closes++; }
inline int FakeDecode(const u8* data, s32 size, s32 w, s32 h, u16* out) {
  gMovieFake.decodes.push_back({size, w, h, std::vector<u8>(data, data + size)});
  out[0] = static_cast<u16>(gMovieFake.decodes.size());
  return gMovieFake.decodeResult;
}

struct XaFake {
  static constexpr int kBuffers = 24;
  int queued = 0;
  int offered = 0;
  int stops = 0;
  int ends = 0;
  int ensures = 0;
  bool noOutput = false;   // takes nothing it would queue: no sound output
  std::vector<s32> taken;  // sector number of each queued sector
};
inline XaFake gXaFake;

inline int FakeQueue(const u8* raw, s32 file, s32 channel) {
  XaFake& x = gXaFake;
  x.offered++;
  if (!(raw[18] & 0x04)) return 0;
  if (file >= 0 && raw[16] != file) return 0;
  if (channel >= 0 && raw[17] != channel) return 0;
  if (x.noOutput) return -1;
  if (x.queued >= XaFake::kBuffers) return 0;
  x.queued++;
  // The BCD address back to the sector number.
  auto bcd = [](u8 v) { return (v >> 4) * 10 + (v & 15); };
  x.taken.push_back(bcd(raw[12]) * 4500 + bcd(raw[13]) * 75 + bcd(raw[14]) - 150);
  return 1;
}
inline int FakeQueued() { return gXaFake.queued; }
inline void FakeEnsure() { gXaFake.ensures++; }
inline void FakeEnd() { gXaFake.ends++; }
inline void FakeStop() {
  gXaFake.stops++;
  gXaFake.queued = 0;
}
inline int FakeState() { return gXaFake.queued ? 1 : 0; }

// Installs the fakes for the scope.
struct Installed {
  Installed() {
    gMovieFake = MovieFake{};
    gXaFake = XaFake{};
    gMovieOutput = {FakeHdOpen, FakeHdFrame, FakeHdClose, FakeDecode};
    gXaOutput = {FakeQueue, FakeQueued, FakeEnsure, FakeEnd, FakeStop, FakeState};
  }
  ~Installed() {
    gMovieOutput = kMovieOutputDefault;
    gXaOutput = kXaOutputDefault;
  }
};

}  // namespace fakes

// A disc of this edition's release that a test puts streams on, mounted with
// the fakes installed.
class FeederTest : public ::testing::Test {
 protected:
  kstest::TempDir dir;
  ksdisc::DiscBuilder disc;
  fakes::Installed installed;

  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child sees this test's image
    disc.SetBoot(kJapanese ? ksdisc::Release::Japan : ksdisc::Release::Usa);
  }
  void Mount() {
    const std::string path = kstest::WriteImage(dir / "stream.bin", disc);
    ASSERT_EQ(PC_OpenDiscImage(path.c_str()), 1);
  }
  // A drive command with a position.
  static void Command(u8 command, s32 sector) {
    CdlLOC loc;
    CdIntToPos(sector, &loc);
    CdControl(command, reinterpret_cast<u8*>(&loc), nullptr);
  }
};

}  // namespace KS_EDITION_NS
