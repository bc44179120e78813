// The save file's blocks as bytes: the story block and the packed in-battle
// block from known state, the check word, the captions, the roster update.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>

#include "base/edition.h"
#include "logic/units/party_roster.h"
#include "logic/units/experience.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/units/save_file.h"
#include "logic/saves/battle_save.h"
#include "tests/logic/saves/save_fixture.h"

namespace KS_EDITION_NS {
namespace {

// Shift-JIS of a UTF-8 text.
[[maybe_unused]] std::string Sjis(const char* utf8) {
  iconv_t cd = iconv_open("SHIFT_JIS", "UTF-8");
  std::string in(utf8), out(in.size() * 2, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t left = in.size(), room = out.size();
  iconv(cd, &src, &left, &dst, &room);
  iconv_close(cd);
  out.resize(out.size() - room);
  return out;
}

u32 Le32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }

void ClearLiveState() {
  std::memset(&gState, 0, sizeof gState);
  std::memset(PartyRoster, 0, sizeof PartyRoster);
  std::memset(static_cast<void*>(gBattleUnits), 0, sizeof gBattleUnits);
  ClearAllObjects();
  savetest::PointSaveAreas();
}

TEST(KS_EDITION_NAME(SaveFile), StoryBlockHoldsTheStateAtFixedOffsets) {
  ClearLiveState();
  std::memset(gSaveBlock, 0xAB, 768);
  PartyRoster[1].present = 1;
  PartyRoster[12].growth[3] = 0x1234;
  gState.itemTable[0] = 7;
  gState.itemTable[149] = static_cast<u16>(-2);
  gState.frameCounter = 0x01020304;
  gState.gold = -5;
  gState.textSpeed = 2;
  gState.soundMode = 1;
  gState.cameraMode = 0;
  gState.destinationScene = 33;
  gState.townIndex = 4;
  gState.destination = 5;
  gState.resumeState = 3;
  gState.chapter = 6;
  gState.section = 7;
  gState.debugMode = 0x1FF;
  PackSaveData();

  const u8* b = gSaveBlock;
  EXPECT_EQ(b[4 + 34], 1);                                     // member 1's present byte
  EXPECT_EQ(b[4 + 12 * 34 + 26 + 6], 0x34);                    // member 12's last growth word
  EXPECT_EQ(b[446], 7);
  EXPECT_EQ(b[446 + 298], 0xFE);
  EXPECT_EQ(b[447 + 298], 0xFF);
  struct Field {
    int offset;
    u8 value;
  } fields[] = {{748, 4}, {751, 1}, {752, 0xFB}, {755, 0xFF}, {756, 2}, {757, 0}, {758, 1}, {759, 33},
                {760, 4}, {761, 5}, {762, 3},    {763, 6},    {764, 7}, {765, 0xFF}};
  for (const Field& f : fields) EXPECT_EQ(b[f.offset], f.value) << "offset " << f.offset;
  // The check word and the bytes the pack does not write keep what they held.
  for (int i : {0, 3, 746, 747, 766, 767}) EXPECT_EQ(b[i], 0xAB) << i;

  // Unpacking into a cleared state gives the same values back, camera and
  // sound mode included (stored in the reverse order).
  gState.cameraMode = 1;
  ClearLiveState();
  UnpackSaveData();
  EXPECT_EQ(gState.frameCounter, 0x01020304u);
  EXPECT_EQ(gState.gold, -5);
  EXPECT_EQ(gState.soundMode, 1);
  EXPECT_EQ(gState.cameraMode, 0);
  EXPECT_EQ(static_cast<s16>(gState.itemTable[149]), -2);
  EXPECT_EQ(gState.debugMode, 0xFFu);
  EXPECT_EQ(PartyRoster[12].growth[3], 0x1234);
}

// A save that resumes in the movie state keeps its movie in byte 766, which
// every other save leaves as it was; a load takes back only a movie there is.
TEST(KS_EDITION_NAME(SaveFile), AMovieResumeKeepsItsMovie) {
  struct Case {
    const char* what;
    u8 resume, movie;
    int planted;  // put in byte 766 after the pack; -1 none
    u8 stored, loaded;
  } cases[] = {
      {"the movie state", 1, 3, -1, 3, 3},
      {"the last movie", 1, 9, -1, 9, 9},
      {"the town", 3, 3, -1, 0xAB, 7},
      {"a movie past the last", 1, 3, 10, 10, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLiveState();
    std::memset(gSaveBlock, 0xAB, 768);
    gState.resumeState = c.resume;
    gState.movieIdx = c.movie;
    PackSaveData();
    if (c.planted >= 0) gSaveBlock[766] = static_cast<u8>(c.planted);
    EXPECT_EQ(gSaveBlock[766], c.stored);
    EXPECT_EQ(gSaveBlock[767], 0xAB);
    gState.movieIdx = 7;  // the live movie, as the title left it
    UnpackSaveData();
    EXPECT_EQ(gState.movieIdx, c.loaded);
  }
}

TEST(KS_EDITION_NAME(SaveFile), BattleBlockPacksUnitsObjectsAndTheTail) {
  ClearLiveState();
  GameObject sprites[3] = {};
  for (int k : {1, 2, 39}) {
    BattleUnit& u = gBattleUnits[k];
    u.id = static_cast<u8>(k);
    u.level = static_cast<u8>(10 + k);
    u.side = 1;
    u.experience.digits[0] = 0xBEEF;
    u.unstored4[0] = 0x55;
    u.unstored132[3] = 0x66;
    u.characterId = static_cast<u8>(k);
  }
  gBattleUnits[1].spriteObject = &sprites[0];
  sprites[0].x = 0x0580;  // tile column 5
  sprites[0].z = 0x0980;  // tile row 9
  gBattleUnits[2].spriteObject = &sprites[1];
  sprites[1].x = 0x0C00;
  sprites[1].z = 0x0100;
  gBattleUnits[39].savedColumn = 77;  // no sprite object: the stored tile stays
  // A record that is free is stored as it is, tile bytes included.
  gBattleUnits[5].savedColumn = 3;

  for (int i = 0; i < 3; ++i) {
    GameObject* chest = SpawnObject();
    chest->kind = 40;
    chest->x = static_cast<s16>((2 + i) << 8);
    chest->z = static_cast<s16>((10 + i) << 8);
    chest->param = static_cast<u16>(0x100 + 70 + i);  // the item is the low byte
  }
  GameObject* box = SpawnObject();
  box->kind = 46;
  box->x = 0x0300;
  box->z = 0x0400;
  gState.turnNumber = 0x0203;
  gState.mapNum = 12;
  gState.zoomChoice = 2;
  gState.conditionPage = 4;
  gState.gold = 1000;
  DefeatTally[19].value = 9 << 8;  // the row's last byte
  BattleTable[11] = 8;
  mapCursorX = 0x0107;
  mapCursorZ = 0x0003;
  MapCamera.camRot.vx = -256;
  MapCamera.camRot.vy = 1024;

  PackBattleBlock();
  static u8 block[BATTLE_BLOCK_WRITE];
  std::memset(block, 0xCC, sizeof block);
  EncodeBattleBlock(*BattleRecordArea(), block);

  auto unit = [](int k) { return block + 448 + 120 * k; };
  EXPECT_EQ(unit(1)[0], 1);
  EXPECT_EQ(unit(1)[1], 11);
  EXPECT_EQ(unit(1)[2], 1);
  for (int i = 4; i < 12; ++i) EXPECT_EQ(unit(1)[i], 0) << i;  // the pointers are not stored
  EXPECT_EQ(unit(1)[12], 0xEF);                                // experience from packed offset 12
  EXPECT_EQ(unit(1)[117], 5);
  EXPECT_EQ(unit(1)[118], 9);
  EXPECT_EQ(unit(2)[117], 12);
  EXPECT_EQ(unit(2)[118], 1);
  EXPECT_EQ(unit(39)[117], 77);
  EXPECT_EQ(unit(5)[117], 3);
  EXPECT_EQ(unit(39)[0], 39);
  EXPECT_EQ(unit(39) + 120, block + 5248);

  // Chests {row, column, item}, then 99 rows; boxes; kind-591 records all unused.
  const u8 chests[] = {10, 2, 70, 11, 3, 71, 12, 4, 72, 99};
  EXPECT_EQ(std::memcmp(block + 5248, chests, sizeof chests), 0);
  for (int c = 3; c < 20; ++c) EXPECT_EQ(block[5248 + 3 * c], 99) << c;
  EXPECT_EQ(block[5308], 4);
  EXPECT_EQ(block[5309], 3);
  for (int b = 1; b < 10; ++b) EXPECT_EQ(block[5308 + 2 * b], 99);
  for (int b = 0; b < 10; ++b) EXPECT_EQ(block[5328 + 2 * b], 99);
  EXPECT_EQ(block[5378], 3);
  EXPECT_EQ(block[5379], 2);
  EXPECT_EQ(block[5380], 12);
  EXPECT_EQ(Le32(block + 5684), 1000u);
  EXPECT_EQ(block[5688], 2);
  EXPECT_EQ(block[5689], 4);
  EXPECT_EQ(block[5694 + 19 * 6 + 5], 9);
  EXPECT_EQ(block[5814 + 11], 8);
  EXPECT_EQ(block[5826], 7);  // cursor column, low byte
  EXPECT_EQ(block[5827], 3);
  EXPECT_EQ(block[5828], 0x00);
  EXPECT_EQ(block[5829], 0xFF);  // pitch -256
  EXPECT_EQ(block[5831], 0x04);  // yaw 1024
  for (int i = 5836; i < 5888; ++i) ASSERT_EQ(block[i], 0) << i;

  // Decoding gives the units back without their pointers and unstored bytes,
  // and the in-battle load hands the rest to the battle it rebuilds.
  DecodeBattleBlock(block, BattleRecordArea());
  UnpackBattleBlock();
  EXPECT_EQ(gBattleUnits[1].spriteObject, nullptr);
  EXPECT_EQ(gBattleUnits[1].unstored4[0], 0);
  EXPECT_EQ(gBattleUnits[1].unstored132[3], 0);
  EXPECT_EQ(gBattleUnits[1].experience.digits[0], 0xBEEF);
  EXPECT_EQ(gBattleUnits[1].savedRow, 9);
  EXPECT_EQ(gSavedMapObjects.chests[2][2], 72);
  EXPECT_EQ(gSavedMapObjects.boxes[0][0], 4);
  EXPECT_EQ(gSavedMapObjects.turnNumber, 0x0203);
  EXPECT_EQ(static_cast<s32>(gSavedMapObjects.cameraPitch), -256);
  EXPECT_EQ(gSavedMapObjects.battleTable[11], 8);
}

TEST(KS_EDITION_NAME(SaveFile), BattleBlockRecordsAtMostItsRoomOfEachObjectKind) {
  ClearLiveState();
  for (int i = 0; i < 25; ++i) {
    for (u16 kind : {40, 46, 591}) {
      GameObject* o = SpawnObject();
      o->kind = kind;
      o->z = static_cast<s16>(i << 8);
      o->param = 1;
    }
  }
  PackBattleBlock();
  const BattleSaveTail& t = BattleRecordArea()->tail;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(t.chests[i][0], i);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(t.boxes[i][0], i);
    EXPECT_EQ(t.blocks[i][0], i);
  }
  // What follows the groups is the state, not more objects.
  EXPECT_EQ(t.destinationScene, 0);
  EXPECT_EQ(t.townIndex, 0);
  EXPECT_EQ(t.frameCounter, 0u);
}

TEST(KS_EDITION_NAME(SaveFile), CheckWordOfZeroBytesIsTheirCrcNotZero) {
  static u8 block[BATTLE_BLOCK_WRITE];
  struct Case {
    s32 end;
    u32 crc;
  } cases[] = {{DIRECTORY_BYTES, 0x15d70e0c}, {STORY_BLOCK_BYTES, 0x444c4d5c}, {BATTLE_BLOCK_COVERED, 0x3e2e77e3}};
  for (const Case& c : cases) {
    std::memset(block, 0, sizeof block);
    StoreCheckWord(block, c.end);
    EXPECT_EQ(Le32(block), c.crc) << c.end;
    EXPECT_TRUE(CheckWordMatches(block, c.end));
    block[c.end - 1] ^= 1;  // the last covered byte counts
    EXPECT_FALSE(CheckWordMatches(block, c.end));
    block[c.end - 1] ^= 1;
    block[c.end] ^= 1;  // the padding after it does not
    EXPECT_TRUE(CheckWordMatches(block, c.end));
  }
}

TEST(KS_EDITION_NAME(SaveFile), CaptionShowsChapterLevelAndPlayTime) {
  struct Case {
    u8 chapter, section;
    int level;
    u32 frames;
    const char* us;
    const char* jp;  // UTF-8 of the Shift-JIS caption
  } cases[] = {
      {1, 2, 5, 9999999, "Chap. 1 Sct. 2  L5   46:17", "１章２節　Ｌ５　　４６：１７"},
      {16, 31, 50, 216000000, "Chap. 0 Sct. ?  L50 999:00", nullptr},
      {3, 0, 1, 215999999, "Chap. 3 Sct. 0  L1  999:59", "３章０節　Ｌ１　９９９：５９"},
      {9, 9, 12, 3599, "Chap. 9 Sct. 9  L12   0:00", "９章９節　Ｌ１２　　０：００"},
  };
  for (const Case& c : cases) {
    char caption[CAPTION_SIZE];
    std::memset(caption, 0x7F, sizeof caption);
    BuildSlotCaption(caption, c.chapter, c.section, c.level, c.frames);
    if constexpr (kJapanese) {
      ASSERT_EQ(std::strlen(caption), 28u);
      if (c.jp) {
        EXPECT_EQ(std::string(caption), Sjis(c.jp));
      } else {
        // Chapter 16 shows digit 0; section 31 shows the character after
        // full-width nine: only four bits are kept.
        EXPECT_EQ(std::string(caption, 2), "\x82\x4f");
        EXPECT_EQ(static_cast<u8>(caption[5]), 0x4F + 15);
        EXPECT_EQ(std::string(caption + 16), Sjis("９９９：００"));
      }
    } else {
      EXPECT_EQ(std::string(caption), c.us);
    }
  }
}

TEST(KS_EDITION_NAME(SaveFile), CaptionLevelCountsThresholdsUpToFifty) {
  struct Case {
    unsigned __int128 experience;
    int level;
  } cases[] = {{0, 1}, {255, 1}, {256, 2}, {(unsigned __int128)1 << 56, 49}, {(unsigned __int128)1 << 100, 50}};
  for (const Case& c : cases) EXPECT_EQ(CaptionLevel(MakeBigNumber(c.experience)), c.level);
}

TEST(KS_EDITION_NAME(SaveFile), BlankDirectoryAndFormattedCaptions) {
  ClearLiveState();
  std::memset(gSaveDirectory, 0xEE, 128);
  ResetSaveSlots();
  const SaveDirectory* d = DirectoryArea();
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(d->slotUsed[s], 0);
    EXPECT_STREQ(d->captions[s], kBlankCaption);
  }
  EXPECT_EQ(d->inBattle, 0);
  EXPECT_EQ(std::strlen(kBlankCaption), kJapanese ? 28u : 26u);

