// The streamed XA audio output, on an OpenAL source of its own.
// Default until the XA stream is built: the gain that the sound library
// forwards, kept for when the source is created; no sector is ever queued.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

struct XaStream {
  float gain = 0.8f;  // AL gain of the source
};

extern XaStream gXaStream;

void PC_XaSetGain(s32 left, s32 right);

// Stops the XA output, takes back every queued buffer and clears the
// decoder's history and the data flag.
void PC_XaStop();

// Decodes and queues one raw audio sector of `file` and `channel` (negative:
// any) as one sound buffer; 1 when queued, 0 when refused or no buffer is free.
int PC_XaQueueSector(const u8* raw, s32 file, s32 channel);
// Buffers queued and not yet played.
int PC_XaQueuedBuffers();
// Starts the source when data came and it stopped playing.
void PC_XaEnsurePlaying();
// No more data for this stream: what is queued plays out.
void PC_XaEndStream();
// 1 playing, 2 paused, 0 otherwise.
int PC_XaState();

}  // namespace KS_EDITION_NS
