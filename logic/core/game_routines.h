// Small routines the game logic shares: the scene actors' spawner and
// walker, and numbers as glyph codes of the window fonts. (The value
// stashes are in stash_values.h.)
#pragma once

#include "editions/edition.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SCENE_ACTOR = 409;

// A scene actor (kind 409) with its animation sets, its script and its two
// graphics slots (a + 2, b + 2); the dummy object when the pool is full.
GameObject* SpawnSceneActor(AnimSet baseAnimSet, AnimSet altAnimSet, const u8* script, u8 a, u8 b);

// One frame of a sprite's walk toward (walkTargetX, walkTargetZ): along x,
// then along z. `actor` (may be null) keeps the facing when its walkMode
// is set.
void StepActorWalk(GameObject* sprite, const GameObject* actor);

struct ListWindow;

inline constexpr int WINDOW_PORTRAIT_SPRITE = 21;
inline constexpr int WINDOW_PORTRAIT_SLOTS = 61;  // spriteSlots entries searched

// The portrait beside a list window (kinds 447, 448): the spawner sets
// windowId; the window and the sprite are linked on the first frame.
struct WindowPortrait {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;  // 0 link and spawn, 1 place and draw, 99 free; others only draw
  u16 step2;
  u16 param;
  s16 x, y, z;
  s8 windowId;
  ListWindow* window;
  GameObject* sprite;
};

// One frame of a window portrait: the face of gState.selectedMember (its
// sprite slot's 48 x 48 cell, palette and page), mirrored over the window's
// centre. Nothing is spawned or drawn while no window has the id.
void UpdateWindowPortrait(GameObject* o);

// Glyph codes: 1 is the blank; 180..189 and 2..11 are the digits of the two
// window fonts. Three codes (hundreds, tens, ones; blank leading zeros) of
// a value clamped to 0..999.
void NumberToGlyphDigits(int value, u16* out);
void NumberToTextDigits(int value, u16* out);
// 1..4 codes without leading zeros, thousands first, of a value clamped to
// 0..9999; returns how many were written.
int NumberToTextDigitsTrimmed(int value, u16* out);

}  // namespace KS_EDITION_NS
