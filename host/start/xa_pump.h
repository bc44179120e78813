// Streamed XA audio fed from the disc image, one pump a field: the sectors at
// the XA cursor are offered to the XA output, which queues the audio sectors
// that match the filter.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int XA_TARGET_BUFFERS = 4;          // queued sound outside movies
inline constexpr int XA_TARGET_BUFFERS_MOVIE = 12;   // during movies, video sectors lie between
inline constexpr int XA_PUMP_BUDGET = 400;           // sector reads per pass
inline constexpr int XA_MISSES_AFTER_HEARD = 150;    // a stream that went quiet
inline constexpr int XA_MISSES_NEVER_HEARD = 4500;   // a filter that never matches

// The XA output the pump feeds: the sound library's XA stream by default,
// a fake queue in tests.
struct PC_XaOutput {
  // 1 queued, 0 not taken (another file or channel, or the queue is full),
  // -1 taken but nothing can play it: the stream ends there.
  int (*queueSector)(const u8* raw, s32 file, s32 channel);
  int (*queuedBuffers)();
  void (*ensurePlaying)();
  void (*endStream)();
  void (*stop)();
  int (*state)();
};
extern PC_XaOutput gXaOutput;
extern const PC_XaOutput kXaOutputDefault;

// Called by every VSync that waits, before the audio update.
void PC_PumpXa();

// The game's XA words KS_XA_CSV records (the sound driver's; logic/sound
// fills it).
struct XaDriverWords {
  u8 xaId;
  u32 xaDur;
  u32 xaStart;
  s16 curVol;
};
extern XaDriverWords (*gXaDriverWords)();

}  // namespace KS_EDITION_NS
