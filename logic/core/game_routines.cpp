/*
 * Spawns scene actors, walks sprite objects toward a target, and turns numbers into digit glyphs.
 * StepActorWalk keeps its state in walkState: 0 waits for a new target and picks a leg, 1 to 4
 * each step along one axis in one direction. Once both coordinates match, it sets walkArrived and
 * goes back to 0. The digit routines clamp the value, write glyph indices counted up from a zero
 * glyph, and either blank or drop leading zeros.
 */
#include "logic/core/game_routines.h"

#include <algorithm>


namespace KS_EDITION_NS {

namespace {

// Glyph written in place of a leading zero.
constexpr u16 kBlankGlyph = 1;
constexpr u16 kGlyphDigits = 180;
constexpr u16 kTextDigits = 2;

// Facings of the four walk directions.
constexpr u16 kFaceXUp = 1024, kFaceXDown = 3072, kFaceZUp = 0, kFaceZDown = 2048;

// Picks the leg toward the target: x first while it differs, then z.
void ChooseLeg(SpriteObject* s, const SceneActor* actor) {
  u16 facing;
  if (s->x != s->walkTargetX) {
    // 1 and 2 move x up and down; 3 and 4 move z.
    s->walkState = s->x < s->walkTargetX ? 1 : 2;
    facing = s->x < s->walkTargetX ? kFaceXUp : kFaceXDown;
  } else {
    s->walkState = s->z < s->walkTargetZ ? 3 : 4;
    facing = s->z < s->walkTargetZ ? kFaceZUp : kFaceZDown;
  }
  // An actor with walkMode set keeps the sprite's current facing.
  if (!actor || !actor->walkMode) s->facing = facing;
}

// Moves `v` by `delta` toward `target`; true once it is there.
bool StepToward(s16* v, int delta, s16 target) {
  const int next = *v + delta;
  // An overshoot snaps to the target. Example: x 100, delta 8, target 104 gives 108, so x becomes
  // 104 and the call returns true.
  if ((delta >= 0 && next >= target) || (delta < 0 && next <= target)) {
    *v = target;
    return true;
  }
  *v = static_cast<s16>(next);
  return false;
}

void ThreeDigits(int value, u16 zero, u16* out) {
  // Cut to 16 bits first, then clamped: 70000 becomes 4464 and then 999, and negatives become 0.
  const int v = std::clamp<int>(static_cast<s16>(value), 0, 999);
  const int h = v / 100, t = v / 10 % 10, o = v % 10;
  // Example 45 gives blank, zero+4, zero+5; 7 gives blank, blank, zero+7. The ones digit is always
  // written.
  out[0] = h ? static_cast<u16>(zero + h) : kBlankGlyph;
  out[1] = h == 0 && t == 0 ? kBlankGlyph : static_cast<u16>(zero + t);
  out[2] = static_cast<u16>(zero + o);
}

}  // namespace

GameObject* SpawnSceneActor(AnimSet baseAnimSet, AnimSet altAnimSet, const u8* script, u8 a, u8 b) {
  // With a full pool this is the spare object, and the writes below go into it.
  GameObject* o = SpawnObject();
  o->kind = KIND_SCENE_ACTOR;
  SceneActor* actor = ObjectView<SceneActor>(o);
  actor->baseAnimSet = baseAnimSet;
  actor->altAnimSet = altAnimSet;
  actor->cmdOff = script;
  actor->gfxSlotA = static_cast<s16>(a + 2);
  // The given slot numbers are stored offset by 2, so a of 0 becomes slot 2.
  actor->gfxSlotB = static_cast<s16>(b + 2);
  return o;
}

void StepActorWalk(GameObject* sprite, const GameObject* actorObject) {
  SpriteObject* s = ObjectView<SpriteObject>(sprite);
  const SceneActor* actor = actorObject ? ObjectView<SceneActor>(actorObject) : nullptr;
  bool there = false;
  switch (s->walkState) {
    case 0:
      // walkArrived is left alone here, so it stays 1 after a finished walk until a new target is
      // set.
      if (s->x == s->walkTargetX && s->z == s->walkTargetZ) return;
      s->walkArrived = 0;
      // Only picks the leg; movement starts on the next call.
      ChooseLeg(s, actor);
      return;
    case 1: there = StepToward(&s->x, s->walkStepX, s->walkTargetX); break;
    case 2: there = StepToward(&s->x, -s->walkStepX, s->walkTargetX); break;
    case 3:
      // Z legs pin x to its target.
      s->x = s->walkTargetX;
      there = StepToward(&s->z, s->walkStepZ, s->walkTargetZ);
      break;
    case 4:
      s->x = s->walkTargetX;
      there = StepToward(&s->z, -s->walkStepZ, s->walkTargetZ);
      break;
    default:
      return;
  }
  if (!there) return;
  // A target off in both coordinates goes on along z without stopping.
  if (s->z != s->walkTargetZ) {
    ChooseLeg(s, actor);
    return;
  }
  s->walkArrived = 1;
  s->walkState = 0;
}

void NumberToGlyphDigits(int value, u16* out) { ThreeDigits(value, kGlyphDigits, out); }
void NumberToTextDigits(int value, u16* out) { ThreeDigits(value, kTextDigits, out); }

int NumberToTextDigitsTrimmed(int value, u16* out) {
  // Up to four digits, with leading zeros dropped. Example 305: count 3, out holds 2+3, 2+0, 2+5.
  const int v = std::clamp<int>(static_cast<s16>(value), 0, 9999);
  const int count = v >= 1000 ? 4 : v >= 100 ? 3 : v >= 10 ? 2 : 1;
  int rest = v;
  // Filled from the last digit backwards.
  for (int i = count - 1; i >= 0; --i, rest /= 10) out[i] = static_cast<u16>(kTextDigits + rest % 10);
  return count;
}

}  // namespace KS_EDITION_NS
