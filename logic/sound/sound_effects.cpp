// Sound effects: two voices per effect, on pairs 20/21 and 22/23 taken in
// turn so that a new effect does not cut off the one before; a held effect
// keeps its pair until its release row.
#include "logic/sound/sound_effects.h"

#include "logic/sound/sound_calls.h"
#include "logic/sound/sound_driver.h"

namespace KS_EDITION_NS {

SfxRow SfxTable[SFX_ROWS];

namespace {

void KeyOnPair(u16 pair, const SfxRow& r, s16 volume) {
  const s16 voice = static_cast<s16>(SFX_FIRST_VOICE + 2 * pair);
  gSoundCalls->SsUtKeyOn(voice, r.vab, r.program, r.tone, r.note, 0, volume, volume);
  gSoundCalls->SsUtKeyOn(static_cast<s16>(voice + 1), r.vab, r.program, static_cast<s16>(r.tone + 1), r.note, 0,
                         volume, volume);
}

}  // namespace

void PlaySoundEffect(s16 word) {
  SoundDriver& d = gSoundDriver;
  const s32 row = word - 0x500;
  // Words 0x0610..0x07FF name rows past the table.
  if (row < 0 || row >= SFX_ROWS) return;
  QueueSoundAction(SOUND_STEP_FULL_MASTER);
  const SfxRow& r = SfxTable[row];
  const s16 volume = static_cast<s16>((d.effectVolume * r.volume) >> 7);
  switch (r.mode) {
    case SFX_HOLD:
      d.sfxHeld = 1;
      KeyOnPair(d.sfxPair, r, volume);
      break;
    case SFX_RELEASE:
      d.sfxHeld = 0;
      gSoundCalls->SsUtKeyOff(static_cast<s16>(SFX_FIRST_VOICE + 2 * d.sfxPair));
      gSoundCalls->SsUtKeyOff(static_cast<s16>(SFX_FIRST_VOICE + 1 + 2 * d.sfxPair));
      break;
    default:
      if (d.sfxHeld == 1) {
        KeyOnPair(static_cast<u16>(1 - d.sfxPair), r, volume);  // the pair not held
      } else {
        KeyOnPair(d.sfxPair, r, volume);
        d.sfxPair = static_cast<u16>(1 - d.sfxPair);
      }
      break;
  }
}

}  // namespace KS_EDITION_NS
