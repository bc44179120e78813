/*
 * Loads the sprite sets the lineup asks for in gLineupSprites. For each group holding a wanted
 * set, it loads that group's disc file. Each set's picture is uploaded to the lineup entry's
 * rectangle in video memory, and its data block is copied, packed end to end, into the sheet data
 * area of the load buffer. gLineupSlot maps a lineup entry to a slot, and gSlotSheetData and
 * gSlotSheetBytes hold that slot's block. The video-memory strips in kRosterStrips are saved to
 * gWorkBuffer before loading and put back after. StartSpriteSheetDecode later hands a slot's block
 * to the sheet decoder, and CopyVramCell moves 12 by 48 cells in video memory.
 */
#include "logic/render/roster_sprites.h"

#include <cstdio>
#include <cstring>

#include "host/gpu/libgpu.h"
#include "logic/core/disc_loader.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/core/service_trace.h"
#include "logic/stage/deployment.h"
#include "logic/render/sliced_decoder.h"

namespace KS_EDITION_NS {

// One 128 by 48 picture place per lineup entry, in columns at x 640, 768 and 896.
const RECT LineupSlotRects[20] = {
    {640, 352, 128, 48}, {640, 400, 128, 48}, {640, 448, 128, 48}, {768, 0, 128, 48},   {768, 48, 128, 48},
    {768, 96, 128, 48},  {768, 144, 128, 48}, {768, 192, 128, 48}, {768, 256, 128, 48}, {768, 304, 128, 48},
    {768, 352, 128, 48}, {768, 400, 128, 48}, {768, 448, 128, 48}, {896, 0, 128, 48},   {896, 48, 128, 48},
    {896, 96, 128, 48},  {896, 144, 128, 48}, {896, 192, 128, 48}, {896, 256, 128, 48}, {896, 304, 128, 48}};

// gSlotSheetData and gSlotSheetBytes are indexed by slot; gLineupSlot is indexed by lineup entry
// and holds its slot or -1.
const u8* gSlotSheetData[20];
u32 gSlotSheetBytes[20];
s16 gLineupSlot[20];
u8* gSheetDataArea;

namespace {

constexpr int kSlots = 20;

// The strips SaveRosterVram keeps, and their spacing in gWorkBuffer.
constexpr RECT kRosterStrips[10] = {{700, 352, 4, 144}, {764, 352, 4, 144}, {828, 0, 4, 240},  {828, 256, 4, 240},
                                    {892, 0, 4, 240},   {892, 256, 4, 240}, {956, 0, 4, 240},  {956, 256, 4, 240},
                                    {1020, 0, 4, 240},  {1020, 256, 4, 240}};
// The largest strip is 4 × 240 × 2 = 1920 bytes, so the ten strips fit 2569 apart in the first
// 25690 bytes of gWorkBuffer.
constexpr std::size_t kStripStep = 2569;

// Transfers go through aligned scratch memory: the strips lie at odd
// offsets of the work buffer, the pictures at any offset of a group file.
alignas(4) u16 gStripScratch[4 * 240];
// Holds one slot picture, so an upload never reads from the file at an odd offset.
alignas(4) u16 gImageScratch[SLOT_IMAGE_W * SLOT_IMAGE_H];

// Little-endian, read byte by byte, so any alignment works.
u32 ReadLe32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }

struct GroupFile {
  int group;
  const u8* bytes;
  std::size_t size;
  bool reported;

  // One line per file, at its first refusal.
  void Refuse(const char* what, int set) {
    // Later refusals for the same file are silent.
    if (reported) return;
    reported = true;
    std::fprintf(stderr,
                 "LoadRosterSprites: sprite group file %d (group %d, %zu bytes): %s of set %d lies outside the file "
                 "or the load buffer -- skipped\n",
                 SpriteGroupFile(group), group, size, what, set);
  }
};

}  // namespace

// For example, group 49 gives 149, group 50 gives 236 and group 81 gives 647; out of range gives
// -1.
int SpriteGroupFile(int group) {
  if (group < 0 || group >= SPRITE_GROUP_COUNT) return -1;
  if (group < 50) return 100 + group;
  if (group < 81) return 236 + (group - 50);
  return 647 + (group - 81);
}

