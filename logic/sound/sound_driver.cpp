#include "logic/sound/sound_driver.h"

#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

SoundDriver gSoundDriver;

void SoundTick() {}
void StartSoundEngine() {}
void SetXaBaseSector(s32) {}
void IssueSoundCommand(u16 command) { TraceService("IssueSoundCommand", {command}); }
u16 CurrentMusicCommand() { return 0; }
void SetMusicData(u8*) {}
void SetMusicSet(s32) {}

}  // namespace KS_EDITION_NS
