// Effects that paint a unit in light: its current frame rebuilt in an effect
// cell with every opaque texel taken from a scrolling 32 x 32 pattern and
// drawn over (or in place of) the unit, ghost and faded copies of it, and the
// pieces that circle, rise and spread around it while it glows: sparkles,
// shimmers, the spiral orbiter and its sparks, the spinning column, the cone
// rays and sprite rings, the rune circle and its emblems.
//
// An effect that hides the unit shows it again before it ends (unless its row
// below says it stays hidden). An effect that carries the handshake sets
// effectDone to 1 once when it ends; pieces never touch it. An effect that
// finds no unit where it needs one ends at once, showing any unit it hid,
// and, when it carries the handshake, sets effectDone to 1 then.
//
// Spawner fields (view GlowFx unless named; docs/effects.md has the table):
//   the tile (high bytes of x and z) for every kind unless `link` is named;
//   `link` the unit's drawing object; `palette`; `countdown` (frames, 0: the
//   kind's default); `variant`; `haloPalette`, `haloX`, `haloY` (204);
//   `param` the rise-speed base (212); `counter` the repeat count (278);
//   `velocity` x and z (278); `offsetX` (733).
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"
#include "logic/effects/light_bands.h"   // 101 and 204: kinds the light bands spawn too
#include "logic/effects/unit_effects.h"  // 380 and 732: the kinds the unit spawns

