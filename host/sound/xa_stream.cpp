#include "host/sound/xa_stream.h"

namespace KS_EDITION_NS {

XaStream gXaStream;

void PC_XaSetGain(s32 left, s32 right) {
  const s32 sum = left + right;
  gXaStream.gain = sum < -1 ? 0.0f : sum > 255 ? 1.0f : static_cast<float>(sum / 2) / 127.0f;
}

// Nothing is ever queued yet: as without a sound device.
void PC_XaStop() {}
int PC_XaQueueSector(const u8*, s32, s32) { return 0; }
int PC_XaQueuedBuffers() { return 0; }
void PC_XaEnsurePlaying() {}
void PC_XaEndStream() {}
int PC_XaState() { return 0; }

}  // namespace KS_EDITION_NS
