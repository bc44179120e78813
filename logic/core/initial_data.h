// Edition globals that start from the edition's initial-data file rather than
// from zeros or from tables written in the code.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr std::size_t kUiTexturesSize = 83712;
inline constexpr std::size_t kLoadBufferSize = 524288;
inline constexpr std::size_t kLoadBufferUiCopyAt = 410752;
inline constexpr std::size_t kLoadBufferStartupAt = 494464;
inline constexpr std::size_t kLoadBufferStartupSize = kLoadBufferSize - kLoadBufferStartupAt;
inline constexpr std::size_t kStageLineupRows = 105;
inline constexpr std::size_t kStageLineupCols = 20;

// Pixel data of the four interface rectangles (64x256 at 512,256; 64x128 at
// 576,384; 60x144 at 896,352 and at 960,352), row by row.
extern u8 gUiTextures[kUiTexturesSize];  // 16-byte aligned
// The game's main load buffer: zero, then a copy of gUiTextures, then the
// start-up data.
extern u8 gLoadBuffer[kLoadBufferSize];
// Stage line-up tables, read together row by row.
extern s16 gStageLineupTypes[kStageLineupRows][kStageLineupCols];
extern s16 gStageLineupParams[kStageLineupRows][kStageLineupCols];

}  // namespace KS_EDITION_NS
