/*
 * Keeps the pictures in the 50 sprite slots in video memory in step with the ids the game wants.
 * Each slot's wanted id has a partner 75 entries later in gState.spriteSlots, which holds the id
 * last uploaded. LoadUnitSprites shifts party ids by class tier, copies per-id overlay offsets and
 * palettes into per-slot tables, reads only the bank files that hold a changed id, and uploads
 * only those slots. BuildUnitAnimSets must run before SetUnitSpritePointers, which reads
 * UnitAnimSetTable.
 */
#include "logic/render/unit_sprites.h"

#include <cstdio>
#include <cstring>

#include "host/gpu/libgpu.h"
#include "logic/units/party_roster.h"
#include "logic/units/unit_types.h"
#include "logic/core/disc_loader.h"
#include "logic/core/game_state.h"
#include "logic/stage/deployment.h"
#include "logic/render/sprite_tables.h"

namespace KS_EDITION_NS {

PortraitOffset PortraitOffsetTable[PORTRAIT_OFFSET_ENTRIES];
u8 SpritePaletteTable[SPRITE_ID_END];
PortraitOffset SlotSpriteRects[UNIT_SPRITE_SLOTS];
UnitAnimSetData gUnitAnimSetData;
AnimSet UnitAnimSetTable[144];
AnimSet gAnimSets[GRAPHICS_SETS];

namespace {

constexpr int kBankFiles[SPRITE_BANKS] = {204, 205, 206, 202, 203};

u16& Wanted(int slot) { return gState.spriteSlots[slot]; }
u16& Uploaded(int slot) { return gState.spriteSlots[UPLOADED_SLOT_BASE + slot]; }

// The party member whose pictures a cast id 1..431 shows, and that member's
// tier shift.
int MemberOfId(int id) { return (id - 1) / MEMBER_SPRITE_IDS % PARTY_MEMBER_COUNT + 1; }
// The shift is the tier times TIER_SPRITE_STEP: tier 2 moves an id up by 168.
int TierOffset(int member) { return TIER_SPRITE_STEP * MemberSpriteTier(PartyRoster[member]); }

// Pixels may start at any byte; the transfer reads aligned words.
void Upload(RECT rect, const u8* bytes, std::size_t n) {
  // The buffer is static and shared, so n must not exceed SPRITE_PICTURE_BYTES.
  static u16 staging[SPRITE_PICTURE_BYTES / 2];
  std::memcpy(staging, bytes, n);
  LoadImage(&rect, reinterpret_cast<u32*>(staging));
  // This waits for the transfer, so the next call's memcpy cannot overwrite staging while it is
  // still being read.
  DrawSync(0);
}

}  // namespace

// For example, id 300 falls in bank 2; id 0 gives -1.
int SpriteBankOf(int id) { return id >= 1 && id < SPRITE_ID_END ? id / SPRITE_BANK_IDS : -1; }
int SpriteBankFile(int bank) { return bank >= 0 && bank < SPRITE_BANKS ? kBankFiles[bank] : -1; }

RECT SlotPictureRect(int slot) {
  // Slots 0..24 sit from x 640 and slots 25..49 from x 448, five 12-wide columns per 48-high row.
  // For example, slot 7 gives (664, 48).
  const int e = slot < 25 ? slot : slot - 25;
  const int x = (slot < 25 ? 640 : 448) + 12 * (e % 5);
  return {static_cast<s16>(x), static_cast<s16>(48 * (e / 5)), 12, 48};
}

RECT SlotSmallRect(int slot, int k) {
  const int e = slot < 25 ? slot : slot - 25;
  // For example, slot 7 with k = 1 gives x = 64 + 24 + 4 = 92, y = 0. Slots 25 and up use y 256.
  return {static_cast<s16>(64 * (e / 5) + 12 * (e % 5) + 4 * k), static_cast<s16>(slot < 25 ? 0 : 256), 4, 16};
}

void ClearUnitSpriteSlots() { std::memset(gState.spriteSlots, 0, sizeof gState.spriteSlots); }

void UploadSpriteBankFrom(int bank, const u8* file, std::size_t bytes) {
  for (int s = 0; s < UNIT_SPRITE_SLOTS; ++s) {
    const int c = Wanted(s);
    // Empty slots, slots of other banks, and slots already holding their id are skipped.
    if (c == 0 || SpriteBankOf(c) != bank || c == Uploaded(s)) continue;
    // Records are indexed by the id's place in its bank. For example, id 300 in bank 2 starts at
    // (300 - 288) * 1536 = 18432.
    const std::size_t at = static_cast<std::size_t>(c - SPRITE_BANK_IDS * bank) * SPRITE_RECORD_BYTES;
    if (!file || at + SPRITE_RECORD_BYTES > bytes) {
      std::fprintf(stderr, "[graphics] sprite %d is not in the %zu bytes of bank %d -- slot %d left as it was\n", c,
                   bytes, bank, s);
      continue;
    }
    Uploaded(s) = static_cast<u16>(c);
    Upload(SlotPictureRect(s), file + at, SPRITE_PICTURE_BYTES);
    // The three small pictures follow the 1152-byte one, at 128-byte steps.
    for (int k = 0; k < 3; ++k)
      Upload(SlotSmallRect(s, k), file + at + SPRITE_PICTURE_BYTES + k * SPRITE_SMALL_BYTES, SPRITE_SMALL_BYTES);
  }
}

void UploadSpriteBank(int bank) {
  const int file = SpriteBankFile(bank);
  if (file < 0) return;
  const DiscFileRow& row = DiscFileTable[file];
  if (!DiscFileReadable(file, row.sectorCount, "sprite bank")) return;
  LoadDiscFile(file, 1);
  UploadSpriteBankFrom(bank, row.buffer, static_cast<std::size_t>(row.sectorCount) * DISC_SECTOR_SIZE);
}

void LoadUnitSprites() {
  DrawSync(0);
  for (int m = 1; m <= PARTY_MEMBER_COUNT; ++m) {
    // Member m's first id at its current tier goes to slot m-1, and the next id to slot m+11.
    const int first = MEMBER_SPRITE_IDS * (m - 1) + 1 + TierOffset(m);
    Wanted(m - 1) = static_cast<u16>(first);
    Wanted(m + 11) = static_cast<u16>(first + 1);
  }
  for (int s = CAST_FIRST_SLOT; s < UNIT_SPRITE_SLOTS; ++s) {
    const int id = Wanted(s);
    // Cast slots that hold a party id take the same tier shift, so they show that member as the
    // party slots do.
    if (id >= 1 && id <= PARTY_SPRITE_LAST) Wanted(s) = static_cast<u16>(id + TierOffset(MemberOfId(id)));
  }
  // The overlay offsets stop at id 691 and the palettes at 719; a later id
  // has neither.
  for (int s = 0; s < UNIT_SPRITE_SLOTS; ++s) {
    const int id = Wanted(s);
    // Ids of 692 and up get zero offsets.
    SlotSpriteRects[s] = id < PORTRAIT_OFFSET_ENTRIES ? PortraitOffsetTable[id] : PortraitOffset{};
    gSlotPalettes[s] = id < SPRITE_ID_END ? SpritePaletteTable[id] : 0;
  }
  // Each bank file is read at most once, and only if one of its slots changed.
  for (int b = 0; b < SPRITE_BANKS; ++b) {
    bool changed = false;
    for (int s = 0; s < UNIT_SPRITE_SLOTS; ++s)
      changed |= SpriteBankOf(Wanted(s)) == b && Wanted(s) != Uploaded(s);
    if (changed) UploadSpriteBank(b);
  }
  // The wanted ids go back to tier 0; the uploaded ones keep the shift.
  for (int s = 0; s < UNIT_SPRITE_SLOTS; ++s) {
    const int id = Wanted(s);
    // Without this undo, the cast slots would be shifted again on every call.
    if (id >= 1 && id <= PARTY_SPRITE_LAST) Wanted(s) = static_cast<u16>(id - TierOffset(MemberOfId(id)));
  }
}

void BuildUnitAnimSets() {
  // Static because the UnitAnimSetTable entries keep pointing into these tables after the call.
  static AnimSetTable tables[UNIT_TYPE_COUNT];
  BuildAnimSetTables(gUnitAnimSetData.sets, UNIT_TYPE_COUNT, gUnitAnimSetData.pool, UNIT_ANIM_POOL_BYTES, tables);
  for (int t = 0; t < UNIT_TYPE_COUNT; ++t) UnitAnimSetTable[t] = tables[t].count ? &tables[t] : nullptr;
}

void SetUnitSpritePointers() {
  for (int s = 0; s < LINEUP_SLOTS + 3; ++s) {
    const int type = gLineupTypes[s];
    const bool known = type >= 0 && type < UNIT_TYPE_COUNT;
    // Graphics set s+2 follows line-up slot s. A type outside 0..UNIT_TYPE_COUNT-1 gets no set and
    // palette 0.
    gAnimSets[s + 2] = known ? UnitAnimSetTable[type] : nullptr;
    SlotPaletteCluts[s + 2] = known ? gUnitTypePalettes[type] : 0;
  }
  for (int c = 2; c < GRAPHICS_SETS; ++c) {
    const int index = SlotPaletteCluts[c];
    // The palette index stored above is turned into its clut value; an index out of range gives 0.
    SlotPaletteCluts[c] = index >= 0 && index < PALETTE_CLUT_COUNT ? gPaletteCluts[index] : 0;
  }
}

}  // namespace KS_EDITION_NS
