// The line-up's unit sprites: each line-up slot's 128 x 48 picture in video
// memory and its sprite-sheet data block in the load buffer, the sheet
// decode a slot's unit starts when its look changes, and the cell copies
// the scene actors make from a decoded sheet into a slot.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "host/gpu/gpu_types.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int SPRITE_GROUP_COUNT = 144;  // disc files of six sprite sets each
inline constexpr int SETS_PER_GROUP = 6;
inline constexpr int SLOT_IMAGE_W = 128;
inline constexpr int SLOT_IMAGE_H = 48;
inline constexpr std::size_t SLOT_IMAGE_BYTES = SLOT_IMAGE_W * SLOT_IMAGE_H * 2;  // 12,288
inline constexpr std::size_t SHEET_AREA_AT = 187264;           // in gLoadBuffer
inline constexpr std::size_t SHEET_AREA_AT_MAP39 = 238336;  // map 39 needs more room before it
inline constexpr int SHEET_AREA_WIDE_MAP = 39;

// Per line-up slot j: where its picture goes in video memory.
extern const RECT LineupSlotRects[20];

// The sheet data block of each loaded slot, or null; its length in bytes.
extern const u8* gSlotSheetData[20];
extern u32 gSlotSheetBytes[20];
// Per gLineupSprites entry: its index into gSlotSheetData, or -1.
extern s16 gLineupSlot[20];
// Start of the area of gLoadBuffer the sheet data blocks are copied into.
extern u8* gSheetDataArea;

// The disc file of sprite group g (sets 6g + 1 .. 6g + 6), or -1.
int SpriteGroupFile(int group);

// Ten 4-pixel strips at the right edge of the pages the slot pictures
// cover, into and out of gWorkBuffer.
void SaveRosterVram();
void RestoreRosterVram();

// Loads the sprite sets that gLineupSprites names, group file by group
// file, into the slots. The counts, lengths and set numbers come from the
// disc: a block or picture that would be read past the loaded file, or
// copied past the load buffer, is skipped with one line naming the file.
void LoadRosterSprites();
// The same walk over one group file already in memory (`bytes` long);
// `slots` counts the slots handed out so far. Returns the new count.
int PlaceGroupSprites(int group, const u8* file, std::size_t bytes, int slots, u8** copyAt);
// Where set k (0..5) of a group file `bytes` long lies: its data block at
// *blockAt, *blockBytes long in whole words, and its picture at *imageAt.
// Null when all lie inside the file and the block takes at most `room`
// bytes; else the part that does not ("the block table", "the data block",
// "the picture").
const char* GroupSetPlace(const u8* file, std::size_t bytes, std::size_t k, u64 room, u64* blockAt, u64* blockBytes,
                          u64* imageAt);

// Starts decoding the sheet of graphics slot `slot` (a line-up slot + 2)
// at x = 704; a slot without a loaded sheet is ignored.
void StartSpriteSheetDecode(int slot);

// Copies one 12 x 48 cell (1..24) of the decoded sheet into graphics slot
// `slot` at cell column `column`; other cell numbers do nothing.
void CopyVramCell(int cell, int slot, int column);

}  // namespace KS_EDITION_NS
