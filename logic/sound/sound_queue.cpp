// The action queue and the per-frame service. Music and streamed-audio work
// takes CD commands and waits over several frames, so it runs here one step
// per frame instead of when its command word arrives.
#include <cstdio>
#include <initializer_list>

#include "logic/sound/sound_calls.h"
#include "logic/sound/sound_driver.h"
#include "logic/sound/sound_fades.h"
#include "logic/sound/xa_track.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kLastPlace = SOUND_QUEUE_BYTES - 2;  // place 63 stays 0

// Moves places at+1..62 one place forward; place 62 becomes 0.
void RemoveAt(int at) {
  u8* q = gSoundDriver.actionQueue;
  for (int i = at; i < kLastPlace; ++i) q[i] = q[i + 1];
  q[kLastPlace] = 0;
}

void StopSequence() {
  SoundDriver& d = gSoundDriver;
  if (d.seqCurrentID != 0) {
    gSoundCalls->SsSeqStop(d.seqAccess);
    gSoundCalls->SsSeqClose(d.seqAccess);
    d.seqCurrentID = 0;
  }
  PopSoundAction();
}

void FullMaster() {
  SoundDriver& d = gSoundDriver;
  d.masterVolume = 127;
  d.masterFullVolume = 127;
  gSoundCalls->SsSetMVol(127, 127);
  PopSoundAction();
}

// Everything SoundTick does after the head step.
void RunFrameServices() {
  SoundDriver& d = gSoundDriver;
  if (d.fadeInSpeed != 0 && ++d.fadeInDivider == 4) FadeInStep();
  if (d.fadeOutSpeed != 0) FadeOutStep();
  if (d.xaDimMode != 0) XaDimStep();
  CheckXaTrackEnd();
}

bool FadeOutStops(std::initializer_list<u8> modes) {
  if (gSoundDriver.fadeOutSpeed == 0) return false;
  for (u8 m : modes) {
    if (gSoundDriver.fadeOutMode == m) return true;
  }
  return false;
}

// What keeps the driver from ever becoming idle without a new command: a
// sequence nobody stops, or a repeating track nobody stops. Null when
// something pending will end both.
const char* IdleBlocker() {
  const SoundDriver& d = gSoundDriver;
  if (d.seqCurrentID != 0 && !SoundActionQueued(SOUND_STEP_STOP_SEQ) &&
      !FadeOutStops({FADE_MUSIC, FADE_MUSIC_AND_XA, FADE_MASTER})) {
    return "a sequence stays current and no stop is pending";
  }
  if (d.xaId != 0 && d.xaRepeat != 0 && !SoundActionQueued(SOUND_STEP_STOP_XA) &&
      !FadeOutStops({FADE_XA, FADE_MUSIC_AND_XA, FADE_MASTER})) {
    return "a repeating XA track plays and no stop is pending";
  }
  return nullptr;
}

bool Idle() { return gSoundDriver.seqCurrentID == 0 && gSoundDriver.xaId == 0; }

}  // namespace

void QueueSoundAction(u8 code) {
  u8* q = gSoundDriver.actionQueue;
  // An earlier copy behind the head goes; the running head stays.
  for (int i = 1; i < kLastPlace && q[i] != 0;) {
    if (q[i] == code) {
      RemoveAt(i);
    } else {
      ++i;
    }
  }
  for (int i = 0; i <= kLastPlace; ++i) {
    if (q[i] == 0) {
      q[i] = code;
      return;
    }
  }
}

bool SoundActionQueued(u8 code, int places) {
  for (int i = 0; i < places && i <= kLastPlace && gSoundDriver.actionQueue[i] != 0; ++i) {
    if (gSoundDriver.actionQueue[i] == code) return true;
  }
  return false;
}

void PopSoundAction() {
  if (gSoundDriver.actionQueue[0] != 0) RemoveAt(0);
}

void RunSoundActionStep() {
  switch (gSoundDriver.actionQueue[0]) {
    case SOUND_STEP_START_SEQ: StartMusicSequence(); break;
    case SOUND_STEP_SEEK_PLAY_XA: SeekAndPlayXaTrack(); break;
    case SOUND_STEP_PREPARE_XA: PrepareXaTrack(); break;
    case SOUND_STEP_STOP_SEQ: StopSequence(); break;
    case SOUND_STEP_STOP_XA: StopXaTrack(); break;
    case SOUND_STEP_START_XA: StartXaTrack(); break;
    case SOUND_STEP_FULL_MASTER: FullMaster(); break;
    default: break;
  }
}

void SoundTick() {
  if (!gSoundDriver.soundOn) return;
  RunSoundActionStep();
  RunFrameServices();
}

void WaitSoundIdle() {
  if (Idle()) return;
  for (int field = 0; field < SOUND_WAIT_MAX_FIELDS; ++field) {
    // Without a limit this would spin for ever on music nobody stops.
    if (const char* why = IdleBlocker()) {
      fprintf(stderr, "WaitSoundIdle: not waiting -- %s\n", why);
      return;
    }
    gSoundCalls->VSync(0);
    if (gSoundDriver.soundOn) {
      RunSoundActionStep();
      RunFrameServices();
    }
    if (Idle()) return;
  }
  fprintf(stderr, "WaitSoundIdle: still not idle after %d fields -- going on\n", SOUND_WAIT_MAX_FIELDS);
}

}  // namespace KS_EDITION_NS
