// Default until streamed audio is built: requests are queued as the driver
// expects, but every drive step finishes at once and no track ever plays.
#include "logic/sound/xa_track.h"

#include "logic/sound/sound_calls.h"
#include "logic/sound/sound_driver.h"

namespace KS_EDITION_NS {

void SetXaBaseSector(s32 sector) { gSoundDriver.xaBaseSector = static_cast<u32>(sector); }

void PlayXaTrack(u8 track) {
  SoundDriver& d = gSoundDriver;
  d.xaRequest = track;
  d.xaDimMode = 0;
  if (d.xaPrepared == track) {
    QueueSoundAction(SOUND_STEP_FULL_MASTER);
    QueueSoundAction(SOUND_STEP_START_XA);
  } else {
    if (d.xaId != 0) QueueSoundAction(SOUND_STEP_STOP_XA);
    QueueSoundAction(SOUND_STEP_FULL_MASTER);
    QueueSoundAction(SOUND_STEP_SEEK_PLAY_XA);
  }
  d.xaPrepared = 0;
}

void PrepareXaTrack() { PopSoundAction(); }
void SeekAndPlayXaTrack() { PopSoundAction(); }
void StartXaTrack() { PopSoundAction(); }

void StopXaTrack() {
  gSoundDriver.xaId = 0;
  gSoundDriver.xaStopping = 0;
  gSoundDriver.xaFadeIn = 0;
  PopSoundAction();
}

void CheckXaTrackEnd() {}

void ApplyXaVolume(s32 step) {
  const s32 s = step < 0 ? 0 : step > 127 ? 127 : step;
  const s32 level = s < 32 ? 2 * s : s < 64 ? s + 32 : 96 + (s - 64) / 2;
  gSoundCalls->SsSetSerialVol(0, static_cast<s16>(level), static_cast<s16>(level));
}

}  // namespace KS_EDITION_NS
