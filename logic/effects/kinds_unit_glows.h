// The kinds of one effect family: patterned unit glows, unit copies, healing
// shimmers, the spiral orbiter, cone rays and the rune circle. The family
// enters its handlers here and nowhere else; effect_kinds.h hands them to the
// kind table.
#pragma once

#include "logic/core/game_object.h"
#include "logic/effects/glow_family.h"

namespace KS_EDITION_NS {

// Stores the unit glow handlers by kind number; most handlers here serve several kinds at once and
// so have to branch on o->kind.
constexpr void AddUnitGlowKinds(ObjectKindArray& t) {
  // The sparkle glow and both marked glows, shown or not, share RunSparkleGlow.
  for (u16 k : {KIND_SPARKLE_GLOW, KIND_MARKED_GLOW, KIND_MARKED_GLOW_SHOWN}) t[k] = RunSparkleGlow;
  t[KIND_RISING_SPARKLE] = RunRisingSparkle;
  t[KIND_WOBBLE_SPARKLE] = RunWobbleSparkle;
  t[KIND_WALLED_GLOW] = RunWalledGlow;
  t[KIND_SHRINKING_SQUARE] = RunShrinkingSquare;
  for (u16 k : {KIND_STRETCH_GLOW, KIND_COLUMN_GLOW}) t[k] = RunStretchGlow;
  t[KIND_SPIRAL_SPARKLE] = RunSpiralSparkle;
  t[KIND_STRETCH_SPARKLE] = RunStretchSparkle;
  t[KIND_HALO_GLOW] = RunHaloGlow;
  for (u16 k : {KIND_HALO_RELAY_A, KIND_HALO_RELAY_B, KIND_HALO_RELAY_C}) t[k] = RunHaloRelay;
  // The level-up effect has no handler of its own and runs RunUnitEventGlow.
  t[KIND_LEVEL_UP_EFFECT] = RunUnitEventGlow;
  t[KIND_SPREADING_GLYPH] = RunSpreadingGlyph;
  t[KIND_DRIFTING_SPARKLE] = RunDriftingSparkle;

  // All four healing shimmer kinds share one handler.
  for (u16 k : {KIND_HEALING_SHIMMER, KIND_HEALING_SHIMMER_B, KIND_HEALING_SHIMMER_C, KIND_HEALING_SHIMMER_D})
    t[k] = RunHealingShimmer;
  t[KIND_SHIMMER_SPARKLE] = RunShimmerSparkle;
  t[KIND_PATTERN_GLOW] = RunPatternGlow;
  // The four pattern fades share RunPatternFade; the counts in their names are not used by this
  // table, so the handler has to tell them apart by kind.
  for (u16 k : {KIND_PATTERN_FADE_TEN_B, KIND_PATTERN_FADE_FOUR, KIND_PATTERN_FADE_EIGHT, KIND_PATTERN_FADE_TEN})
    t[k] = RunPatternFade;
  t[KIND_HALO_PULSE] = RunHaloPulse;

  // The transformation kind is listed among the shimmer glows and runs the same RunShimmerGlow.
  for (u16 k : {KIND_SHIMMER_GLOW, KIND_TRANSFORMATION, KIND_SHIMMER_GLOW_B, KIND_SHIMMER_GLOW_C}) t[k] = RunShimmerGlow;
  t[KIND_TILE_SHIMMER_GLOW] = RunTileShimmerGlow;
  t[KIND_PATTERN_PULSE] = RunPatternPulse;
  t[KIND_PATTERN_AURA] = RunPatternAura;
  t[KIND_GHOST_FADE_IN] = RunGhostFadeIn;
  t[KIND_GHOST_BURST] = RunGhostBurst;
  // Fading light out and fading it in are one handler, so the direction comes from o->kind.
  for (u16 k : {KIND_LIGHT_FADE_OUT, KIND_LIGHT_FADE_IN}) t[k] = RunLightFade;
  t[KIND_PULSE_COPY] = RunPulseCopy;
  t[KIND_TINTED_FREEZE] = RunTintedFreeze;
  for (u16 k : {KIND_GLIDE_COPY_A, KIND_GLIDE_COPY_B, KIND_GLIDE_COPY_C}) t[k] = RunGlideCopy;
  t[KIND_BLEND_ON] = RunBlendOn;
  t[KIND_BLEND_OFF] = RunBlendOff;

  t[KIND_SPINNING_COLUMN] = RunSpinningColumn;
  t[KIND_GLOWING_UNIT_COPY] = RunGlowingUnitCopy;
  t[KIND_COLUMN_SPARKLE] = RunColumnSparkle;
  t[KIND_PATTERN_FLASH] = RunPatternFlash;
  t[KIND_SPIRAL_ORBITER] = RunSpiralOrbiter;
  t[KIND_SPARK_FLICKER] = RunSparkFlicker;
  t[KIND_SPARK_DRIP] = RunSparkDrip;

  t[KIND_PATTERN_CONE_CAST] = RunPatternConeCast;
  t[KIND_CONE_RAYS] = RunConeRays;
  t[KIND_SPRITE_RINGS] = RunSpriteRings;
  t[KIND_SPRITE_RINGS_DEFEAT] = RunSpriteRingsDefeat;

  t[KIND_RUNE_CIRCLE] = RunRuneCircle;
  // The three rune relays share RunRuneRelay, while the circle, partner and emblem each get their
  // own handler.
  for (u16 k : {KIND_RUNE_RELAY_A, KIND_RUNE_RELAY_B, KIND_RUNE_RELAY_C}) t[k] = RunRuneRelay;
  t[KIND_RUNE_PARTNER] = RunRunePartner;
  t[KIND_RUNE_EMBLEM] = RunRuneEmblem;
}

}  // namespace KS_EDITION_NS
