// Small routines the game logic shares: the scene actors' spawner and
// walker, and numbers as glyph codes of the window fonts. (The value
// stashes are in stash_values.h.)
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SCENE_ACTOR = 409;

// A scene actor (kind 409) with its animation sets, its script and its two
// graphics slots (a + 2, b + 2); the dummy object when the pool is full.
GameObject* SpawnSceneActor(AnimSet baseAnimSet, AnimSet altAnimSet, const u8* script, u8 a, u8 b);

// One frame of a sprite's walk toward (walkTargetX, walkTargetZ): along x,
// then along z. `actor` (may be null) keeps the facing when its walkMode
// is set.
void StepActorWalk(GameObject* sprite, const GameObject* actor);

// Glyph codes: 1 is the blank; 180..189 and 2..11 are the digits of the two
// window fonts. Three codes (hundreds, tens, ones; blank leading zeros) of
// a value clamped to 0..999.
void NumberToGlyphDigits(int value, u16* out);
void NumberToTextDigits(int value, u16* out);
// 1..4 codes without leading zeros, thousands first, of a value clamped to
// 0..9999; returns how many were written.
int NumberToTextDigitsTrimmed(int value, u16* out);

}  // namespace KS_EDITION_NS
