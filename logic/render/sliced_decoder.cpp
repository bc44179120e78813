/*
 * Unpacks a compressed unit sprite sheet a few items per frame, using flag bytes and a 1024-byte
 * history ring. StartSheetDecode only arms gDecoderObject. On its next run Begin reads the block's
 * little-endian size word, bounds the source and clears the ring. Each run then decodes until the
 * sheet is full, the source runs out or root counter 1 passes the deadline. Finish blanks any
 * bytes still missing, uploads the sheet and clears the object's kind.
 */
#include "logic/render/sliced_decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/gpu/libgpu.h"
#include "host/start/kernel.h"
#include "logic/core/disc_loader.h"

namespace KS_EDITION_NS {

// History that back references copy from. New bytes go in at ringPos.
u8 gDecoderRing[1024];

namespace {

// In the enemy phase, a run that begins after counter 470 decodes nothing that frame.
constexpr s32 kEnemyLateTicks = 470;  // enemy phase: a frame this late decodes nothing
constexpr s32 kEnemyShortfall = 30;
constexpr s32 kSlice = 256;
constexpr int kRingMask = 1023;

// A copy of up to 66 bytes can begin with one byte of the sheet left, writing 65 bytes past it.
static_assert(WORK_BUFFER_SIZE >= SHEET_BYTES + SHEET_OVERRUN);

// The size word is clipped to the bytes that follow it. A null block, or one under 4 bytes, gives
// an empty source, so the first item ends the decode.
void Begin(DecoderObject* d) {
  d->remaining = SHEET_BYTES;
  d->control = 0;
  d->ringPos = SHEET_RING_START;
  d->output = d->destination;
  u32 n = 0;
  if (d->block && d->blockBytes >= 4)
    n = static_cast<u32>(d->block[0] | d->block[1] << 8 | d->block[2] << 16) | static_cast<u32>(d->block[3]) << 24;
  const u32 head = std::min<u32>(d->blockBytes, 4);
  d->source = d->block ? d->block + head : nullptr;
  d->sourceEnd = d->source ? d->source + std::min(n, d->blockBytes - head) : nullptr;
  // Clears the ring below its start position, which back references may read before anything has
  // been written there.
  std::memset(gDecoderRing, 0, SHEET_RING_START);
  gDecoderBusy = 1;
}

// Reached both on a complete sheet and on an exhausted source.
void Finish(DecoderObject* d) {
  if (d->remaining > 0) {
    // The block ended early: the rest of the sheet is blank.
    fprintf(stderr, "[decoder] sheet block ends %d bytes short of the sheet: the rest is blank\n", d->remaining);
    std::memset(d->output, 0, static_cast<std::size_t>(d->remaining));
  }
  RECT r = {d->sheetX, d->sheetY, SHEET_WORDS, SHEET_ROWS};
  LoadImage(&r, reinterpret_cast<u32*>(d->destination));
  gDecoderBusy = 0;
  d->kind = 0;
}

// One item; false when the block has no bytes left for it.
bool DecodeItem(DecoderObject* d) {
  // Loading stores the flag byte with 0xFF00, so bit 8 stays set through eight shifts: one flag
  // bit per item, eight items per byte.
  d->control >>= 1;
  if (!(d->control & 0x100)) {
    if (d->source >= d->sourceEnd) return false;
    d->control = static_cast<u16>(*d->source++ | 0xFF00);
  }
  if (d->control & 1) {
    if (d->source >= d->sourceEnd) return false;
    const u8 b = *d->source++;
    *d->output++ = b;
    if (d->remaining > 1) gDecoderRing[d->ringPos & kRingMask] = b;
    d->ringPos = static_cast<u16>(d->ringPos + 1);
    d->remaining -= 1;
    return true;
  }
  if (d->sourceEnd - d->source < 2) return false;
  const u8 b1 = d->source[0], b2 = d->source[1];
  d->source += 2;
  // Offset is 10 bits: b1 plus the top two bits of b2. Length is the low six bits plus 3 (3..66).
  // Example: b1 0x10, b2 0x45 gives offset 272, length 8.
  const int offset = b1 | (b2 & 0xC0) << 2;
  const int length = (b2 & 0x3F) + 3;
  // Copies byte by byte, so a copy that overlaps its own output repeats the bytes it has just
  // written.
  for (int k = 0; k < length; ++k) {
    const u8 b = gDecoderRing[(offset + k) & kRingMask];
    *d->output++ = b;
    gDecoderRing[(d->ringPos + k) & kRingMask] = b;
  }
  d->ringPos = static_cast<u16>(d->ringPos + length);
  d->remaining -= length;
  return true;
}

}  // namespace

// Examples: t 300 gives 512, or 482 in the enemy phase; t 100 gives 256 + 256 = 512; t 0 gives
// 256.
s32 DecoderDeadline(s32 t, bool enemy) {
  s32 deadline = (t + kSlice - 1) / kSlice * kSlice;
  if (enemy) deadline -= kEnemyShortfall;
  if (t < kSlice) deadline += kSlice;
  return deadline;
}

void StartSheetDecode(const u8* block, std::size_t blockBytes) {
  DecoderObject* d = ObjectView<DecoderObject>(&gDecoderObject);
  d->block = block;
  d->blockBytes = static_cast<u32>(std::min<std::size_t>(blockBytes, 0xFFFFFFFFu));
  d->destination = gWorkBuffer;
  d->sheetX = SHEET_X;
  d->sheetY = 0;
  d->kind = KIND_DECODER;
  // Step 0 makes the next run call Begin, restarting any decode in progress.
  d->step = 0;
}

void RunSlicedPictureDecoder(GameObject* o) {
  DecoderObject* d = ObjectView<DecoderObject>(o);
  if (d->step == 0) {
    if (!d->destination) {
      d->kind = 0;  // started without a sheet to decode into: nothing to do
      return;
    }
    Begin(d);
    d->step = 1;
  }
  if (enemyPhase && GetRCnt(1) > kEnemyLateTicks) return;
  const s32 deadline = DecoderDeadline(GetRCnt(1), enemyPhase != 0);
  for (;;) {
    if (!DecodeItem(d)) {
      Finish(d);
      return;
    }
    // A final copy can overshoot, leaving remaining negative. It is set to 0 before the upload.
    if (d->remaining <= 0) {
      d->remaining = 0;
      Finish(d);
      return;
    }
    // Checked after each item, so a slice ends at most one item past its deadline.
    if (GetRCnt(1) > deadline) return;
  }
}

}  // namespace KS_EDITION_NS