void SaveRosterVram() {
  for (int i = 0; i < 10; ++i) {
    const RECT& r = kRosterStrips[i];
    StoreImage(&r, reinterpret_cast<u32*>(gStripScratch));
    std::memcpy(gWorkBuffer + i * kStripStep, gStripScratch, static_cast<std::size_t>(r.w) * r.h * 2);
  }
  // Waits for the video transfers to finish before returning.
  DrawSync(0);
}

// Those 25690 bytes of gWorkBuffer must still hold what SaveRosterVram put there, or the strips
// come back altered.
void RestoreRosterVram() {
  for (int i = 0; i < 10; ++i) {
    const RECT& r = kRosterStrips[i];
    std::memcpy(gStripScratch, gWorkBuffer + i * kStripStep, static_cast<std::size_t>(r.w) * r.h * 2);
    LoadImage(&r, reinterpret_cast<u32*>(gStripScratch));
  }
  DrawSync(0);
}

const char* GroupSetPlace(const u8* file, std::size_t bytes, std::size_t k, u64 room, u64* blockAt, u64* blockBytes,
                          u64* imageAt) {
  // Header: two counts whose sum is the number of data blocks, their
  // lengths, the blocks, then the six pictures.
  const std::size_t blocks = bytes >= 4 ? static_cast<std::size_t>(file[2]) + file[3] : 0;
  const std::size_t tableEnd = 4 + 4 * blocks;
  // On success this returns null; otherwise it names the part that does not fit. Sums are kept in
  // u64 so that 32-bit lengths cannot overflow.
  if (bytes < 4 || tableEnd > bytes || k >= blocks) return "the block table";
  u64 allBlocks = 0;
  *blockAt = tableEnd;
  for (std::size_t i = 0; i < blocks; ++i) {
    if (i < k) *blockAt += ReadLe32(file + 4 + 4 * i);
    allBlocks += ReadLe32(file + 4 + 4 * i);
  }
  *imageAt = tableEnd + allBlocks + SLOT_IMAGE_BYTES * k;
  if (*blockAt + 4 > bytes) return "the data block";
  // The block's own first word is its length; it is copied in whole words.
  *blockBytes = (static_cast<u64>(ReadLe32(file + *blockAt)) + 3) & ~u64{3};
  // For example, a stored length of 10 copies 12 bytes. The block must also fit in the room left
  // in the load buffer.
  if (*blockAt + *blockBytes > bytes || *blockBytes > room) return "the data block";
  if (*imageAt + SLOT_IMAGE_BYTES > bytes) return "the picture";
  return nullptr;
}

int PlaceGroupSprites(int group, const u8* file, std::size_t bytes, int slots, u8** copyAt) {
  GroupFile g{group, file, bytes, false};
  u8* const areaEnd = gLoadBuffer + kLoadBufferSize;

  // Stops once all 20 slots are used.
  for (int j = 0; j < kSlots && slots < kSlots; ++j) {
    const int v = gLineupSprites[j];
    // An empty entry whose mapping is not yet -1 takes one slot index with no data and is marked
    // -1, so later groups skip it.
    if (v == 0) {
      if (gLineupSlot[j] != -1) {
        gSlotSheetData[slots] = nullptr;
        gSlotSheetBytes[slots] = 0;
        gLineupSlot[j] = -1;
        ++slots;
      }
      continue;
    }
    // Group g holds sets SETS_PER_GROUP × g + 1 through SETS_PER_GROUP × (g + 1); k is the
    // zero-based position within the group.
    if (v < SETS_PER_GROUP * group + 1 || v > SETS_PER_GROUP * group + SETS_PER_GROUP) continue;
    const std::size_t k = static_cast<std::size_t>(v - SETS_PER_GROUP * group - 1);
    // Cleared first, so a refused set leaves its entry without a slot.
    gLineupSlot[j] = -1;
    u64 blockAt = 0, copyBytes = 0, imageAt = 0;
    if (const char* outside =
            GroupSetPlace(file, bytes, k, static_cast<u64>(areaEnd - *copyAt), &blockAt, &copyBytes, &imageAt)) {
      g.Refuse(outside, v);
      continue;
    }
    std::memcpy(gImageScratch, file + imageAt, SLOT_IMAGE_BYTES);
    // The picture goes to the lineup entry's rectangle, indexed by j, not by slot.
    LoadImage(&LineupSlotRects[j], reinterpret_cast<u32*>(gImageScratch));
    // Blocks are packed one after another from the sheet data area, and copyAt advances past each.
    gSlotSheetData[slots] = *copyAt;
    gSlotSheetBytes[slots] = static_cast<u32>(copyBytes);
    gLineupSlot[j] = static_cast<s16>(slots);
    std::memmove(*copyAt, file + blockAt, copyBytes);  // the file itself may lie in the load buffer
    *copyAt += copyBytes;
    ++slots;
  }
  return slots;
}

