// Volume fades and XA dimming. Each fade step computes the volume afresh
// from the full-volume reference and the step count, so rounding never
// accumulates; dimming moves 2 steps a frame.
#include "logic/sound/sound_fades.h"

#include "logic/sound/sound_calls.h"
#include "logic/sound/sound_driver.h"
#include "logic/sound/xa_track.h"

namespace KS_EDITION_NS {

namespace {

constexpr s32 kFadeScale = 512;
constexpr s16 kDimStep = 2;

// The fade-out volume of step n; 0 once it has reached 0.
s16 FadedOut(s16 volume, s16 full, s32 speed, s32 n) {
  if (volume <= 0) return 0;
  const s32 v = full - (full * speed * n) / kFadeScale;
  return static_cast<s16>(v > 0 ? v : 0);
}

void ApplyMusic(s16 v) { gSoundCalls->SsSeqSetVol(gSoundDriver.seqAccess, v, v); }
void ApplyMaster(s16 v) { gSoundCalls->SsSetMVol(v, v); }

// One fade-in step of `volume` towards `full`; true when it has ended. The
// end is seen one step late: the level may pass `full` once before it is
// set back to it.
bool FadeIn(s16* volume, s16 full, void (*apply)(s16)) {
  SoundDriver& d = gSoundDriver;
  d.fadeTick = static_cast<u16>(d.fadeTick + 1);
  if (*volume > full) {
    *volume = full;
    apply(*volume);
    d.fadeInSpeed = 0;
    return true;
  }
  *volume = static_cast<s16>((full * d.fadeInSpeed * d.fadeTick) / kFadeScale);
  apply(*volume);
  return false;
}

void ApplyXa(s16 v) { ApplyXaVolume(v); }

}  // namespace

void FadeOutStep() {
  SoundDriver& d = gSoundDriver;
  d.fadeTick = static_cast<u16>(d.fadeTick + 1);
  const s32 n = d.fadeTick;
  const s32 s = d.fadeOutSpeed;
  switch (d.fadeOutMode) {
    case FADE_XA:
      d.curVol = FadedOut(d.curVol, d.xaFullVolume, s, n);
      ApplyXaVolume(d.curVol);
      if (d.curVol == 0) {
        d.fadeOutSpeed = 0;
        QueueSoundAction(SOUND_STEP_STOP_XA);
      }
      break;
    case FADE_MUSIC:
      d.musicVolume = FadedOut(d.musicVolume, d.musicFullVolume, s, n);
      ApplyMusic(d.musicVolume);
      if (d.musicVolume == 0) {
        d.fadeOutSpeed = 0;
        QueueSoundAction(SOUND_STEP_STOP_SEQ);
      }
      break;
    case FADE_MUSIC_AND_XA:
      d.curVol = FadedOut(d.curVol, d.xaFullVolume, s, n);
      ApplyXaVolume(d.curVol);
      d.musicVolume = FadedOut(d.musicVolume, d.musicFullVolume, s, n);
      ApplyMusic(d.musicVolume);
      if (d.curVol == 0 && d.musicVolume == 0) {
        d.fadeOutSpeed = 0;
        QueueSoundAction(SOUND_STEP_STOP_SEQ);
        QueueSoundAction(SOUND_STEP_STOP_XA);
      }
      break;
    case FADE_MASTER:
      d.masterVolume = FadedOut(d.masterVolume, d.masterFullVolume, s, n);
      ApplyMaster(d.masterVolume);
      if (d.masterVolume == 0) {
        AllVoicesOff();
        QueueSoundAction(SOUND_STEP_STOP_SEQ);
        QueueSoundAction(SOUND_STEP_STOP_XA);
        d.fadeOutSpeed = 0;
      }
      break;
    case FADE_MUSIC_VOICES_OFF:
      // The sequence stays open and current: a music fade-in brings it back.
      d.musicVolume = FadedOut(d.musicVolume, d.musicFullVolume, s, n);
      ApplyMusic(d.musicVolume);
      if (d.musicVolume == 0) {
        d.fadeOutSpeed = 0;
        AllVoicesOff();
      }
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
      FadeIn(&d.masterVolume, d.masterFullVolume, ApplyMaster);
      break;
    case FADE_IN_MUSIC:
      FadeIn(&d.musicVolume, d.musicFullVolume, ApplyMusic);
      break;
    case FADE_XA:
      if (d.xaFadeIn != 2) break;  // waits, uncounted, until a track starts silent
      if (FadeIn(&d.curVol, d.xaFullVolume, ApplyXa)) d.xaFadeIn = 0;
      break;
    default:
      break;
  }
}

void XaDimStep() {
  SoundDriver& d = gSoundDriver;
  if (d.xaDimMode == 1) {
    if (d.xaDimLevel <= d.xaDimTarget) return;
    d.xaDimLevel = static_cast<s16>(d.xaDimLevel - kDimStep);
    if (d.xaDimLevel <= d.xaDimTarget) {
      d.xaDimLevel = d.xaDimTarget;
      d.xaDimMode = 2;
    }
    ApplyXaVolume(d.xaDimLevel);
  } else if (d.xaDimMode == 3) {
    if (d.xaDimLevel >= d.xaFullVolume) return;
    d.xaDimLevel = static_cast<s16>(d.xaDimLevel + kDimStep);
    if (d.xaDimLevel >= d.xaFullVolume) {
      d.xaDimLevel = d.xaFullVolume;
      d.xaDimMode = 0;
    }
    ApplyXaVolume(d.xaDimLevel);
  }
}

}  // namespace KS_EDITION_NS
