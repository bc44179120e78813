/*
 * Turns the game's key-on, key-off and all-off calls into starts and stops of the renderer's
 * voices, and keeps the per-voice table gVoiceSlots in step with them. A key-on checks the bank,
 * program, tone and sample indices and drops short loops. It multiplies the master, program, tone
 * and call volumes with the tone's and the program's pan factors, squares each side into a gain,
 * and turns note and fine tune into a fixed-point pitch step. An optional log records each key-on
 * and key-off that passes its checks.
 */
#include "host/sound/voice_slots.h"

#include <cmath>
#include <cstdio>

#include "host/platform/clock.h"
#include "host/platform/log_file.h"
#include "host/platform/switches.h"
#include "host/sound/vab_bank.h"

namespace KS_EDITION_NS {

VoiceSlot gVoiceSlots[SPU_VOICES];

namespace {

constexpr s32 kShortLoop = 128;  // shorter loops are dropped by a key-on

// "ks_sfx_log.txt" when KS_SFX_LOG is present; decided at the first key-on or
// key-off that passes its checks. Not flushed per line.
FILE* SfxLog() {
  static bool decided = false;
  static FILE* log = nullptr;
  if (!decided) {
    decided = true;
    if (ks::EnvValue("KS_SFX_LOG")) log = platform::OpenLogFile("ks_sfx_log.txt");
  }
  return log;
}

}  // namespace

PanFactors PC_PanFactors(u8 pan) {
  // Below 64 the left stays full and the right rises linearly: pan 0 gives {1, 0}, pan 32 gives
  // {1, 32/63 ≈ 0.51}, and pan 63 gives {1, 1}.
  if (pan < 64) return {1.0f, static_cast<float>(pan) / 63.0f};
  // From 64 to 127 the right stays full and the left falls: 64 gives a left of 63/63 = 1, and 127
  // gives a left of 0.
  if (pan < 128) return {static_cast<float>(127 - pan) / 63.0f, 1.0f};
  return {0.0f, 1.0f};
}

u32 PC_PitchStep(s32 note, s32 fine, s32 centre, s32 toneFine) {
  // 0.0078125 is 1/128, so fine values count 128ths of a semitone. Example: note 72, centre 60 and
  // equal fines give s = 12 and a step of 2 × 4096 = 8192.
  const float s = static_cast<float>(note - centre) + static_cast<float>(fine - toneFine) * 0.0078125f;
  const float step = std::exp2f(s / 12.0f) * 4096.0f;
  // Beyond the renderer's range either way; it limits the step to 1..16384.
  if (!(step < 1.0e9f)) return 1000000000u;
  return static_cast<u32>(step);
}

s16 SsUtKeyOn(s16 voice, s16 vab, s16 prog, s16 tone, s16 note, s16 fine, s16 voll, s16 volr) {
  // The u16 cast turns a negative vab into a large value, so one compare rejects both ends. Every
  // rejection returns voice and leaves the slot untouched.
  if (static_cast<u16>(vab) >= VAB_BANKS || voice < 0 || voice >= static_cast<s16>(SPU_VOICES)) return voice;
  const VabBank& bank = gVabBanks[vab];
  if (!bank.inUse || prog < 0 || prog >= bank.numPrograms || static_cast<u16>(tone) >= VAB_TONES) return voice;
  const VabTone& t = bank.tones[prog][tone];
  if (static_cast<u16>(t.vag) >= VAB_VAGS || !bank.pcm[t.vag]) return voice;

  s32 length = bank.len[t.vag];
  s32 loopS = bank.loopS[t.vag];
  s32 loopE = bank.loopE[t.vag];
  // Example: loopS 2000 and loopE 2050 give a 50-sample loop, so length becomes 2000 and playback
  // stops where the loop began.
  if (loopE - loopS < kShortLoop) {
    // A short loop is dropped: the sample ends where the loop would begin.
    if (loopS > 0) length = loopS;
    loopS = 0;
    loopE = 0;
  }

  // Each factor maps 0..127 onto 0..1, so all three at 127 give a level of 1.
  const float level = static_cast<float>(bank.masterVol) / 127.0f * (static_cast<float>(bank.progVol[prog]) / 127.0f) *
                      (static_cast<float>(t.vol) / 127.0f);
  const PanFactors tp = PC_PanFactors(t.pan);
  const PanFactors pp = PC_PanFactors(bank.progPan[prog]);
  const float left = static_cast<float>(voll) / 127.0f * level * tp.left * pp.left;
  const float right = static_cast<float>(volr) / 127.0f * level * tp.right * pp.right;
  // Example: call volume 64, level 1 and centre pan give (64/127)² × 1.012 ≈ 0.257.
  const float gainL = left * left * VOICE_GAIN_SCALE;
  const float gainR = right * right * VOICE_GAIN_SCALE;
  const u32 step = PC_PitchStep(note, fine, t.centre, t.fine);

  PC_SpuVoiceStart(static_cast<u32>(voice), bank.pcm[t.vag], length, loopS, loopE, step, gainL, gainR, t.adsr1,
                   t.adsr2, (t.mode >> 2) & 1);
  PC_SpuVoiceSetInfo(static_cast<u32>(voice), t.vag, prog, note);
  if (FILE* log = SfxLog()) {
    fprintf(log, "t=%6u keyon  v=%d vag=%d loopLen=%d vol=%d\n", platform::TicksMs(), voice, t.vag, loopE - loopS,
            (voll + volr) / 2);
  }
  // The slot is written only after a successful start. ownSeq -1 marks the voice as held by no
  // sequence, and ch and note keep their old values.
  VoiceSlot& slot = gVoiceSlots[voice];
  slot.inUse = 1;
  slot.vab = vab;
  slot.prog = prog;
  slot.ownSeq = -1;
  return voice;
}

s16 SsUtKeyOff(s16 voice) {
  // The u16 cast rejects negative voices too. The slot is cleared even if it was never in use.
  if (static_cast<u16>(voice) >= SPU_VOICES) return voice;
  if (FILE* log = SfxLog()) fprintf(log, "t=%6u keyoff v=%d\n", platform::TicksMs(), voice);
  PC_SpuVoiceKeyOff(static_cast<u32>(voice));
  gVoiceSlots[voice].inUse = 0;
  return voice;
}

void PC_AllVoicesOff() {
  PC_SpuVoicesReset();  // at once, without release
  for (VoiceSlot& slot : gVoiceSlots) slot.inUse = 0;
}

}  // namespace KS_EDITION_NS
