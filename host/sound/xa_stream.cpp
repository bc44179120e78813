#include "host/sound/xa_stream.h"

namespace KS_EDITION_NS {

XaStream gXaStream;

void PC_XaSetGain(s32 left, s32 right) {
  const s32 sum = left + right;
  gXaStream.gain = sum < -1 ? 0.0f : sum > 255 ? 1.0f : static_cast<float>(sum / 2) / 127.0f;
}

// Nothing is ever queued yet.
void PC_XaStop() {}

}  // namespace KS_EDITION_NS
