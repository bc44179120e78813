// The memory-card save file: its header, the directory with the slot
// captions, the story save blocks and the in-battle save, and the packing
// between them and the live game state. docs/save-file.md has the layout.
//
// Every block starts with a check word (zlib's CRC-32 of the block's covered
// bytes after the word). It tells damage from a good block; it is no proof
// against a crafted file, so whoever uses a loaded value as a table index
// checks its range first.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

#include "base/edition.h"
#include "host/start/card.h"
#include "logic/units/battle_table.h"
#include "logic/units/party_roster.h"
#include "logic/core/battle_units.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct GameState;

// ---- file layout ---------------------------------------------------------

inline constexpr s32 SAVE_HEADER_SIZE = kJapanese ? 512 : 384;
inline constexpr int STORY_SLOTS = 3;       // slots 0..2
inline constexpr int BATTLE_SLOT = 3;       // the in-battle save's story block
inline constexpr int CAPTION_SIZE = 40;

// Game offsets (file offset = game offset + SAVE_HEADER_SIZE) and lengths.
inline constexpr s32 DIRECTORY_OFFSET = 0;
inline constexpr s32 BATTLE_BLOCK_OFFSET = 8192;
inline constexpr s32 SlotOffset(int slot) { return 1024 * (slot + 1); }

inline constexpr s32 DIRECTORY_BYTES = 128;      // covered by its check word
inline constexpr s32 DIRECTORY_WRITE = 256;      // written with zero padding
inline constexpr s32 STORY_BLOCK_BYTES = 768;
inline constexpr s32 STORY_BLOCK_WRITE = 896;
inline constexpr s32 BATTLE_BLOCK_COVERED = 5836;
inline constexpr s32 BATTLE_BLOCK_WRITE = 5888;

// The save file is made with kCardSaveBlocks of the card's blocks (its
// header's byte 3), so no save file of either layout holds more than
// kCardFileLimit bytes (host/start/card.h).
static_assert(512 + BATTLE_BLOCK_OFFSET + BATTLE_BLOCK_WRITE <= kCardFileLimit,
              "the furthest block fits the card file");

// The file's header template: "SC", icon flag, 2 blocks, title, the Tactical
// Mode mark (byte 68), a made-up 16-colour icon. Written once, when the file
// is created.
inline constexpr int HEADER_TACTICAL_BYTE = 68;
extern std::array<u8, SAVE_HEADER_SIZE> gCardHeaderImage;

// ---- records ---------------------------------------------------------------

// The directory (gSaveDirectory points at one).
struct SaveDirectory {
  u8 check[4];
  u8 slotUsed[STORY_SLOTS];
  u8 inBattle;  // set by an in-battle save; the game never clears it
  char captions[STORY_SLOTS][CAPTION_SIZE];
};
static_assert(sizeof(SaveDirectory) == DIRECTORY_BYTES);

// Story save block field offsets (gSaveBlock is 768 bytes).
inline constexpr int SB_ROSTER = 4;
inline constexpr int SB_ITEMS = 446;
inline constexpr int SB_FRAMES = 748;
inline constexpr int SB_GOLD = 752;
inline constexpr int SB_TEXT_SPEED = 756;
inline constexpr int SB_CAMERA_MODE = 757;
inline constexpr int SB_SOUND_MODE = 758;
inline constexpr int SB_DESTINATION_SCENE = 759;
inline constexpr int SB_TOWN = 760;
inline constexpr int SB_DESTINATION = 761;
inline constexpr int SB_RESUME = 762;
inline constexpr int SB_CHAPTER = 763;
inline constexpr int SB_SECTION = 764;
inline constexpr int SB_DEBUG = 765;
// The movie a save that resumes in the movie state plays (resume mode 1),
// in a byte the other saves leave unwritten: without it the load would play
// whatever movie the title left, the opening.
inline constexpr int SB_MOVIE = 766;
inline constexpr u8 RESUME_MOVIE = 1;
inline constexpr u8 LAST_MOVIE = 9;

inline constexpr int SAVED_CHESTS = 20;
inline constexpr int SAVED_BOXES = 10;
inline constexpr int SAVED_BLOCKS = 10;  // map objects of kind 591
inline constexpr u8 UNUSED_OBJECT_ROW = 99;

// The in-battle save's block after the units, in the file's order and widths.
struct BattleSaveTail {
  u8 chests[SAVED_CHESTS][3];  // row, column, item
  u8 boxes[SAVED_BOXES][2];    // row, column
  u8 blocks[SAVED_BLOCKS][2];
  u8 destinationScene;
  u8 townIndex;
  u8 destination;
  u8 unused0;
  u32 frameCounter;
  u8 chapter;
  u8 section;
  u8 mapEventBytes[20];
  s16 turnNumber;
  u8 mapNum;
  u8 unused1;
  s16 itemStore[150];
  u8 unused2[2];
  s32 gold;
  u8 battleZoom;
  u8 lastMemberId;
  u8 soundMode;
  u8 cameraMode;
  u8 textSpeed;
  u8 unused3;
  u8 defeatTally[DEFEAT_TALLY_ROWS][6];
  u8 battleTable[BATTLE_TABLE_BYTES];
  u8 cursorColumn;
  u8 cursorRow;
  s16 cameraPitch;
  s16 cameraYaw;
  u8 debugMode;
  u8 unused4[3];
};
static_assert(sizeof(BattleSaveTail) == 588);
static_assert(offsetof(BattleSaveTail, frameCounter) == 5352 - 5248 &&
              offsetof(BattleSaveTail, turnNumber) == 5378 - 5248 &&
              offsetof(BattleSaveTail, itemStore) == 5382 - 5248 && offsetof(BattleSaveTail, gold) == 5684 - 5248 &&
              offsetof(BattleSaveTail, defeatTally) == 5694 - 5248 &&
              offsetof(BattleSaveTail, cursorColumn) == 5826 - 5248 &&
              offsetof(BattleSaveTail, debugMode) == 5832 - 5248);

