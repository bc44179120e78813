/*
 * Holds each edition's per-unit-type and per-spell sound tables and answers lookups into them.
 * Every lookup checks its index against its table and gives 0, or a pair of two silent entries,
 * outside it. SwingSoundsOf and StrikeSoundsOf build a SoundPair, which PlaySoundPair turns into
 * delayed sounds.
 */
#include "logic/battle/unit_sounds.h"

#include "logic/render/map_effects.h"

namespace KS_EDITION_NS {

s16 UnitHurtSound[UNIT_TYPE_COUNT];
s16 UnitGuardSound[UNIT_TYPE_COUNT];
s16 UnitSwingSounds[UNIT_TYPE_COUNT][2];
u8 UnitSwingDelays[UNIT_TYPE_COUNT][2];
s16 UnitStrikeSounds[UNIT_TYPE_COUNT][2];
u8 UnitStrikeDelays[UNIT_TYPE_COUNT][2];
s16 SpellCastSound[SPELL_CAST_SOUNDS];

namespace {

bool KnownType(int t) { return t >= 0 && t < UNIT_TYPE_COUNT; }

// Sounds {5, 7} with delays {3, 4} give 5 at frame 3 and 7 at frame 7; delays {3, 0} leave the
// second entry silent.
SoundPair PairOf(const s16 (&sounds)[2], const u8 (&delays)[2]) {
  SoundPair p{{0, -1}, {0, -1}};
  if (sounds[0] == 0) return p;
  p.first = {sounds[0], delays[0]};
  // The second follows a sounding first; a 0 word in it is a system command
  // that does nothing, as the game has it.
  if (delays[1] != 0) p.second = {sounds[1], delays[0] + delays[1]};
  return p;
}

}  // namespace

s16 HurtSoundOf(int unitType) { return KnownType(unitType) ? UnitHurtSound[unitType] : 0; }
s16 GuardSoundOf(int unitType) { return KnownType(unitType) ? UnitGuardSound[unitType] : 0; }

SoundPair SwingSoundsOf(int unitType) {
  if (!KnownType(unitType)) return {{0, -1}, {0, -1}};
  return PairOf(UnitSwingSounds[unitType], UnitSwingDelays[unitType]);
}

SoundPair StrikeSoundsOf(int unitType) {
  if (!KnownType(unitType)) return {{0, -1}, {0, -1}};
  return PairOf(UnitStrikeSounds[unitType], UnitStrikeDelays[unitType]);
}

s16 SpellCastSoundOf(int spell) { return spell >= 0 && spell < SPELL_CAST_SOUNDS ? SpellCastSound[spell] : 0; }

void PlaySoundPair(const SoundPair& pair) {
  // An entry with a negative delay is skipped, so a silent pair spawns nothing.
  for (const DelayedWord& w : {pair.first, pair.second})
    if (w.delay >= 0) SpawnDelayedSound(static_cast<u16>(w.word), w.delay);
}

}  // namespace KS_EDITION_NS
