// The line-up's sprite loading on synthetic group files: where the
// pictures and sheet blocks go, the empty entries, the end at 20 slots,
// and group files whose counts and lengths point outside the file or the
// load buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "logic/core/disc_loader.h"
#include "logic/core/initial_data.h"
#include "logic/render/roster_sprites.h"
#include "logic/flow/story_router.h"
#include "logic/render/sliced_decoder.h"
#include "tests/support/screen_harness.h"
#include "tools/discbuilder/demo_story.h"

namespace KS_EDITION_NS {
namespace {

void PutWord(std::vector<u8>* f, std::size_t at, u32 v) {
  for (int i = 0; i < 4; ++i) (*f)[at + i] = static_cast<u8>(v >> (8 * i));
}

void Lineup(const std::vector<s16>& sets, s16 staleSlot = -1) {
  std::memset(gLineupSprites, 0, sizeof gLineupSprites);
  std::fill(std::begin(gLineupSlot), std::end(gLineupSlot), staleSlot);
  int j = 0;
  for (s16 v : sets) gLineupSprites[j++] = v;
}

u16 PixelAt(const RECT& r) { return gVram[r.y * 1024 + r.x]; }
// A slot picture's stamp, 0x8000 | its set, in its last row (no frame reads it).
u16 StampAt(const RECT& r) { return gVram[(r.y + 47) * 1024 + r.x]; }

TEST(KS_EDITION_NAME(RosterSprites), PlacesSetsOfTheGroup) {
  const std::vector<u8> file = ksdisc::BuildSpriteGroupFile(1, 6, 40);  // sets 7..12
  std::fill(gVram, gVram + 1024 * 512, 0);
  Lineup({9, 3, 7, 0, 12});
  gLineupSlot[3] = 5;  // an empty entry with a stale slot gives it up
  u8* copyAt = gLoadBuffer + SHEET_AREA_AT;
  const int slots = PlaceGroupSprites(1, file.data(), file.size(), 0, &copyAt);

  EXPECT_EQ(slots, 4);
  EXPECT_EQ((std::vector<s16>(gLineupSlot, gLineupSlot + 5)), (std::vector<s16>{0, -1, 1, -1, 3}));
  EXPECT_EQ(gSlotSheetData[2], nullptr);
  EXPECT_EQ(StampAt(LineupSlotRects[0]), 0x8000 | 9);
  EXPECT_EQ(StampAt(LineupSlotRects[2]), 0x8000 | 7);
  EXPECT_EQ(StampAt(LineupSlotRects[4]), 0x8000 | 12);
  EXPECT_EQ(StampAt(LineupSlotRects[1]), 0) << "set 3 waits for its own group";
  EXPECT_EQ(gVram[(LineupSlotRects[4].y + 47) * 1024 + LineupSlotRects[4].x + 127], 0x8000 | 12);
  // The blocks follow each other from the start of the area.
  EXPECT_EQ(gSlotSheetData[0], gLoadBuffer + SHEET_AREA_AT);
  EXPECT_EQ(gSlotSheetData[1], gLoadBuffer + SHEET_AREA_AT + 40);
  EXPECT_EQ(gSlotSheetData[0][4], 9);
  EXPECT_EQ(gSlotSheetData[3][39], 12);
  EXPECT_EQ(gSlotSheetBytes[3], 40u);
  EXPECT_EQ(copyAt, gLoadBuffer + SHEET_AREA_AT + 120);
}

TEST(KS_EDITION_NAME(RosterSprites), EndsAtTwentySlots) {
  const std::vector<u8> file = ksdisc::BuildSpriteGroupFile(0, 6, 8);
  Lineup({1, 2, 3}, 7);
  u8* copyAt = gLoadBuffer + SHEET_AREA_AT;
  EXPECT_EQ(PlaceGroupSprites(0, file.data(), file.size(), 19, &copyAt), 20);
  EXPECT_EQ(gLineupSlot[0], 19);
  EXPECT_EQ(gLineupSlot[1], 7) << "untouched once the slots are used up";
  EXPECT_EQ(copyAt, gLoadBuffer + SHEET_AREA_AT + 8);
}

// Each damaged file: the set is skipped (its slot stays -1), nothing is
// copied, and the other sets of the file still load where they can.
TEST(KS_EDITION_NAME(RosterSprites), RefusesWhatLiesOutsideTheFile) {
  struct Case {
    const char* name;
    void (*damage)(std::vector<u8>*);
    std::size_t cut;  // bytes kept (0: all)
    int copyRoom;     // bytes left in the load buffer (-1: plenty)
    s16 slotOfSet1, slotOfSet2;
  };
  const Case cases[] = {
      {"no room for the table", [](std::vector<u8>* f) { (*f)[2] = 255, (*f)[3] = 255; }, 600, -1, -1, -1},
      {"fewer blocks than sets", [](std::vector<u8>* f) { (*f)[2] = 1; }, 0, -1, 0, -1},
      {"a block length past the file", [](std::vector<u8>* f) { PutWord(f, 4, 0x7FFFFFF0); }, 0, -1, -1, -1},
      {"a block's own length past the file", [](std::vector<u8>* f) { PutWord(f, 4 + 24, 0xFFFFFFFF); }, 0, -1, -1, 0},
      {"pictures cut off", nullptr, 4 + 24 + 6 * 16 + 12288 + 100, -1, 0, -1},
      {"copy past the load buffer", nullptr, 0, 20, 0, -1},
      {"a file of two bytes", nullptr, 2, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> file = ksdisc::BuildSpriteGroupFile(0, 6, 16);
    if (c.damage) c.damage(&file);
    if (c.cut) file.resize(c.cut);
    Lineup({1, 2});
    u8* start = c.copyRoom < 0 ? gLoadBuffer + SHEET_AREA_AT : gLoadBuffer + kLoadBufferSize - c.copyRoom;
    u8* copyAt = start;
    testing::internal::CaptureStderr();
    const int slots = PlaceGroupSprites(0, file.data(), file.size(), 0, &copyAt);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gLineupSlot[0], c.slotOfSet1);
    EXPECT_EQ(gLineupSlot[1], c.slotOfSet2);
    EXPECT_EQ(slots, (c.slotOfSet1 >= 0) + (c.slotOfSet2 >= 0));
    EXPECT_LE(copyAt, gLoadBuffer + kLoadBufferSize);
    EXPECT_EQ(copyAt - start, 16 * slots);
    EXPECT_NE(err.find("sprite group file 100"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line per file: " << err;
  }
}

TEST(KS_EDITION_NAME(RosterSprites), SheetDecodeOfALoadedSlotOnly) {
  const std::vector<u8> file = ksdisc::BuildSpriteGroupFile(0, 6, 16);
  Lineup({0, 2});
  u8* copyAt = gLoadBuffer + SHEET_AREA_AT;
  PlaceGroupSprites(0, file.data(), file.size(), 0, &copyAt);
  for (int slot : {0, 1, 2, 22, 255, -5}) {
    gDecoderObject.kind = 0;
    StartSpriteSheetDecode(slot);
    EXPECT_EQ(gDecoderObject.kind, slot == 3 ? KIND_DECODER : 0) << slot;
  }
  StartSpriteSheetDecode(3);  // line-up entry 1 holds set 2
  const DecoderObject* d = ObjectView<DecoderObject>(&gDecoderObject);
  EXPECT_EQ(gDecoderObject.kind, KIND_DECODER);
  EXPECT_EQ(d->block, gLoadBuffer + SHEET_AREA_AT);
  EXPECT_EQ(d->blockBytes, 16u);
}

// The sheet the game's sliced decoder makes of line-up entry j's block:
// true when it fills the whole sheet (a block that ends short leaves the
// rest blank) with the demo's marks, the set's number in its first and
// last byte.
bool DecodesWholeSheet(int j, int set) {
  StartSpriteSheetDecode(j + 2);
  for (int frame = 0; frame < 1000 && gDecoderObject.kind == KIND_DECODER; ++frame)
    RunSlicedPictureDecoder(&gDecoderObject);
  return gDecoderObject.kind == 0 && gWorkBuffer[0] == set && gWorkBuffer[SHEET_BYTES - 1] == set;
}

// The whole load from the demo disc's group files: each group file once,
// in group order, the pictures in their slots, the blocks from the map's
// area, each a whole sheet for the decoder, and video memory outside the
// slots as it was. The sets of the party's base classes lie in groups 0 and
// 1; those of the classes the advancements give (a member's line-up entry
// moves to them: 13, the leader's first, 36 and 50, path B's first and
// second change of members 12 and 2) in groups 2..9.
TEST(KS_EDITION_NAME(RosterSprites), LoadsTheDemoGroupsFromTheDisc) {
  struct Case {
    const char* what;
    std::vector<s16> sets;
    std::vector<std::string> loads;
    std::vector<s16> slots;  // gLineupSlot of each entry
  };
  const Case cases[] = {
      {"the base classes", {7, 0, 2, 12}, {"LoadDiscFile(100,1)", "LoadDiscFile(101,1)"}, {1, -1, 0, 2}},
      {"the advanced classes",
       {13, 0, 3, 50, 36},
       {"LoadDiscFile(100,1)", "LoadDiscFile(102,1)", "LoadDiscFile(105,1)", "LoadDiscFile(108,1)"},
       {1, -1, 0, 3, 2}},
  };
  for (const Case& c : cases)
    for (u8 map : {10, 39}) {
      SCOPED_TRACE(std::string(c.what) + ", map " + std::to_string(map));
      ScreenHarness h;
      h.Reset();
      gState.mapNum = map;
      Lineup(c.sets);
      const RECT strip{828, 0, 4, 240};
      static u16 stripPixels[4 * 240];
      std::fill(std::begin(stripPixels), std::end(stripPixels), 0x4321);
      LoadImage(&strip, reinterpret_cast<u32*>(stripPixels));
      LoadRosterSprites();
      EXPECT_EQ(h.CallsNamed("LoadDiscFile"), c.loads);
      const std::size_t area = map == 39 ? SHEET_AREA_AT_MAP39 : SHEET_AREA_AT;
      EXPECT_EQ(gSheetDataArea, gLoadBuffer + area);
      EXPECT_EQ(std::vector<s16>(gLineupSlot, gLineupSlot + c.slots.size()), c.slots);
      EXPECT_EQ(gSlotSheetData[0], gLoadBuffer + area);
      for (std::size_t j = 0; j < c.sets.size(); ++j) {
        if (c.sets[j] == 0) continue;
        SCOPED_TRACE("set " + std::to_string(c.sets[j]));
        EXPECT_EQ(StampAt(LineupSlotRects[j]), 0x8000 | c.sets[j]);
        EXPECT_TRUE(DecodesWholeSheet(static_cast<int>(j), c.sets[j]));
      }
      EXPECT_EQ(PixelAt(strip), 0x4321) << "the strips beside the slots come back";
    }
}

}  // namespace
}  // namespace KS_EDITION_NS
