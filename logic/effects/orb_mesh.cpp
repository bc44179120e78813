/*
 * Builds one shared lumpy sphere mesh and draws it through the geometry engine.
 * BuildDeformedOrbMesh lays out rings of vertices on an ellipsoid. It then makes random passes
 * that either pull a pole ring toward its neighbour or smooth one vertex and push it out or in.
 * Finally it copies column 0 over column 8 to close each ring. RunDeformedOrb builds the mesh on
 * its first step. On every call it rotates all vertices by the object's three angles, scales and
 * offsets them, and links one grey-shaded quad per grid cell into the frame table.
 */
#include "logic/effects/orb_mesh.h"

#include "host/balance/tactical_mode.h"
#include "host/start/kernel.h"
#include "logic/effects/effect_common.h"
#include "logic/render/sprites.h"

namespace KS_EDITION_NS {

SVECTOR gDeformedOrbMesh[ORB_VERTICES];

namespace orb_mesh {

// Ring i sits at angle 205 * i, so rings 0..10 span 0 to 2050, about half a turn: ring 0 is a
// point at height -384 and ring 10 lies near +384.
constexpr int kRingAngle = 205;
// Eight columns of 512 make a full turn, so column 8 falls on column 0.
constexpr int kColumnAngle = 512;
constexpr int kRadius = 256;
constexpr int kHalfHeight = 384;
constexpr int kPasses = 256;
constexpr int kBump = 320;
constexpr int kTacticalLift = 64;

SVECTOR& Vertex(int ring, int column) { return gDeformedOrbMesh[ring * ORB_RING_VERTICES + column]; }

// For a non-negative r this gives 8 down to -8.
int Jitter(s32 r) { return 8 - r % 17; }

// A pole ring pulled toward one vertex of its neighbour ring, with one
// jitter for the whole ring.
void SmoothPole(int ring, int neighbour) {
  // The three jitters are drawn once, so every vertex of the ring shifts by the same amount on
  // each axis. Each vertex moves one eighth of the way to t: vx 0 toward 80 becomes 10, plus the
  // jitter.
  const int p = ConsoleRand(), q = ConsoleRand(), u = ConsoleRand();
  const SVECTOR t = Vertex(neighbour, ConsoleRand() % 8);
  for (int j = 0; j < ORB_RING_VERTICES - 1; ++j) {
    SVECTOR& v = Vertex(ring, j);
    v.vx = static_cast<s16>((t.vx + 7 * v.vx) / 8 + Jitter(p));
    v.vz = static_cast<s16>((t.vz + 7 * v.vz) / 8 + Jitter(q));
    v.vy = static_cast<s16>((t.vy + 7 * v.vy) / 8 + Jitter(u));
  }
}

// One vertex averaged with its four neighbours by flat index and pushed out
// or in by up to `d`.
void SmoothVertex(int n, int d) {
  SVECTOR* V = gDeformedOrbMesh;
  for (s16 SVECTOR::*c : {&SVECTOR::vx, &SVECTOR::vy, &SVECTOR::vz}) {
    // n ± 9 is the same column in the neighbouring rings and n ± 1 the neighbouring columns. The
    // weights add up to 8, and at column 0, n - 1 reads column 8 of the ring before.
    const int sum = V[n - 9].*c + V[n + 9].*c + 4 * V[n].*c + V[n + 1].*c + V[n - 1].*c;
    // For a non-negative draw the push is (48 down to -48) * d / 256, which is up to ±60 when d is
    // 320.
    V[n].*c = static_cast<s16>(sum / 8 + (48 - ConsoleRand() % 97) * d / 256);
  }
}

// Grey of a quad from its orientation: 128 down to 32.
int FaceGrey(const VECTOR c[4]) {
  // The first test picks 128 or 112 and each of the five others takes off 16, so the lowest grey
  // is 112 - 80 = 32.
  int grey = c[0].vx < c[1].vx ? 112 : 128;
  const bool tests[] = {c[2].vx < c[3].vx, c[0].vz < c[1].vz, c[2].vz < c[3].vz, c[0].vy < c[2].vy,
                        c[1].vy < c[3].vy};
  for (bool t : tests)
    if (t) grey -= 16;
  return grey;
}

}  // namespace orb_mesh

namespace orb_mesh {

void BuildDeformedOrbMesh() {
  for (int i = 0; i < ORB_RINGS; ++i) {
    const int a = kRingAngle * i;
    const int rho = kRadius * rsin(a) / 4096;
    const s16 eta = static_cast<s16>(kHalfHeight * rcos(a + 2048) / 4096);
    for (int j = 0; j < ORB_RING_VERTICES; ++j)
      Vertex(i, j) = {static_cast<s16>(rho * rcos(kColumnAngle * j) / 4096),
                      static_cast<s16>(rho * rsin(kColumnAngle * j) / 4096), eta, 0};
  }
  for (int pass = 0; pass < kPasses; ++pass) {
    // One draw picks the ring and, off the poles, the column in it.
    const s32 r = ConsoleRand();
    const int k = r % ORB_RINGS;
    // sigma peaks mid-sphere: for k = 5 the angle 1025 is about a quarter turn, so sigma is near
    // 4096 and the bump near 320. Rings toward the poles get smaller bumps.
    const int sigma = rsin(kRingAngle * k);
    if (k == 0) {
      SmoothPole(0, 1);
    } else if (k == ORB_RINGS - 1) {
      SmoothPole(ORB_RINGS - 1, ORB_RINGS - 2);
    } else {
      // k is 1..9 and the column 0..7, so n ± 9 and n ± 1 stay inside the 99 vertices.
      SmoothVertex(ORB_RING_VERTICES * k + r % 8, kBump * sigma / 4096);
    }
  }
  // The passes never write column 8, so it is set to the deformed column 0 here to close the seam.
  for (int i = 0; i < ORB_RINGS; ++i) Vertex(i, ORB_RING_VERTICES - 1) = Vertex(i, 0);
}

}  // namespace orb_mesh

void BuildDeformedOrbMesh() { orb_mesh::BuildDeformedOrbMesh(); }

namespace orb_mesh {

void RunDeformedOrb(GameObject* o) {
  if (o->step == 0) {
    // The build comes before the frame-table check, so the mesh exists even on a call that draws
    // nothing.
    BuildDeformedOrbMesh();
    o->step = 1;
  }
  OtToken* ot = FrameTable();
  if (!ot) return;
  const DeformedOrb* orb = ObjectView<DeformedOrb>(o);
  const bool tactical = gTacticalMode != 0;
  // A local record that is never put in the pool; it carries the drawing fields for every quad.
  GameObject rec{};
  rec.kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(&rec);
  d->palette = ORB_PALETTE;
  d->spriteId = tactical ? ORB_SPRITE_TACTICAL : ORB_SPRITE;
  d->blend = 0;

  VECTOR w[ORB_VERTICES];
  SVECTOR angles{orb->a3, orb->a1, orb->a2, 0};
  MATRIX m{};
  PushMatrix();
  RotMatrix(&angles, &m);
  // The translation is zeroed so that RotTrans only rotates. Position and size are applied by
  // place below, and the push and pop keep the caller's matrix.
  m.t[0] = m.t[1] = m.t[2] = 0;
  SetRotMatrix(&m);
  SetTransMatrix(&m);
  long flag = 0;
  for (int v = 0; v < ORB_VERTICES; ++v) RotTrans(&gDeformedOrbMesh[v], &w[v], &flag);
  PopMatrix();

  auto place = [&](int ring, int column) {
    const VECTOR& t = w[ring * ORB_RING_VERTICES + column];
    // A size of 128 keeps the mesh's own size and 256 doubles it.
    return VECTOR{o->x + t.vx * orb->size / ORB_SIZE_UNIT, o->y + t.vy * orb->size / ORB_SIZE_UNIT,
                  o->z + t.vz * orb->size / ORB_SIZE_UNIT, 0};
  };
  for (int i = 0; i < ORB_RINGS - 1; ++i)
    for (int j = 0; j < ORB_RING_VERTICES - 1; ++j) {
      const VECTOR c[4] = {place(i + 1, j), place(i + 1, j + 1), place(i, j), place(i, j + 1)};
      for (int k = 0; k < 4; ++k) {
        // Each corner is stored as x, z, y.
        d->corners[k * 3] = static_cast<s16>(c[k].vx);
        d->corners[k * 3 + 1] = static_cast<s16>(c[k].vz);
        d->corners[k * 3 + 2] = static_cast<s16>(c[k].vy);
      }
      int grey = FaceGrey(c);
      // In tactical mode the grey rises by 64, to the range 96..192.
      if (tactical) grey += kTacticalLift;
      // The mark taken before linking lets RecolourLinkedQuad give the flat grey to the quad just
      // linked.
      const s32 mark = QuadMark();
      DrawCornerQuadAveraged(ot, &rec);
      RecolourLinkedQuad(mark, static_cast<u8>(grey));
    }
}

}  // namespace orb_mesh

void RunDeformedOrb(GameObject* o) { orb_mesh::RunDeformedOrb(o); }

}  // namespace KS_EDITION_NS
