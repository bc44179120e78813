// The kinds of the shared groundwork: sparks, bursts, screen flashes and
// camera effects.
#pragma once

#include "logic/core/game_object.h"
#include "logic/effects/bursts.h"
#include "logic/effects/camera_effects.h"
#include "logic/effects/screen_flashes.h"
#include "logic/effects/sparks.h"

namespace KS_EDITION_NS {

// Stores the groundwork handlers in the kind table, one slot per kind number, replacing anything
// written earlier at the same index.
constexpr void AddGroundworkKinds(ObjectKindArray& t) {
  t[KIND_STREAK_SPARK] = RunStreakSpark;
  t[KIND_SEEKING_SPARK] = RunSeekingSpark;
  t[KIND_CONVERGE_EMITTER] = RunConvergeEmitter;
  t[KIND_SCATTER_SPARK] = RunScatterSpark;
  t[KIND_EASING_SPRITE] = RunEasingSprite;
  t[KIND_TRAIL_SPARK] = RunTrailSpark;
  t[KIND_MOTE] = RunMote;
  t[KIND_EMBER] = RunEmber;
  t[KIND_LIGHT_PILLAR] = RunLightPillar;
  t[KIND_FLICKER_SQUARE] = RunFlickerSquare;
  t[KIND_SPARKLE_UNTIL_DONE] = RunSparkleUntilDone;
  // All eight burst kinds, the hit and defeat variants A to D, go to one handler, so any
  // difference among them must come from o->kind inside RunBurstEffect.
  for (u16 k : {KIND_BURST_HIT_A, KIND_BURST_DEFEAT_A, KIND_BURST_HIT_B, KIND_BURST_DEFEAT_B, KIND_BURST_HIT_C,
                KIND_BURST_DEFEAT_C, KIND_BURST_HIT_D, KIND_BURST_DEFEAT_D})
    t[k] = RunBurstEffect;
  // The three emitter kinds share RunColumnEmitter and the three mote kinds share RunColumnMote;
  // nothing in this table ties an emitter letter to a mote letter.
  for (u16 k : {KIND_COLUMN_EMITTER_A, KIND_COLUMN_EMITTER_B, KIND_COLUMN_EMITTER_C}) t[k] = RunColumnEmitter;
  for (u16 k : {KIND_COLUMN_MOTE_A, KIND_COLUMN_MOTE_B, KIND_COLUMN_MOTE_C}) t[k] = RunColumnMote;
  t[KIND_UNIT_GLOW_PULSE] = RunUnitGlowPulse;
  t[KIND_ADDITIVE_FLASH_FADE] = RunAdditiveFlashFade;
  t[KIND_ADDITIVE_FLASH_RISE] = RunAdditiveFlashRise;
  t[KIND_SUBTRACTIVE_FLASH_FADE] = RunSubtractiveFlashFade;
  t[KIND_SUBTRACTIVE_FLASH_RISE] = RunSubtractiveFlashRise;
  t[KIND_CAMERA_SWING] = RunCameraSwing;
  t[KIND_LOOK_AT_SHAKE] = RunLookAtShake;
  t[KIND_SCENE_SPIN] = RunSceneSpin;
  t[KIND_LOOK_AT_TUNER] = RunLookAtTuner;
}

}  // namespace KS_EDITION_NS
