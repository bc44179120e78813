// The unit side of stage loading: the 50 sprite slots of gState.spriteSlots
// (the party's two pictures each, then the scene's cast), the five sprite
// banks their pictures come from, the per-slot copies the portraits read,
// and each line-up slot's animation set and colour table.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "host/gpu/gpu_types.h"
#include "logic/core/anim_set_data.h"
#include "logic/core/object_views.h"
#include "logic/render/sprite_tables.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int UNIT_SPRITE_SLOTS = 50;       // spriteSlots 0..49: the ids wanted
inline constexpr int UPLOADED_SLOT_BASE = 75;      // spriteSlots 75..124: the ids uploaded
inline constexpr int CAST_FIRST_SLOT = 24;         // slots 24..49: the scene's cast
inline constexpr int SPRITE_BANKS = 5;
inline constexpr int SPRITE_BANK_IDS = 144;
inline constexpr int SPRITE_ID_END = SPRITE_BANKS * SPRITE_BANK_IDS;  // ids 1..719
inline constexpr std::size_t SPRITE_RECORD_BYTES = 1536;  // a 48 x 48 picture, three 16 x 16 ones
inline constexpr std::size_t SPRITE_PICTURE_BYTES = 1152;
inline constexpr std::size_t SPRITE_SMALL_BYTES = 128;
inline constexpr int MEMBER_SPRITE_IDS = 7;        // per member and class tier
inline constexpr int TIER_SPRITE_STEP = 84;        // 7 ids x 12 members
inline constexpr int PARTY_SPRITE_LAST = 431;      // ids 1..431 can name a party member
inline constexpr int PORTRAIT_OFFSET_ENTRIES = 692;
inline constexpr int GRAPHICS_SETS = 25;           // line-up slot + 2

// Offsets of a picture's eye and mouth overlays from its top-left corner.
struct PortraitOffset {
  u8 eyesX, eyesY, mouthX, mouthY;
};
static_assert(sizeof(PortraitOffset) == 4);

// Initial data per sprite id: overlay offsets (ids 0..691; later ids have
// none) and palette index (ids 0..719).
extern PortraitOffset PortraitOffsetTable[PORTRAIT_OFFSET_ENTRIES];
extern u8 SpritePaletteTable[SPRITE_ID_END];
// The overlay offsets of the 50 slots; their palettes go to gSlotPalettes
// (sprite_tables.h).
extern PortraitOffset SlotSpriteRects[UNIT_SPRITE_SLOTS];

// The unit animation sets as the data file's record "UnitAnimSetTable"
// carries them: a row per unit type (count 0, 28, or 30 for archers) and the
// pool of byte sequences the rows point into (docs/initial-data.md).
inline constexpr int UNIT_ANIM_POOL_BYTES = 32768;
struct UnitAnimSetData {
  AnimSetRow sets[144];
  u8 pool[UNIT_ANIM_POOL_BYTES];
  u8 guard[ANIM_POOL_GUARD];  // zeros after the pool, never loaded
};
inline constexpr std::size_t UNIT_ANIM_RECORD_BYTES = offsetof(UnitAnimSetData, guard);
extern UnitAnimSetData gUnitAnimSetData;

// The animation set of each unit type: built from gUnitAnimSetData by
// BuildUnitAnimSets (a row of count 0 gives null, a type without a set).
// gAnimSets and SlotPaletteCluts by graphics set (line-up slot + 2; entries
// 0 and 1 are never set here).
extern AnimSet UnitAnimSetTable[144];
void BuildUnitAnimSets();
extern AnimSet gAnimSets[GRAPHICS_SETS];
// SlotPaletteCluts is sprite_tables.h's.

// Bank of sprite id 1..719, else -1; the disc file of bank 0..4, else -1.
int SpriteBankOf(int id);
int SpriteBankFile(int bank);
// Where slot 0..49's 48 x 48 picture and its k-th (0..2) small picture go.
RECT SlotPictureRect(int slot);
RECT SlotSmallRect(int slot, int k);

// Zeroes the slots, so the next load uploads every picture again.
void ClearUnitSpriteSlots();
// Chooses the party's slot ids by class tier, shifts the cast's party ids
// the same way, fills the per-slot copies and uploads the pictures of every
// slot whose id changed, one bank file at a time.
void LoadUnitSprites();
// Reads bank 0..4's file and uploads the changed slots of that bank.
void UploadSpriteBank(int bank);
// The same with the bank file already in memory, `bytes` long: a record past
// its end is left out with one line, and the slot keeps its old id.
void UploadSpriteBankFrom(int bank, const u8* file, std::size_t bytes);
// Animation sets and colour tables of the line-up slots.
void SetUnitSpritePointers();

}  // namespace KS_EDITION_NS
