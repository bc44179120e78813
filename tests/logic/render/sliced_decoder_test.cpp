#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "host/platform/clock.h"
#include "host/start/kernel.h"
#include "logic/core/disc_loader.h"
#include "logic/render/sliced_decoder.h"
#include "tests/support/fake_clock.h"
#include "tools/discbuilder/lz_encode.h"

#define SlicedDecoder KS_EDITION_NAME(SlicedDecoder)

namespace KS_EDITION_NS {
namespace {

// A clock that moves on by a fixed step every time it is read, so that a
// decode spends its budget after a known number of items.
struct SteppingClock {
  static inline std::uint64_t ns = 0;
  static inline std::uint64_t step = 0;
  static std::uint64_t Ns() { return ns += step; }
  static std::uint32_t Ticks() { return static_cast<std::uint32_t>(ns / 1000000); }
  static void Delay(std::uint32_t ms) { ns += std::uint64_t(ms) * 1000000; }
  static inline const platform::ClockSource kSource = {Ns, Ticks, Delay};
};

// Nanoseconds after the counter's reset at which root counter 1 reads
// `ticks` (half a tick in, so rounding cannot move it).
std::uint64_t TicksToNs(double ticks) { return static_cast<std::uint64_t>((ticks + 0.5) * 1e9 / 15734.0); }

std::vector<u8> Block(std::vector<u8> stream) { return ksdisc::LzBlock(stream); }

class SlicedDecoder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&gDecoderObject, 0, sizeof gDecoderObject);
    enemyPhase = 0;
    gDecoderBusy = 0;
    RECT all = {0, 0, 1024, 512};
    ClearImage(&all, 0, 0, 0);
  }
  void TearDown() override { platform::SetClockSource(nullptr); }

  static std::vector<u8> Sheet() {
    std::vector<u8> out(SHEET_BYTES);
    RECT r = {SHEET_X, 0, SHEET_WORDS, SHEET_ROWS};
    StoreImage(&r, reinterpret_cast<u32*>(out.data()));
    return out;
  }
  // Runs frames as the frame driver does until the decoder is idle.
  static int RunToEnd(int maxFrames = 10000) {
    int frames = 0;
    while (gDecoderObject.kind != 0 && frames < maxFrames) {
      ResetRCnt(1);
      RunDecoderObject();
      ++frames;
    }
    return frames;
  }
};

TEST(KS_EDITION_NAME(SlicedDecoderDeadline), Deadlines) {
  struct Case {
    s32 t;
    bool enemy;
    s32 deadline;
  } cases[] = {{300, false, 512}, {100, false, 512}, {256, false, 256}, {0, false, 256},
               {257, false, 512}, {300, true, 482}, {100, true, 482},  {256, true, 226}};
  for (const Case& c : cases) EXPECT_EQ(DecoderDeadline(c.t, c.enemy), c.deadline) << c.t << " " << c.enemy;
}

TEST_F(SlicedDecoder, ItemsAndShortBlocks) {
  struct Case {
    const char* what;
    std::vector<u8> stream;
    std::vector<u8> start;  // first bytes of the sheet; the rest is zero
  } cases[] = {
      {"flag 0xFF: eight literals", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"reference 0, 0 copies three zeros from position 0", {0x02, 0x00, 0x00, 'A'}, {0, 0, 0, 'A'}},
      {"a reference reaches back to literals", {0x0B, 'a', 'b', 0xBE, 0xC1, 'z'},  // 958 = 0x3BE, length 4
       {'a', 'b', 'a', 'b', 'a', 'b', 'z'}},
      {"a reference cut short ends the sheet", {0x01, 9, 0x00}, {9}},
      {"a flag byte alone", {0x55}, {}},
      {"nothing at all", {}, {}},
  };
  kstest::FakeClock clock;
  for (const Case& c : cases) {
    std::vector<u8> block = Block(c.stream);
    std::memset(gWorkBuffer, 0xEE, SHEET_BYTES);
    StartSheetDecode(block.data(), block.size());
    EXPECT_EQ(RunToEnd(), 1) << c.what;
    EXPECT_EQ(gDecoderBusy, 0u) << c.what;
    std::vector<u8> want(SHEET_BYTES, 0);
    std::copy(c.start.begin(), c.start.end(), want.begin());
    EXPECT_EQ(Sheet(), want) << c.what;
  }
}

