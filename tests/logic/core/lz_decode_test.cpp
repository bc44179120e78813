#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "logic/core/disc_loader.h"
#include "logic/core/initial_data.h"
#include "logic/core/lz_decode.h"

namespace KS_EDITION_NS {
namespace {

std::string Decode(const std::vector<u8>& in, int capacity = 4096) {
  std::vector<u8> out(capacity + 16, 0xEE);
  int n = LzDecode(in.data(), out.data(), static_cast<int>(in.size()), capacity);
  for (int i = n; i < capacity + 16; ++i) EXPECT_EQ(out[i], 0xEE) << "written past the result at " << i;
  return std::string(out.begin(), out.begin() + n);
}

TEST(KS_EDITION_NAME(LzDecode), Vectors) {
  struct Case {
    const char* what;
    std::vector<u8> in;
    std::string out;
  } cases[] = {
      {"literals", {0x00, 'a', 'b', 'c'}, "abc"},
      {"near copy, distance 3", {0x08, 'a', 'b', 'c', 0x93}, "abcabc"},
      {"far copy from ring 990", {0x08, 'a', 'b', 'c', 0x03, 0xDE}, "abcabc"},
      {"copy repeats what it just produced", {0x02, 'x', 0x81}, "xxx"},
      {"empty input", {}, ""},
      {"flag byte alone", {0x00}, ""},
      {"literal run cut short", {0xFF, 0xC0, '1', '2', '3'}, "123"},
      {"far copy without its second byte", {0x02, 'q', 0x00}, "q"},
      {"literal run of 8", {0x01, 0xC0, '0', '1', '2', '3', '4', '5', '6', '7', 'z'}, "01234567z"},
      {"second flag group", {0x00, '1', '2', '3', '4', '5', '6', '7', '8', 0x01, 0x81}, std::string("12345678") + "88"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.in), c.out) << c.what;
}

TEST(KS_EDITION_NAME(LzDecode), RingKeepsItsTailAcrossCalls) {
  // 40 literals fill ring 990..1023 and wrap to 0..5.
  std::vector<u8> first = {0x00};
  std::string text;
  for (int g = 0; g < 5; ++g) {
    if (g) first.push_back(0x00);
    for (int i = 0; i < 8; ++i) {
      char ch = static_cast<char>('A' + g * 8 + i);
      first.push_back(static_cast<u8>(ch));
      text += ch;
    }
  }
  ASSERT_EQ(Decode(first), text);
  EXPECT_EQ(gLzRing[0], static_cast<u8>(text[34]));

  // Next call: positions 0..989 read as zero again, 990.. keep the last call's
  // bytes, and a distance-0 near copy reads ring[r] itself.
  EXPECT_EQ(Decode({0x07, 0x03, 0xDE, 0x00, 0x00, 0x80}),
            text.substr(0, 3) + std::string("\0\0\0", 3) + text.substr(6, 2));
}

TEST(KS_EDITION_NAME(LzDecode), StopsWritingAtTheCapacity) {
  EXPECT_EQ(Decode({0x08, 'a', 'b', 'c', 0x93}, 4), "abca");
  EXPECT_EQ(Decode({0x01, 0xC0, '0', '1', '2', '3', '4', '5', '6', '7'}, 5), "01234");
  EXPECT_EQ(Decode({0x00, 'a', 'b'}, 0), "");
}

TEST(KS_EDITION_NAME(LzDecode), BlockDecodesIntoTheMapTileBuffer) {
  const u8 block[] = {5, 0, 0, 0, 0x08, 'a', 'b', 'c', 0x93, 0xFF};
  std::memcpy(gWorkBuffer, block, sizeof block);
  ASSERT_EQ(gMapTileData, gLoadBuffer);
  EXPECT_EQ(LzDecodeBlock(gWorkBuffer), 6);
  EXPECT_EQ(std::memcmp(gMapTileData, "abcabc", 6), 0);
}

// A block whose length runs past the end of its buffer: the stream stops at
// the buffer's end (here a literal run of 8 whose last bytes would lie
// beyond it), so nothing past the buffer is read.
TEST(KS_EDITION_NAME(LzDecode), BlockLengthIsBoundedByItsBuffer) {
  const u8 tail[] = {0xFF, 0xFF, 0x00, 0x00, 0x01, 0xC0, 'x', 'y', 'z'};  // n = 65535
  u8* at = gSceneBuffer + sizeof gSceneBuffer - sizeof tail;
  std::memcpy(at, tail, sizeof tail);
  EXPECT_EQ(LzDecodeBlock(at), 3);
  EXPECT_EQ(std::memcmp(gMapTileData, "xyz", 3), 0);
  EXPECT_EQ(LzDecodeBlockIn(tail, 3), 0);  // not even a whole length word
  const u8 outside[] = {1, 0, 0, 0, 0x00, 'q'};
  testing::internal::CaptureStderr();
  EXPECT_EQ(LzDecodeBlock(outside), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("lies in no disc buffer"), std::string::npos);
}

}  // namespace
}  // namespace KS_EDITION_NS
