// The sliced picture decoder (kind 50, run as gDecoderObject after every
// other object): unpacks one unit sprite sheet from its compressed block a
// slice at a time, within a time budget on root counter 1, and uploads it.
// gDecoderBusy is 1 from the start until the upload.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "logic/stage/turn_words.h"
#include "logic/core/game_object.h"
#include "base/types.h"
#include "logic/render/picture.h"

namespace KS_EDITION_NS {

inline constexpr s32 SHEET_BYTES = 45056;  // 256 four-bit pixels x 352 rows
inline constexpr s32 SHEET_OVERRUN = 65;   // the last copy may run this far past
inline constexpr s16 SHEET_X = 704;
inline constexpr s16 SHEET_WORDS = 64;
inline constexpr s16 SHEET_ROWS = 352;
inline constexpr int SHEET_RING_START = 958;

struct DecoderObject {
  KS_OBJECT_HEAD;
  s32 remaining;       // output bytes still to produce
  u16 control;         // flag bits, bit 8 set while bits are left
  u16 ringPos;
  const u8* source;    // next compressed byte
  u8* output;          // next output byte
  const u8* block;     // {u32 size, data}
  u8* destination;     // SHEET_BYTES + SHEET_OVERRUN bytes
  const u8* sourceEnd; // end of the block's data
  u32 blockBytes;      // bytes of the block that may be read, size word included
  s16 sheetX;
  s16 sheetY;
};
static_assert(IsObjectView<DecoderObject>());

extern u8 gDecoderRing[1024];

// The time by which a frame's slice stops: t rounded up to 256, 30 less in
// the enemy phase, 256 more when t is below 256.
s32 DecoderDeadline(s32 t, bool enemy);

// Arms gDecoderObject for a block at most `blockBytes` long: output to
// gWorkBuffer, upload at (704, 0). A running decode restarts.
void StartSheetDecode(const u8* block, std::size_t blockBytes);
// Kind 50.
void RunSlicedPictureDecoder(GameObject* o);

}  // namespace KS_EDITION_NS