// The in-battle save unpacked (gBattleBlock points at one): the unit records
// whole, as gBattleUnits holds them.
struct BattleSaveRecord {
  u32 check;
  PartyMember roster[ROSTER_RECORDS];
  u8 unused[2];
  BattleUnit units[BATTLE_UNIT_COUNT];
  BattleSaveTail tail;
};
static_assert(offsetof(BattleSaveRecord, units) == 448);

// What an in-battle load hands to the battle it rebuilds.
struct SavedMapObjects {
  u8 chests[SAVED_CHESTS][3];
  u8 boxes[SAVED_BOXES][2];
  u8 blocks[SAVED_BLOCKS][2];
  u16 destinationScene;
  u16 townIndex;
  u8 destination;
  u32 frameCounter;
  u16 chapter;
  u16 section;
  u8 mapEventBytes[20];
  u16 turnNumber;
  u8 mapNum;
  s16 itemStore[150];
  u32 gold;
  u8 battleZoom;
  u8 lastMemberId;
  u8 soundMode;
  u8 cameraMode;
  u8 textSpeed;
  u8 defeatTally[DEFEAT_TALLY_ROWS][6];
  u8 battleTable[BATTLE_TABLE_BYTES];
  u8 cursorColumn;
  u8 cursorRow;
  u32 cameraPitch;
  u32 cameraYaw;
  u8 debugMode;
};

// Where the story stands, as the game record, the in-battle block and the
// restored copy all keep it under the same names.
template <class To, class From>
void CopyStoryProgress(To& to, const From& from) {
  static_assert(sizeof(To::mapEventBytes) <= sizeof(From::mapEventBytes));
  to.destinationScene = from.destinationScene;
  to.townIndex = from.townIndex;
  to.destination = from.destination;
  to.frameCounter = from.frameCounter;
  to.chapter = from.chapter;
  to.section = from.section;
  std::memcpy(to.mapEventBytes, from.mapEventBytes, sizeof to.mapEventBytes);
}
static_assert(offsetof(SavedMapObjects, destinationScene) == 100, "the object records are the first 100 bytes");
extern SavedMapObjects gSavedMapObjects;

// The save code's three work areas, which the boot state points into the
// work buffer (logic/saves/save_areas.h).
extern u8* gSaveBlock;
extern u8* gBattleBlock;
extern u8* gSaveDirectory;

// The work areas gSaveDirectory and gBattleBlock as their records.
SaveDirectory* DirectoryArea();
BattleSaveRecord* BattleRecordArea();

// ---- check word --------------------------------------------------------------

// CRC-32 of block[4 .. end).
u32 BlockCheckWord(const u8* block, s32 end);
void StoreCheckWord(u8* block, s32 end);
bool CheckWordMatches(const u8* block, s32 end);

// ---- packing -----------------------------------------------------------------

// gSaveBlock from the live state (roster, item store, the single fields), and
// back. The check word and the bytes not written stay as they were; the
// movie byte is written and read only in resume mode 1 (a movie past the
// last leaves the live one).
void PackSaveData();
void UnpackSaveData();
// The story block of any state and roster (13 records).
void PackStoryBlock(const GameState& state, const PartyMember* roster, u8* block);
// The story block as the last battle began: PackSaveData and the loads keep
// a copy outside the work buffer, which battles reuse for sprite sheets.
const u8* BattleStartBlock();
void KeepBattleStartBlock();

// After an in-battle load: roster and units back, the rest into gSavedMapObjects.
void UnpackBattleBlock();
// The 5,888-byte block form of a record (check word not set) and back; the
// decode zeroes the record first.
void EncodeBattleBlock(const BattleSaveRecord& record, u8* block);
void DecodeBattleBlock(const u8* block, BattleSaveRecord* record);

// The whole file as the card layer leaves it after writing the blocks given
// (null: never written), check words set: the header, then each block at its
// offset with its padding.
std::vector<u8> ComposeSaveFile(const SaveDirectory* directory, const u8* const slots[BATTLE_SLOT + 1],
                                const BattleSaveRecord* battle);

// ---- captions ----------------------------------------------------------------

// An empty slot's caption ("Empty" and 21 spaces; Japanese: fourteen
// full-width characters).
inline constexpr const char* kBlankCaption =
    kJapanese ? "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x96\xa2\x8e\x67\x97\x70\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40"
              : "Empty                     ";
// Level of a member with this experience: ExperienceTable rows from 0 on that
// do not exceed it, at most 50.
int CaptionLevel(const BigNumber& experience);
// The caption of a save: chapter and section (low four bits), level, play time.
void BuildSlotCaption(char* out, u8 chapter, u8 section, int level, u32 frames);
// The caption of a stored story block.
void CaptionOfBlock(const u8* block, char* out);
// Slot n's caption in gSaveDirectory from the live state.
void SaveSlotCaption(int slot);
// All flags 0, every caption blank: gSaveDirectory, or `d`.
void ResetSaveSlots();
void BlankSaveDirectory(SaveDirectory* d);
// The text the screens draw for a caption or a message: the language pack's
// words in place of the caption's (USA/Asia edition); the stored text is
// never changed. The result lives until the next call.
const char* FormatSlotCaption(const char* text);

// A unit's lasting values into its roster record (character ids 0..12).
void StoreUnitInRoster(const BattleUnit* unit);

}  // namespace KS_EDITION_NS