TEST_F(SlicedDecoder, BlockSizeWordIsNotTrustedPastTheBlock) {
  // The size word claims far more than the 7 bytes that exist.
  std::vector<u8> block = {0xFF, 0xFF, 0x00, 0x00, 0x07, 'k', 's'};
  kstest::FakeClock clock;
  StartSheetDecode(block.data(), block.size());
  EXPECT_EQ(RunToEnd(), 1);
  std::vector<u8> sheet = Sheet();
  EXPECT_EQ(sheet[0], 'k');
  EXPECT_EQ(sheet[1], 's');
  EXPECT_EQ(sheet[2], 0);
  EXPECT_EQ(gDecoderObject.kind, 0);
  // No block at all: a blank sheet, and nobody waits.
  StartSheetDecode(nullptr, 0);
  EXPECT_EQ(RunToEnd(), 1);
  EXPECT_EQ(Sheet(), std::vector<u8>(SHEET_BYTES, 0));
  EXPECT_EQ(gDecoderBusy, 0u);
}

TEST_F(SlicedDecoder, EnemyPhaseLateFrameDecodesNothing) {
  std::vector<u8> block = Block({0xFF, 1, 2, 3, 4, 5, 6, 7, 8});
  struct Case {
    bool enemy;
    double ticks;
    bool decodes;
  } cases[] = {{true, 471, false}, {true, 470, true}, {false, 471, true}};
  for (const Case& c : cases) {
    kstest::FakeClock clock;
    enemyPhase = c.enemy;
    ResetRCnt(1);
    clock.AdvanceNs(TicksToNs(c.ticks));
    StartSheetDecode(block.data(), block.size());
    RunDecoderObject();
    EXPECT_EQ(gDecoderBusy, c.decodes ? 0u : 1u) << c.ticks;
    EXPECT_EQ(gDecoderObject.kind, c.decodes ? 0 : KIND_DECODER) << c.ticks;
    if (!c.decodes) {
      const DecoderObject* d = ObjectView<DecoderObject>(&gDecoderObject);
      EXPECT_EQ(d->remaining, SHEET_BYTES);
      EXPECT_EQ(d->source, block.data() + 4) << "no byte read";
    }
  }
}

TEST_F(SlicedDecoder, ManyFramesGiveTheOneShotSheet) {
  // A sheet with runs, repeats and noise, so every kind of item occurs.
  std::vector<u8> sheet(SHEET_BYTES);
  std::uint32_t seed = 7;
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    sheet[i] = (i / 512) % 3 == 0 ? static_cast<u8>(seed >> 24) : static_cast<u8>((i % 37) * (i / 2048));
  }
  const std::vector<u8> block = Block(ksdisc::EncodeSheetLz(sheet));

  SteppingClock::ns = 0;
  SteppingClock::step = 0;  // frozen: the whole sheet in the first frame
  platform::SetClockSource(&SteppingClock::kSource);
  StartSheetDecode(block.data(), block.size());
  EXPECT_EQ(RunToEnd(), 1);
  EXPECT_EQ(Sheet(), sheet);

  RECT all = {0, 0, 1024, 512};
  ClearImage(&all, 0, 0, 0);
  SteppingClock::step = TicksToNs(0.5);  // half a tick per reading
  StartSheetDecode(block.data(), block.size());
  const int frames = RunToEnd();
  EXPECT_GT(frames, 20);
  EXPECT_EQ(gDecoderBusy, 0u);
  EXPECT_EQ(Sheet(), sheet);
}

TEST_F(SlicedDecoder, NewStartRestartsFromTheNewBlock) {
  std::vector<u8> first(SHEET_BYTES, 0x11), second(SHEET_BYTES);
  for (std::size_t i = 0; i < second.size(); ++i) second[i] = static_cast<u8>(i * 7);
  const std::vector<u8> a = Block(ksdisc::EncodeSheetLz(first)), b = Block(ksdisc::EncodeSheetLz(second));
  SteppingClock::ns = 0;
  SteppingClock::step = TicksToNs(2);
  platform::SetClockSource(&SteppingClock::kSource);
  StartSheetDecode(a.data(), a.size());
  ResetRCnt(1);
  RunDecoderObject();
  ASSERT_EQ(gDecoderBusy, 1u);
  StartSheetDecode(b.data(), b.size());
  RunToEnd();
  EXPECT_EQ(Sheet(), second);
}

}  // namespace
}  // namespace KS_EDITION_NS
