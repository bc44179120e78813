// The command words and the system commands of group 0.
#include "logic/sound/sound_driver.h"

#include "host/sound/ss_audio.h"
#include "host/start/xa_pump.h"
#include "logic/core/service_trace.h"
#include "logic/sound/sound_calls.h"
#include "logic/sound/xa_track.h"

namespace KS_EDITION_NS {

// As a global it starts zeroed, so soundOn is 0 and every command is ignored until start-up sets
// it.
SoundDriver gSoundDriver;
// The words of the driver the console library's logs record.
XaDriverWords (*gXaDriverWords)() = [] {
  const SoundDriver& s = gSoundDriver;
  return XaDriverWords{s.xaId, s.xaDur, s.xaStart, s.curVol};
};
SeqDriverWords (*gSeqDriverWords)() = [] { return SeqDriverWords{gSoundDriver.seqSetIdx, gSoundDriver.seqCurrentID}; };

namespace {

// Twenty-four set bits, one per voice 0..23, which includes the effect voices 20..23.
constexpr u32 kAllVoices = 0xFFFFFF;

// fadeTick restarts at 0, so FadeOutStep counts steps from 1 and recomputes full -
// full*speed*n/512. At full 127 and speed 8, step 1 gives 126 and step 64 gives 0.
void StartFadeOut(u8 mode, s16 speed) {
  SoundDriver& d = gSoundDriver;
  d.fadeTick = 0;
  d.fadeOutSpeed = speed;
  d.fadeOutMode = mode;
}

// Ends dimming and puts the level back to full without applying it, so a later dim starts from
// full.
void CancelXaDim() {
  gSoundDriver.xaDimMode = 0;
  gSoundDriver.xaDimLevel = gSoundDriver.xaFullVolume;
}

void SetCdMix(u8 ll, u8 lr, u8 rr, u8 rl) {
  CdlATV mix{ll, lr, rr, rl};
  gSoundCalls->CdMix(&mix);
}

// Speeds of the five fade commands of each group, fastest first.
constexpr s16 kMasterSpeeds[5] = {32, 8, 4, 2, 1};
// At full 127, speed 128 reaches 0 in 4 steps and speed 32 in 16.
constexpr s16 kFadeSpeeds[5] = {128, 8, 4, 2, 1};
constexpr s16 kFadeInSpeeds[5] = {32, 8, 4, 2, 1};

}  // namespace

// Clearing sfxHeld lets the next one-shot effect alternate voice pairs again.
void AllVoicesOff() {
  gSoundCalls->SpuSetKey(0, kAllVoices);
  gSoundDriver.sfxHeld = 0;
}

void SetStereoOutput() {
  SoundDriver& d = gSoundDriver;
  // Already stereo: the library calls are not issued a second time.
  if (d.stereo == 1) return;
  gSoundCalls->SsSetStereo();
  SetCdMix(127, 0, 127, 0);
  d.effectVolume = 127;
  d.stereo = 1;
}

// Example: word 0x0205 has group 2 and low byte 5. It stores seqRequest 5, queues a stop if a
// sequence is current, then queues full master and start.
void IssueSoundCommand(u16 word) {
  TraceService("IssueSoundCommand", {word});
  SoundDriver& d = gSoundDriver;
  if (!d.soundOn || word >= SOUND_WORD_LIMIT) return;
  const u8 group = static_cast<u8>(word >> 8);
  const u8 low = static_cast<u8>(word);
  switch (group) {
    case SOUND_GROUP_PARAMLESS:
      RunSystemSoundCommand(static_cast<s16>(word));
      break;
    case SOUND_GROUP_PLAY_SEQ:
      // The start step reads the id when it runs: of several requests before
      // it, the last one wins.
      d.seqRequest = low;
      // The stop is queued ahead of the start, so the old sequence is stopped before the new one
      // opens.
      if (d.seqCurrentID != 0) QueueSoundAction(SOUND_STEP_STOP_SEQ);
      QueueSoundAction(SOUND_STEP_FULL_MASTER);
      QueueSoundAction(SOUND_STEP_START_SEQ);
      break;
    case SOUND_GROUP_PLAY_XA:
      PlayXaTrack(low);
      break;
    case 0x05:
    case 0x06:
    case 0x07:
      PlaySoundEffect(static_cast<s16>(word));
      break;
    case SOUND_GROUP_PREPARE_XA:
      // xaPrepared changes only for tracks that exist.
      if (!XaTrackExists(low)) break;  // no row to seek
      d.xaPrepared = low;
      d.xaPrepareRequest = low;
      QueueSoundAction(SOUND_STEP_PREPARE_XA);
      break;
    default:
      break;
  }
}

void RunSystemSoundCommand(s16 code) {
  SoundDriver& d = gSoundDriver;
  // Codes come in groups of eight. code>>3 picks the fade target and code&7 the speed. For
  // example, 42 = 5*8+2 fades music and XA at speed 4, while 37 (low bits 5) falls through.
  if (code >= 32 && code <= 60 && (code & 7) <= 4) {
    const int i = code & 7;
    switch (code >> 3) {
      case 4: StartFadeOut(FADE_MASTER, kMasterSpeeds[i]); return;
      case 5: StartFadeOut(FADE_MUSIC_AND_XA, kFadeSpeeds[i]); return;
      case 6: StartFadeOut(FADE_XA, kFadeSpeeds[i]); return;
      case 7: StartFadeOut(FADE_MUSIC, kFadeSpeeds[i]); return;
      default: break;
    }
  }
  if (code >= 64 && code <= 68) {
    // Only with no track playing. curVol and xaFullVolume go to 0 and xaFadeIn is armed, and
    // FadeInStep waits until it reads 2.
    if (d.xaId != 0) return;
    d.fadeTick = 0;
    d.fadeInSpeed = kFadeInSpeeds[code - 64];
    d.fadeInMode = FADE_XA;
    d.xaFadeIn = 1;
    d.curVol = 0;
    d.xaFullVolume = 0;
    return;
  }
  if (code >= 192 && code <= 207) {
    // Code 192 gives 8 and 206 gives 120; 207 is capped at 127, because 8*16 would give 128.
    const s16 depth = code == 207 ? 127 : static_cast<s16>(8 * (code - 191));
    gSoundCalls->SsUtSetReverbDepth(depth, depth);
    return;
  }
  switch (code) {
    case 1:  // mono
      if (d.stereo == 0) return;
      gSoundCalls->SsSetMono();
      SetCdMix(79, 79, 79, 79);
      d.effectVolume = 108;
      d.stereo = 0;
      return;
    case 2:
      SetStereoOutput();
      return;
    case 3:
      QueueSoundAction(SOUND_STEP_STOP_SEQ);
      return;
    case 4:
      AllVoicesOff();
      return;
    case 5:
      CancelXaDim();
      QueueSoundAction(SOUND_STEP_STOP_XA);
      return;
    case 6:
    // Both stops run and WaitSoundIdle lets them finish before every voice is keyed off. Zeroing
    // fadeOutSpeed cancels any fade-out still running.
    case 7:
      CancelXaDim();
      QueueSoundAction(SOUND_STEP_STOP_XA);
      QueueSoundAction(SOUND_STEP_STOP_SEQ);
      WaitSoundIdle();
      AllVoicesOff();
      d.fadeOutSpeed = 0;
      return;
    case 8:
      WaitSoundIdle();
      return;
    case 72:  // master fade-in, only from silence
      if (d.xaId != 0 || d.seqCurrentID != 0) return;
      d.fadeTick = 0;
      // fadeTick restarted, so the master level climbs from 0 towards 127, reaching it at tick 16
      // with speed 4.
      d.fadeInSpeed = 4;
      d.fadeInMode = FADE_MASTER;
      d.masterVolume = 0;
      gSoundCalls->SsSetMVol(0, 0);
      d.masterFullVolume = 127;
      return;
    case 80:  // duck: musicVolume is kept for the unduck
      AllVoicesOff();
      gSoundCalls->SsSeqSetVol(d.seqAccess, 64, 64);
      return;
    case 81:
      gSoundCalls->SsSeqSetVol(d.seqAccess, d.musicVolume, d.musicVolume);
      return;
    case 82:
      StartFadeOut(FADE_MUSIC_VOICES_OFF, 8);
      return;
    case 83:
      // Without a current sequence there is nothing to bring back. FadeIn recomputes the level
      // from the tick, so it restarts near 0.
      if (d.seqCurrentID == 0) return;
      d.fadeTick = 0;
      d.fadeInSpeed = 8;
      d.fadeInMode = FADE_IN_MUSIC;
      return;
    case 84:  // dim streamed audio to a third
      d.xaDimMode = 1;
      d.xaDimLevel = d.xaFullVolume;
      // Example: xaFullVolume 120 gives target 40. XaDimStep lowers the level 2 a frame, so the
      // dim takes 40 frames.
      d.xaDimTarget = static_cast<s16>(d.xaFullVolume / 3);
      return;
    case 85:
      // XaDimStep raises the level 2 a frame back to xaFullVolume, then clears the mode.
      d.xaDimMode = 3;
      return;
    case 176:
      gSoundCalls->SsSetSerialAttr(0, 1, 1);
      return;
    case 177:
      gSoundCalls->SsSetSerialAttr(0, 1, 0);
      return;
    default:
      return;
  }
}

}  // namespace KS_EDITION_NS
