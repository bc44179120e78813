// Default until the ramps are built: a fade-out jumps to silence and its end
// actions, a fade-in to its full volume, a dimming to its target.
#include "logic/sound/sound_fades.h"

#include "logic/sound/sound_calls.h"
#include "logic/sound/sound_driver.h"
#include "logic/sound/xa_track.h"

namespace KS_EDITION_NS {

namespace {

void SilenceXa() {
  gSoundDriver.curVol = 0;
  ApplyXaVolume(0);
}

void SilenceMusic() {
  gSoundDriver.musicVolume = 0;
  gSoundCalls->SsSeqSetVol(gSoundDriver.seqAccess, 0, 0);
}

void AllVoicesOff() {
  gSoundCalls->SpuSetKey(0, 0xFFFFFF);
  gSoundDriver.sfxHeld = 0;
}

}  // namespace

void FadeOutStep() {
  SoundDriver& d = gSoundDriver;
  d.fadeTick = static_cast<u16>(d.fadeTick + 1);
  switch (d.fadeOutMode) {
    case FADE_XA:
      SilenceXa();
      d.fadeOutSpeed = 0;
      QueueSoundAction(SOUND_STEP_STOP_XA);
      break;
    case FADE_MUSIC:
      SilenceMusic();
      d.fadeOutSpeed = 0;
      QueueSoundAction(SOUND_STEP_STOP_SEQ);
      break;
    case FADE_MUSIC_AND_XA:
      SilenceXa();
      SilenceMusic();
      d.fadeOutSpeed = 0;
      QueueSoundAction(SOUND_STEP_STOP_SEQ);
      QueueSoundAction(SOUND_STEP_STOP_XA);
      break;
    case FADE_MASTER:
      d.masterVolume = 0;
      gSoundCalls->SsSetMVol(0, 0);
      AllVoicesOff();
      QueueSoundAction(SOUND_STEP_STOP_SEQ);
      QueueSoundAction(SOUND_STEP_STOP_XA);
      d.fadeOutSpeed = 0;
      break;
    case FADE_MUSIC_VOICES_OFF:
      SilenceMusic();
      d.fadeOutSpeed = 0;
      AllVoicesOff();
      break;
    default:
      break;
  }
}

void FadeInStep() {
  SoundDriver& d = gSoundDriver;
  d.fadeInDivider = 0;
  switch (d.fadeInMode) {
    case FADE_MASTER:
      d.masterVolume = d.masterFullVolume;
      gSoundCalls->SsSetMVol(d.masterVolume, d.masterVolume);
      d.fadeInSpeed = 0;
      break;
    case FADE_IN_MUSIC:
      d.musicVolume = d.musicFullVolume;
      gSoundCalls->SsSeqSetVol(d.seqAccess, d.musicVolume, d.musicVolume);
      d.fadeInSpeed = 0;
      break;
    case FADE_XA:
      if (d.xaFadeIn != 2) break;  // waits for the next track
      d.curVol = d.xaFullVolume;
      ApplyXaVolume(d.curVol);
      d.fadeInSpeed = 0;
      d.xaFadeIn = 0;
      break;
    default:
      break;
  }
}

void XaDimStep() {
  SoundDriver& d = gSoundDriver;
  if (d.xaDimMode == 1) {
    d.xaDimLevel = d.xaDimTarget;
    d.xaDimMode = 2;
    ApplyXaVolume(d.xaDimLevel);
  } else if (d.xaDimMode == 3) {
    d.xaDimLevel = d.xaFullVolume;
    d.xaDimMode = 0;
    ApplyXaVolume(d.xaDimLevel);
  }
}

}  // namespace KS_EDITION_NS