namespace KS_EDITION_NS {

// ---- kinds --------------------------------------------------------------

// Patterned glows with sparkles and their pieces.
inline constexpr u16 KIND_SPARKLE_GLOW = 100;
inline constexpr u16 KIND_MARKED_GLOW = 102;  // the marker taken and dropped
inline constexpr u16 KIND_WOBBLE_SPARKLE = 103;
inline constexpr u16 KIND_WALLED_GLOW = 108;
inline constexpr u16 KIND_SHRINKING_SQUARE = 109;
inline constexpr u16 KIND_COLUMN_GLOW = 197;
inline constexpr u16 KIND_SPIRAL_SPARKLE = 198;
inline constexpr u16 KIND_HALO_GLOW = 204;
inline constexpr u16 KIND_HALO_RELAY_A = 207;  // halo palette 3
inline constexpr u16 KIND_STRETCH_GLOW = 208;
inline constexpr u16 KIND_HALO_RELAY_B = 209;  // halo palette 4
inline constexpr u16 KIND_HALO_RELAY_C = 210;  // halo palette 9
inline constexpr u16 KIND_STRETCH_SPARKLE = 212;
inline constexpr u16 KIND_MARKED_GLOW_SHOWN = 227;  // the marker stays
inline constexpr u16 KIND_SPREADING_GLYPH = 272;
inline constexpr u16 KIND_DRIFTING_SPARKLE = 278;
// Healing shimmers and their sparkle.
inline constexpr u16 KIND_HEALING_SHIMMER = 306;
inline constexpr u16 KIND_HEALING_SHIMMER_B = 791;
inline constexpr u16 KIND_HEALING_SHIMMER_C = 792;
inline constexpr u16 KIND_HEALING_SHIMMER_D = 793;
inline constexpr u16 KIND_SHIMMER_SPARKLE = 386;
// Pattern glows, pattern fades and the halo pulse.
inline constexpr u16 KIND_HALO_PULSE = 77;
inline constexpr u16 KIND_PATTERN_FADE_TEN_B = 322;
inline constexpr u16 KIND_PATTERN_GLOW = 327;
inline constexpr u16 KIND_PATTERN_FADE_FOUR = 370;
inline constexpr u16 KIND_PATTERN_FADE_EIGHT = 371;
inline constexpr u16 KIND_PATTERN_FADE_TEN = 372;
// Unit copies.
inline constexpr u16 KIND_GLIDE_COPY_B = 265;
inline constexpr u16 KIND_GLIDE_COPY_C = 266;
inline constexpr u16 KIND_PULSE_COPY = 679;
inline constexpr u16 KIND_TINTED_FREEZE = 680;
inline constexpr u16 KIND_GHOST_BURST = 689;
inline constexpr u16 KIND_PATTERN_PULSE = 693;
inline constexpr u16 KIND_GHOST_FADE_IN = 694;
inline constexpr u16 KIND_LIGHT_FADE_OUT = 695;
inline constexpr u16 KIND_LIGHT_FADE_IN = 696;
inline constexpr u16 KIND_PATTERN_AURA = 699;
inline constexpr u16 KIND_SHIMMER_GLOW = 705;
inline constexpr u16 KIND_GLIDE_COPY_A = 729;
inline constexpr u16 KIND_BLEND_ON = 730;
inline constexpr u16 KIND_SHIMMER_GLOW_B = 743;
inline constexpr u16 KIND_SHIMMER_GLOW_C = 744;
inline constexpr u16 KIND_TILE_SHIMMER_GLOW = 745;
inline constexpr u16 KIND_BLEND_OFF = 794;
// Spinning column, pattern flash, spiral orbiter.
inline constexpr u16 KIND_SPIRAL_ORBITER = 115;
inline constexpr u16 KIND_SPARK_FLICKER = 116;
inline constexpr u16 KIND_SPARK_DRIP = 117;
inline constexpr u16 KIND_GLOWING_UNIT_COPY = 160;
inline constexpr u16 KIND_COLUMN_SPARKLE = 162;
inline constexpr u16 KIND_PATTERN_FLASH = 169;
inline constexpr u16 KIND_SPINNING_COLUMN = 189;
// Cone rays and sprite rings.
inline constexpr u16 KIND_PATTERN_CONE_CAST = 158;
inline constexpr u16 KIND_CONE_RAYS = 159;
inline constexpr u16 KIND_SPRITE_RINGS = 220;
inline constexpr u16 KIND_SPRITE_RINGS_DEFEAT = 221;
// The rune circle.
inline constexpr u16 KIND_RUNE_CIRCLE = 110;
inline constexpr u16 KIND_RUNE_RELAY_A = 111;  // palette 3
inline constexpr u16 KIND_RUNE_RELAY_B = 112;  // palette 4
inline constexpr u16 KIND_RUNE_RELAY_C = 113;  // palette 9
inline constexpr u16 KIND_RUNE_PARTNER = 681;
inline constexpr u16 KIND_RUNE_EMBLEM = 733;

// Kinds other families build that these effects spawn and fill.
// 710 reads `tick` as its lifetime (the glow's count), palette and animData.
// The start delay the glow also gives it lands in `param`, the drawers'
// `animState`, which the mote's first animation step overwrites: the mote
// itself has no delay.
inline constexpr u16 KIND_RISING_MOTE = 710;
inline constexpr u16 KIND_CAMERA_SWING_FX = 279;

// ---- the view -----------------------------------------------------------

// Every kind of the family except the cone rays. None is drawn itself: each
// draws through copies of its unit or records of its own.
struct GlowFx {
  SVECTOR gtePos;
  u16 kind;
  s16 counter;  // the frame counter (278: the repeat count, given)
  u16 step;
  u16 step2;    // sub-state
  u16 param;    // 212: the rise-speed base, given
  s16 x, y, z;
  // The halo glow's spawner fields come first, as every spawner of 204 fills
  // them: the copy's palette, the halo's palette and pattern origin.
  s16 palette;  // given where a row names it
  s16 haloPalette;
  s16 haloX, haloY;
  s16 countdown;
  s16 variant;
  s16 level;    // brightness
  s16 angle;
  s16 speed;
  s16 turn;     // angular speed
  s16 height;
  s16 base;
  s16 phase;
  s16 phaseSpeed;
  s16 sub;
  s16 wait;
  s16 spin;
  s16 scroll;
  s16 count;
  s16 offsetX, offsetY, offsetZ;  // 733: offsetX given
  s16 velocity[3];  // 278: x and z given
  s16 size;
  s16 pulse;
  s16 repeat;
  s16 start;
  s16 finish;  // 212: 99 ends after the current rise
  s16 sign;  // 77: the sway's sign, +1 or -1
  s16 work;
  u8 spare[8];
  GameObject* link;    // the unit's drawing object (or a followed object)
  GameObject* child;   // a drawing record of its own
  GameObject* holder;  // an EffectHolder of its children
  GameObject* owner;   // pieces: the effect that spawned them
  s16 extra[16];
};
static_assert(IsObjectView<GlowFx>());
static_assert(offsetof(GlowFx, link) == offsetof(LinkedEffect, link), "the unit sits where every linked effect keeps it");
static_assert(sizeof(GlowFx) == OBJECT_SIZE);
static_assert(offsetof(GlowFx, haloY) == offsetof(GlowFx, palette) + 6, "the halo glow's four spawner words");

inline GlowFx* GlowOf(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<GlowFx>(o, where); }

// The cone rays' six strips.
struct ConeRay {
  s16 angle, length, speed, progress;
};
struct RayBurst {
  SVECTOR gtePos;
  u16 kind;
  s16 spin;
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;
  s16 slant;  // 4..180, given
  u8 spare[22];
  ConeRay rays[6];
  GameObject* record;
};
static_assert(IsObjectView<RayBurst>());

// ---- shared by the family ------------------------------------------------

// The unit's drawing object on the object's own tile, or null.
GameObject* GlowTileUnit(const GameObject* o);
// Shape 1 for the unit frames 21..30, else 0.
u16 GlowCopyShape(const GameObject* unit);
// The unit's frame rebuilt into effect cell `target` with the pattern at
// texel (patternX, patternY), scrolled.
void FillUnitPattern(const GameObject* unit, int patternX, int patternY, int scrollX, int scrollY, int target);
// A copy of the unit showing effect cell `sprite`, drawn camera-facing in
// `palette` and `blend`; its quad greyed when `grey` is 0..255 (-1 keeps
// the neutral colour).
void DrawCellCopy(const GameObject* unit, int sprite, int palette, int blend, int grey);
// The unit itself, drawn from a copy (so a hidden unit is drawn too); its
// quad greyed when `grey` is 0..255.
void DrawUnitPlain(const GameObject* unit, int heightMode = 0, int grey = -1);
// A drawing record (kind 1) from the pool for this call; free it with
// `kind = 0`. A full pool hands out the spare object, harmless to draw
// through within the call.
GameObject* TakeRecord();
// A drawing record kept across frames: from the pool, or null when it is
// full (nothing keeps the spare object).
GameObject* TakeKeptRecord();
// Corner i of a record as the corner-quad drawers read it: x, z, y.
void SetRecordCorner(SpriteDrawFields* d, int i, int x, int z, int y);
// A piece's first call: its owner's position and a record playing `sequence`;
// false, the piece freed, when the pool has no room for the record.
bool StartPiece(GlowFx* g, const s16* sequence);
// A piece told to end (step 99): its record and itself freed; true then.
bool EndPieceIfTold(GlowFx* g);
// A spark piece's frame: its record's animation stepped; when it has run
// out, record and piece are freed and false comes back.
bool StepSparkPiece(GlowFx* g);
// A copy kept across frames: the unit taken (linked or on the tile), a kept
// copy of it made and the unit hidden. False without a unit (the effect
// freed) or without room for the copy (nothing changed: the effect tries
// again on its next call).
bool StartKeptCopy(GlowFx* g);
// Ends an effect: the unit shown (when given), the object freed, and
// effectDone := 1 when it carries the handshake.
void EndGlow(GameObject* o, GameObject* shown, bool handshake);
// Spawns `kind` at `at` and returns it typed as a GlowFx.
GlowFx* SpawnGlowAt(const GameObject* at, u16 kind);

// ---- handlers -----------------------------------------------------------

void RunSparkleGlow(GameObject* o);       // 100, 102, 227
void RunRisingSparkle(GameObject* o);     // 101
void RunWobbleSparkle(GameObject* o);     // 103
void RunWalledGlow(GameObject* o);        // 108
void RunShrinkingSquare(GameObject* o);   // 109
void RunStretchGlow(GameObject* o);       // 197, 208
void RunSpiralSparkle(GameObject* o);     // 198
void RunStretchSparkle(GameObject* o);    // 212
void RunHaloGlow(GameObject* o);          // 204
void RunHaloRelay(GameObject* o);         // 207, 209, 210
void RunUnitEventGlow(GameObject* o);     // 380
void RunSpreadingGlyph(GameObject* o);    // 272
void RunDriftingSparkle(GameObject* o);   // 278

void RunHealingShimmer(GameObject* o);    // 306, 791, 792, 793
void RunShimmerSparkle(GameObject* o);    // 386
void RunPatternGlow(GameObject* o);       // 327
void RunPatternFade(GameObject* o);       // 322, 370, 371, 372
void RunHaloPulse(GameObject* o);         // 77

void RunShimmerGlow(GameObject* o);       // 705, 732, 743, 744
void RunTileShimmerGlow(GameObject* o);   // 745
void RunPatternPulse(GameObject* o);      // 693
void RunPatternAura(GameObject* o);       // 699
void RunGhostFadeIn(GameObject* o);       // 694
void RunGhostBurst(GameObject* o);        // 689
void RunLightFade(GameObject* o);         // 695, 696
void RunPulseCopy(GameObject* o);         // 679
void RunTintedFreeze(GameObject* o);      // 680
void RunGlideCopy(GameObject* o);         // 265, 266, 729
void RunBlendOn(GameObject* o);           // 730
void RunBlendOff(GameObject* o);          // 794

void RunSpinningColumn(GameObject* o);    // 189
void RunGlowingUnitCopy(GameObject* o);   // 160
void RunColumnSparkle(GameObject* o);     // 162
void RunPatternFlash(GameObject* o);      // 169
void RunSpiralOrbiter(GameObject* o);     // 115
void RunSparkFlicker(GameObject* o);      // 116
void RunSparkDrip(GameObject* o);         // 117

void RunPatternConeCast(GameObject* o);   // 158
void RunConeRays(GameObject* o);          // 159
void RunSpriteRings(GameObject* o);       // 220
void RunSpriteRingsDefeat(GameObject* o); // 221

void RunRuneCircle(GameObject* o);          // 110
void RunRuneRelay(GameObject* o);         // 111, 112, 113
void RunRunePartner(GameObject* o);       // 681
void RunRuneEmblem(GameObject* o);        // 733

}  // namespace KS_EDITION_NS
