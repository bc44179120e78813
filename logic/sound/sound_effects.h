// The sound-effect table: one row per effect word 0x0500 + row. Game data,
// from the edition's initial-data file (record "SfxTable").
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

enum : u8 { SFX_ONE_SHOT = 0, SFX_HOLD = 1, SFX_RELEASE = 2 };

struct SfxRow {
  u8 vab;
  u8 program;
  u8 note;
  s8 volume;  // 0..127
  u8 mode;    // SFX_ONE_SHOT, SFX_HOLD or SFX_RELEASE
  u8 tone;    // first of the two tones sounded together
};
static_assert(sizeof(SfxRow) == 6);

inline constexpr int SFX_ROWS = 272;
inline constexpr int SFX_FIRST_VOICE = 20;
extern SfxRow SfxTable[SFX_ROWS];

}  // namespace KS_EDITION_NS
