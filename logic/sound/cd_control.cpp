// A CD command that first checks the drive: the sound driver's steps retry
// a busy drive on the next frame and give up on an error.
#include "logic/sound/sound_calls.h"
#include "logic/sound/sound_driver.h"

namespace KS_EDITION_NS {

s32 CdControlChecked(u8 command, u8* parameter, u8* result) {
  u8 status[8] = {};
  const s32 s = gSoundCalls->CdSync(1, status);
  if (s & 0x14) {  // data end or disk error: clear the drive
    gSoundCalls->CdControl(0x01, nullptr, nullptr);
    return 2;
  }
  if (s == 2) return gSoundCalls->CdControl(command, parameter, result) != 0 ? 0 : 1;
  return 1;
}

}  // namespace KS_EDITION_NS
