#include "host/sound/voice_slots.h"

namespace KS_EDITION_NS {

VoiceSlot gVoiceSlots[SPU_VOICES];

void PC_AllVoicesOff() {
  PC_SpuVoicesReset();  // at once, without release
  for (VoiceSlot& slot : gVoiceSlots) slot.inUse = 0;
}

}  // namespace KS_EDITION_NS
