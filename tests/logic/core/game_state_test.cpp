/*
 * Checks gState at start-up and its paired-byte accessors: the whole structure must be zero before
 * any test writes to it, so the first frame runs primary state 0, and the word setters split or
 * join two byte fields low byte first without touching the fields around them.
 */
#include <gtest/gtest.h>

#include "base/edition.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {
namespace {

TEST(KS_EDITION_NAME(GameState), StartsAllZeroSoTheFirstFrameRunsTheBootState) {
  const u8* bytes = reinterpret_cast<const u8*>(&gState);
  for (std::size_t i = 0; i < sizeof gState; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
  EXPECT_EQ(gState.primary, 0u);
}

TEST(KS_EDITION_NAME(GameState), PairWordsSplitLowByteFirst) {
  struct Case {
    u16 word;
    u8 fieldDis, frameRateMode;
  } cases[] = {{1, 1, 0}, {0x201, 1, 2}, {0x200, 0, 2}, {0, 0, 0}};
  // 0x201 splits into fieldDis 1 (low byte) and frameRateMode 2 (high byte); the fields around
  // them are set to marker values so any write to them shows up.
  for (const Case& c : cases) {
    gState.fieldDis = 0xEE;
    gState.frameRateMode = 0xEE;
    gState.mapNum = 0x5A;
    gState.itemTable[0] = 0x1234;
    SetFieldDisAndRate(c.word);
    EXPECT_EQ(gState.fieldDis, c.fieldDis) << c.word;
    EXPECT_EQ(gState.frameRateMode, c.frameRateMode) << c.word;
    EXPECT_EQ(gState.mapNum, 0x5A) << "neighbours untouched";
    EXPECT_EQ(gState.itemTable[0], 0x1234) << "neighbours untouched";
  }

  SetChapterWord(0x0703);
  EXPECT_EQ(gState.chapter, 3);
  EXPECT_EQ(gState.section, 7);
  gState.section = 9;
  EXPECT_EQ(ChapterWord(), 0x0903);
}

}  // namespace
}  // namespace KS_EDITION_NS
