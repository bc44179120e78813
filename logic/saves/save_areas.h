// Where the save code's work areas lie in gWorkBuffer. The boot state points
// gSaveBlock, gBattleBlock and gSaveDirectory here; the card layer reads,
// checks and builds blocks in its own buffers. None may overlap another.
#pragma once

#include <cstddef>

#include "logic/units/save_file.h"
#include "logic/core/disc_loader.h"

namespace KS_EDITION_NS {

inline constexpr std::size_t SAVE_BLOCK_AT = 20480;       // gSaveBlock, 768 bytes
inline constexpr std::size_t BATTLE_RECORD_AT = 24576;    // gBattleBlock: the BattleSaveRecord
inline constexpr std::size_t SAVE_DIRECTORY_AT = 40960;   // gSaveDirectory, 128 bytes
inline constexpr std::size_t CARD_BLOCK_BUFFER_AT = 41984;
inline constexpr std::size_t CARD_READBACK_AT = 47872;
inline constexpr std::size_t CARD_SLOT_BUFFER_AT = 53760;

inline constexpr std::size_t SAVE_BLOCK_BYTES = 768;
inline constexpr std::size_t SAVE_DIRECTORY_BYTES = 128;
inline constexpr std::size_t BATTLE_RECORD_BYTES = 6480;  // sizeof(BattleSaveRecord), checked below
inline constexpr std::size_t CARD_BUFFER_BYTES = 5888;    // the largest block write

namespace save_areas_detail {
struct Area {
  std::size_t at, size;
};
inline constexpr Area kAreas[] = {
    {SAVE_BLOCK_AT, SAVE_BLOCK_BYTES},        {BATTLE_RECORD_AT, BATTLE_RECORD_BYTES},
    {SAVE_DIRECTORY_AT, SAVE_DIRECTORY_BYTES}, {CARD_BLOCK_BUFFER_AT, CARD_BUFFER_BYTES},
    {CARD_READBACK_AT, CARD_BUFFER_BYTES},    {CARD_SLOT_BUFFER_AT, SAVE_BLOCK_BYTES},
};
constexpr bool AreasFitApart() {
  for (const Area& a : kAreas) {
    if (a.at + a.size > WORK_BUFFER_SIZE || a.at % 8 != 0) return false;
    for (const Area& b : kAreas)
      if (&a != &b && a.at < b.at + b.size && b.at < a.at + a.size) return false;
  }
  return true;
}
}  // namespace save_areas_detail
static_assert(sizeof(BattleSaveRecord) == BATTLE_RECORD_BYTES);
static_assert(save_areas_detail::AreasFitApart(), "save work areas overlap or leave the work buffer");

// Points the three areas at their places: the boot state's first step, and
// that of a tool that drives the card layer alone.
inline void PointSaveAreas() {
  gSaveBlock = gWorkBuffer + SAVE_BLOCK_AT;
  gBattleBlock = gWorkBuffer + BATTLE_RECORD_AT;
  gSaveDirectory = gWorkBuffer + SAVE_DIRECTORY_AT;
}

}  // namespace KS_EDITION_NS
