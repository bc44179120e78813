#include "host/start/console_stubs.h"

#include <cstring>

#include "host/sound/voice_slots.h"

namespace KS_EDITION_NS {

// The XA volume is set through the sound library instead.
s32 CdMix(CdlATV*) { return 1; }

// Movie frames are decoded in software from the sectors the movie feeder
// gathers; the hardware decoder calls have nothing to do.
void DecDCTReset(s32) {}
s32 DecDCTvlc(u32*, u32*) { return 0; }
void DecDCTin(u32*, s32) {}

void DecDCTout(u32* buffer, s32 words) {
  if (buffer && words > 0) memset(buffer, 0, static_cast<std::size_t>(words) * 4);
}

s32 DecDCToutCallback(void (*)()) { return 0; }

void StSetRing(u32*, u32) {}
void StUnSetRing() {}
u32 StFreeRing(u32*) { return 0; }
void StCdInterrupt() {}

void SpuSetKey(s32 on, u32 voices) {
  if (on == 0 && voices == 0xFFFFFF) PC_AllVoicesOff();
}

s32 SpuClearReverbWorkArea(s32) { return 0; }

s32 ConsoleStubA(s32) { return 0; }
s32 ConsoleStubB(s32) { return 0; }
s32 ConsoleStubC(s32) { return 0; }
s32 ConsoleStubD(s32) { return 0; }
s32 ConsoleStubE(s32, s32) { return 0; }

}  // namespace KS_EDITION_NS
