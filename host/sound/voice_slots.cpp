#include "host/sound/voice_slots.h"

namespace KS_EDITION_NS {

// Default until the sound library lands: no voice ever sounds.
void PC_AllVoicesOff() {}

}  // namespace KS_EDITION_NS
