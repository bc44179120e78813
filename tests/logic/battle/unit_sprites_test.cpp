/*
 * Checks how LoadUnitSprites fills the sprite slots. Each slot in gState.spriteSlots names a
 * wanted picture id, and a second run of entries from UPLOADED_SLOT_BASE records the id actually
 * uploaded. Party pictures shift with their member's class tier, only the bank of a changed slot
 * is read from disc again, and ids past a table or bank are left out. Palettes and anim sets
 * follow the lineup's unit types. An upload is checked by reading one VRAM word back through
 * StoreImage and comparing it with the same word of the bank file the disc builder produces.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "logic/units/party_roster.h"
#include "logic/render/unit_sprites.h"
#include "logic/units/unit_types.h"
#include "logic/core/game_state.h"
#include "logic/flow/story_router.h"
#include "logic/render/sprite_tables.h"
#include "tests/support/screen_harness.h"
#include "tools/discbuilder/demo_battle.h"

#define UnitSprites KS_EDITION_NAME(UnitSprites)

namespace KS_EDITION_NS {
namespace {

// Copies a 1 x 1 rectangle of VRAM back into v; v starts at zero, so the cast returns just the
// copied word.
u16 VramWord(int x, int y) {
  RECT r = {static_cast<s16>(x), static_cast<s16>(y), 1, 1};
  u32 v = 0;
  StoreImage(&r, &v);
  return static_cast<u16>(v);
}

// The first word of sprite id `id`'s 48 x 48 picture in its bank file.
u16 BankWord(int id) {
  const std::vector<u8> bank = ksdisc::BuildSpriteBankFile(id / SPRITE_BANK_IDS);
  // The record's start plus ten steps of 24 bytes: the tests compare this with a VRAM read ten
  // rows below the top of the slot's rectangle. The two bytes are joined low byte first.
  const std::size_t at = static_cast<std::size_t>(id % SPRITE_BANK_IDS) * SPRITE_RECORD_BYTES + 24 * 10;
  return static_cast<u16>(bank[at] | bank[at + 1] << 8);
}

class UnitSprites : public ::testing::Test {
 protected:
  // Each test starts with no slot loaded and every roster entry zeroed, so every party member is
  // at tier 0 unless the test sets it.
  void SetUp() override {
    h.Reset();
    ClearUnitSpriteSlots();
    std::memset(PartyRoster, 0, sizeof PartyRoster);
  }
  u16 Wanted(int s) const { return gState.spriteSlots[s]; }
  u16 Uploaded(int s) const { return gState.spriteSlots[UPLOADED_SLOT_BASE + s]; }
  // The disc reads of files 202 to 206 with argument 1, the sprite bank loads.
  std::vector<std::string> BankLoads() const {
    std::vector<std::string> out;
    for (const std::string& c : h.CallsNamed("LoadDiscFile"))
      for (int f : {202, 203, 204, 205, 206})
        if (c == "LoadDiscFile(" + std::to_string(f) + ",1)") out.push_back(c);
    return out;
  }
  ScreenHarness h;
};

TEST_F(UnitSprites, PartySlotsFollowTheClassTier) {
  PartyRoster[4] = {};
  PartyRoster[4].advFirst = 10;
  PartyRoster[4].pathB = 1;                   // tier 2
  gState.spriteSlots[30] = 23;               // a cast picture of member 4
  gState.spriteSlots[31] = 0;                // an empty slot stays empty
  LoadUnitSprites();
  // Tier 2 adds 168 to the tier-0 id: 22 becomes 190, the picture checked below. The tier-4 case
  // further down adds 336 (430 becomes 766).
  EXPECT_EQ(Uploaded(3), 22 + 168);
  EXPECT_EQ(Uploaded(15), 23 + 168);
  EXPECT_EQ(Uploaded(30), 23 + 168);
  EXPECT_EQ(Uploaded(0), 1);                 // member 1 at tier 0
  EXPECT_EQ(Wanted(3), 22);                  // the wanted ids go back to tier 0
  EXPECT_EQ(Wanted(30), 23);
  EXPECT_EQ(Wanted(31), 0);
  EXPECT_EQ(Uploaded(31), 0);
  const RECT r = SlotPictureRect(3);
  EXPECT_EQ(VramWord(r.x, r.y + 10), BankWord(190));
}

TEST_F(UnitSprites, OnlyTheChangedSlotsBankIsReadAgain) {
  gState.spriteSlots[30] = 500;
  LoadUnitSprites();
  h.Clear();
  LoadUnitSprites();
  EXPECT_TRUE(BankLoads().empty());  // nothing changed: nothing read
  gState.spriteSlots[30] = 501;
  h.Clear();
  LoadUnitSprites();
  EXPECT_EQ(BankLoads(), std::vector<std::string>{"LoadDiscFile(202,1)"});
  EXPECT_EQ(Uploaded(30), 501);
  const RECT r = SlotPictureRect(30);
  EXPECT_EQ(r.x, 448);
  EXPECT_EQ(r.y, 48);
  EXPECT_EQ(VramWord(r.x, r.y + 10), BankWord(501));
}

TEST_F(UnitSprites, PortraitOffsetsStayInsideTheirTable) {
  // Entry 691 is the last in the table. 700 and 719 lie past it, so their offsets stay zero, yet
  // 719 still takes its palette and is uploaded.
  PortraitOffsetTable[691] = {1, 2, 3, 4};
  gState.spriteSlots[40] = 691;
  gState.spriteSlots[41] = 700;  // past the 692 entries
  gState.spriteSlots[42] = 719;
  PartyRoster[2].advFirst = 10;
  PartyRoster[2].pathB = 1;
  PartyRoster[2].advSecond = 20;  // tier 4: cast id 430 becomes 766, past the banks
  gState.spriteSlots[43] = 430;
  LoadUnitSprites();
  EXPECT_EQ(SlotSpriteRects[40].mouthY, 4);
  EXPECT_EQ(SlotSpriteRects[41].eyesX, 0);
  EXPECT_EQ(SlotSpriteRects[43].eyesX, 0);
  EXPECT_EQ(gSlotPalettes[42], SpritePaletteTable[719]);
  EXPECT_EQ(Uploaded(42), 719);
  EXPECT_EQ(Uploaded(43), 0);  // no bank holds it
  EXPECT_EQ(Wanted(43), 766);  // past the party ids: the shift is not taken back
}

TEST_F(UnitSprites, ARecordPastAShortBankFileIsLeftOut) {
  const std::vector<u8> bank = ksdisc::BuildSpriteBankFile(1);
  gState.spriteSlots[26] = 150;  // record 6: inside
  gState.spriteSlots[27] = 200;  // record 56: past the cut
  testing::internal::CaptureStderr();
  // Only ten records of bank 1 are passed. 150 sits in record 6 and loads; 200 sits in record 56,
  // past the cut, so it is skipped and a message naming it goes to stderr.
  UploadSpriteBankFrom(1, bank.data(), 10 * SPRITE_RECORD_BYTES);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Uploaded(26), 150);
  EXPECT_EQ(Uploaded(27), 0);
  EXPECT_NE(err.find("sprite 200"), std::string::npos);
}

TEST_F(UnitSprites, LineupSlotsTakeTheirTypesPalettes) {
  std::memset(gLineupTypes, 0, sizeof gLineupTypes);
  gLineupTypes[0] = 1;
  gLineupTypes[12] = 70;
  gLineupTypes[13] = 500;  // no unit type
  gUnitTypePalettes[1] = 3;
  gUnitTypePalettes[70] = 9;
  gPaletteCluts[3] = 0x1234;
  gPaletteCluts[9] = 0x2345;
  // Static, so the pointer stored in UnitAnimSetTable stays valid after the test returns.
  static const AnimSetTable table = {2, {nullptr, nullptr}};
  const AnimSet set = &table;
  UnitAnimSetTable[70] = set;
  SetUnitSpritePointers();
  // Lineup entry i lands in slot i + 2: type 1's palette 3 gives clut 0x1234 in slot 2. Type 500
  // has no unit type, so slot 15 falls back to clut entry 0 and gets no anim set.
  EXPECT_EQ(SlotPaletteCluts[2], 0x1234);
  EXPECT_EQ(SlotPaletteCluts[14], 0x2345);
  EXPECT_EQ(gAnimSets[14], set);
  EXPECT_EQ(SlotPaletteCluts[15], gPaletteCluts[0]);
  EXPECT_EQ(gAnimSets[15], nullptr);
}

}  // namespace
}  // namespace KS_EDITION_NS
