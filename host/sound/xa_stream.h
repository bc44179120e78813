// The streamed XA audio output, on an OpenAL source of its own.
// Default until the XA stream is built: the gain that the sound library
// forwards, kept for when the source is created, and PC_XaStop.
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

}  // namespace KS_EDITION_NS