  gState.chapter = 2;
  gState.frameCounter = 216000 + 3600 * 5;
  PartyRoster[1].experience = MakeBigNumber(512);
  SaveSlotCaption(1);
  if (!kJapanese) {
    EXPECT_STREQ(d->captions[1], "Chap. 2 Sct. 0  L3    1:05");
    // Without a language pack the screens draw the stored texts.
    EXPECT_EQ(FormatSlotCaption(d->captions[1]), d->captions[1]);
  }
  EXPECT_STREQ(d->captions[0], kBlankCaption);
}

TEST(KS_EDITION_NAME(SaveFile), StoreUnitInRosterKeepsPartyMembersOnly) {
  ClearLiveState();
  BattleUnit u{};
  u.characterId = 3;
  u.equipment[0] = 0x0105;  // stored as a byte
  u.carriedItems[1] = 9;
  u.experience = MakeBigNumber(4096);
  u.growth[2] = 150;
  StoreUnitInRoster(&u);
  EXPECT_EQ(PartyRoster[3].equipment[0], 5);
  EXPECT_EQ(PartyRoster[3].carriedItems[1], 9);
  EXPECT_TRUE(BigNumberValue(PartyRoster[3].experience) == 4096);
  EXPECT_EQ(PartyRoster[3].growth[2], 150);

  const PartyMember before[ROSTER_RECORDS] = {};
  u.characterId = 13;
  std::memset(PartyRoster, 0, sizeof PartyRoster);
  StoreUnitInRoster(&u);
  EXPECT_EQ(std::memcmp(PartyRoster, before, sizeof before), 0);
}

TEST(KS_EDITION_NAME(SaveFile), HeaderTemplateIsAConsoleCardHeader) {
  const auto& h = gCardHeaderImage;
  EXPECT_EQ(h[0], 'S');
  EXPECT_EQ(h[1], 'C');
  EXPECT_EQ(h[2], kJapanese ? 0x13 : 0x12);
  EXPECT_EQ(h[3], 2);
  EXPECT_EQ(h[4], kJapanese ? 0x83 : 0x82);
  EXPECT_EQ(h[HEADER_TACTICAL_BYTE], 0);
  int iconPixels = 0;
  for (std::size_t i = 128; i < h.size(); ++i) iconPixels += h[i] != 0;
  EXPECT_GT(iconPixels, 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
