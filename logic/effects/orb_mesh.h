// The deformed orb: a lumpy, rock-like ball drawn as a real mesh through the
// geometry engine. Its first call builds a sphere of 11 rings of 9 vertices
// and roughens it with 256 random smoothing-and-displacement passes; every
// call (the first included) turns the mesh by three angles, scales it and
// draws its 80 quads, each in a flat grey taken from its orientation.
//
// Spawner fields (view DeformedOrb):
//   211 RunDeformedOrb  position; `size` (128 = the mesh's own size) and
//       the angles `a1`, `a2`, `a3`, all driven by the parent every frame.
//       It never ends by itself and never touches effectDone: the parent
//       frees it.
//
// One mesh serves every orb (only one exists at a time); each new orb
// rebuilds it on its first call.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/gte/gte.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_DEFORMED_ORB = 211;
inline constexpr int ORB_RINGS = 11;
inline constexpr int ORB_RING_VERTICES = 9;  // the last repeats the first
inline constexpr int ORB_VERTICES = ORB_RINGS * ORB_RING_VERTICES;
inline constexpr int ORB_QUADS = (ORB_RINGS - 1) * (ORB_RING_VERTICES - 1);
inline constexpr int ORB_SIZE_UNIT = 128;
inline constexpr s16 ORB_SPRITE = 192;
inline constexpr s16 ORB_SPRITE_TACTICAL = 187;
inline constexpr s16 ORB_PALETTE = 5;

struct DeformedOrb {
  KS_OBJECT_HEAD;
  s16 size;
  s16 a1, a2, a3;  // 12-bit angles: about y, z and x
};
static_assert(IsObjectView<DeformedOrb>());

// Vertex (ring i, column j) at index 9i + j.
extern SVECTOR gDeformedOrbMesh[ORB_VERTICES];

// Builds the mesh from ConsoleRand (about 800 draws).
void BuildDeformedOrbMesh();
// Kind 211.
void RunDeformedOrb(GameObject* o);

}  // namespace KS_EDITION_NS