void LoadRosterSprites() {
  TraceService("LoadRosterSprites", {});
  SaveRosterVram();
  // Map SHEET_AREA_WIDE_MAP places the area at a different offset of the load buffer.
  gSheetDataArea = gLoadBuffer + (gState.mapNum == SHEET_AREA_WIDE_MAP ? SHEET_AREA_AT_MAP39 : SHEET_AREA_AT);
  u8* copyAt = gSheetDataArea;
  int slots = 0;
  for (int g = 0; g < SPRITE_GROUP_COUNT && slots < kSlots; ++g) {
    bool wanted = false;
    // A group is loaded only if some lineup entry names one of its sets.
    for (s16 v : gLineupSprites) wanted |= v >= SETS_PER_GROUP * g + 1 && v <= SETS_PER_GROUP * g + SETS_PER_GROUP;
    if (!wanted) continue;
    const int file = SpriteGroupFile(g);
    LoadDiscFile(file, 1);
    const DiscFileRow& row = DiscFileTable[file];
    if (row.buffer && row.sectorCount > 0) {
      // The size counts whole sectors, so the checks bound reads by the loaded sectors, not the
      // exact file length.
      const std::size_t bytes = static_cast<std::size_t>(row.sectorCount) * DISC_SECTOR_SIZE;
      slots = PlaceGroupSprites(g, row.buffer, bytes, slots, &copyAt);
    }
    // Waits for this group's uploads before the next group loads.
    DrawSync(0);
  }
  DrawSync(0);
  RestoreRosterVram();
}

void StartSpriteSheetDecode(int slot) {
  TraceService("StartSpriteSheetDecode", {slot});
  // Slot arguments start at 2: slot 2 is lineup entry 0.
  const int i = slot - 2;
  if (i < 0 || i >= kSlots) return;
  const int s = gLineupSlot[i];
  // Entries with no slot, or slots with no block, start nothing.
  if (s < 0 || s >= kSlots || !gSlotSheetData[s]) return;
  StartSheetDecode(gSlotSheetData[s], gSlotSheetBytes[s]);
}

void CopyVramCell(int cellArg, int slotArg, int columnArg) {
  // The scene scripts pass bytes.
  const int cell = static_cast<u8>(cellArg), slot = static_cast<u8>(slotArg), column = static_cast<u8>(columnArg);
  if (cell < 1 || cell > 24) return;
  const int c = cell - 1;
  // The source is a 4-wide grid of 12 by 48 cells at SHEET_X. Cells 1 to 20 sit in rows at y 0 to
  // 192, and cells 21 to 24 at y 256. For example, cell 6 is at SHEET_X + 12, y 48.
  RECT from{static_cast<s16>(SHEET_X + (c % 4) * 12), static_cast<s16>(cell > 20 ? 256 : 48 * (c / 4)), 12, 48};
  const int base = slot <= 4 ? 640 : slot <= 14 ? 768 : 896;
  // Columns past 4 skip 4 more texels: column 5 lands at base + 64.
  const int x = 12 * column + (column > 4 ? 4 : 0) + base;
  int y;
  if (slot <= 4) {
    y = 256 + 48 * slot;
  } else {
    // For example, slot 7 gives y 96 and slot 12 gives y 352.
    y = 48 * (slot % 5) + (slot % 10 <= 4 ? 256 : 0);
  }
  MoveImage(&from, x, y);
  DrawSync(0);
}

}  // namespace KS_EDITION_NS
