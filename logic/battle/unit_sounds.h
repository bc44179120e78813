// The sounds of the units' actions and reactions: per unit type a hurt and a
// guard sound, two swing and two strike sounds with their delays, and per
// spell the caster's sound when its cast animation ends. Initial data of
// each edition; every lookup outside its rows gives 0, no sound.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/units/unit_types.h"

namespace KS_EDITION_NS {

inline constexpr int SPELL_CAST_SOUNDS = 72;  // spell ids 0..71

extern s16 UnitHurtSound[UNIT_TYPE_COUNT];
extern s16 UnitGuardSound[UNIT_TYPE_COUNT];
// Two sounds per type, 0 = none, with the frames before each.
extern s16 UnitSwingSounds[UNIT_TYPE_COUNT][2];
extern u8 UnitSwingDelays[UNIT_TYPE_COUNT][2];
extern s16 UnitStrikeSounds[UNIT_TYPE_COUNT][2];
extern u8 UnitStrikeDelays[UNIT_TYPE_COUNT][2];
// Group-3 words (XA tracks), 0 = none.
extern s16 SpellCastSound[SPELL_CAST_SOUNDS];

// A sound word and the frames before it.
struct DelayedWord {
  s16 word;
  int delay;
};
// The pair of a table row as the units play it: the first sound at its
// delay, the second only when the first is not 0 and the second delay is not
// 0, at the sum of both delays. An entry with word 0 and delay -1 is none.
struct SoundPair {
  DelayedWord first;
  DelayedWord second;
};

s16 HurtSoundOf(int unitType);
s16 GuardSoundOf(int unitType);
SoundPair SwingSoundsOf(int unitType);
SoundPair StrikeSoundsOf(int unitType);
s16 SpellCastSoundOf(int spell);

// Spawns a delayed sound (kind 581) for each entry of the pair that sounds.
void PlaySoundPair(const SoundPair& pair);

}  // namespace KS_EDITION_NS
