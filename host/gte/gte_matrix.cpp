// Geometry state, loaders, the matrix stack and the matrix utilities.
#include <cstring>

#include "host/gte/gte.h"
#include "host/gte/gte_fixed.h"

namespace KS_EDITION_NS {

using namespace ks::gte;

GteState gGteState;

namespace {

void SetIdentity(MATRIX* m) {
  std::memset(m, 0, sizeof *m);
  m->m[0][0] = m->m[1][1] = m->m[2][2] = 4096;
}

}  // namespace

void InitGeom() {
  GteState& g = gGteState;
  std::memset(&g, 0, sizeof g);
  SetIdentity(&g.R);
  SetIdentity(&g.L);
  SetIdentity(&g.LR);
  g.H = 1000;
  g.DQA = -4194;
  g.DQB = 0x01400000;
  g.ZSF4 = 256;
}

void SetGeomOffset(int x, int y) {
  gGteState.OFX = Mul32(x, 65536);
  gGteState.OFY = Mul32(y, 65536);
}

void SetGeomScreen(int h) { gGteState.H = static_cast<u16>(h); }

void SetRotMatrix(const MATRIX* m) { gGteState.R = *m; }

void SetTransMatrix(const MATRIX* m) {
  gGteState.TRX = m->t[0];
  gGteState.TRY = m->t[1];
  gGteState.TRZ = m->t[2];
}

void SetLightMatrix(const MATRIX* m) { gGteState.L = *m; }

void SetColorMatrix(const MATRIX* m) { gGteState.LR = *m; }

void SetBackColor(int r, int g, int b) {
  gGteState.RBK = r;
  gGteState.GBK = g;
  gGteState.BBK = b;
}

// The stack saves the rotation together with the translation; the light and
// colour matrices are not part of it. Overflow and underflow are ignored.
void PushMatrix() {
  GteState& g = gGteState;
  if (g.stackDepth >= GTE_STACK_DEPTH) return;
  g.stackR[g.stackDepth] = g.R;
  g.stackT[g.stackDepth][0] = g.TRX;
  g.stackT[g.stackDepth][1] = g.TRY;
  g.stackT[g.stackDepth][2] = g.TRZ;
  ++g.stackDepth;
}

void PopMatrix() {
  GteState& g = gGteState;
  if (g.stackDepth <= 0) return;
  --g.stackDepth;
  g.R = g.stackR[g.stackDepth];
  g.TRX = g.stackT[g.stackDepth][0];
  g.TRY = g.stackT[g.stackDepth][1];
  g.TRZ = g.stackT[g.stackDepth][2];
}

MATRIX* TransMatrix(MATRIX* m, const VECTOR* v) {
  m->t[0] = v->vx;
  m->t[1] = v->vy;
  m->t[2] = v->vz;
  return m;
}

// Column c is scaled by component c; the product wraps at 32 bits and the
// result keeps its low 16 bits.
MATRIX* ScaleMatrix(MATRIX* m, const VECTOR* s) {
  const s32 scale[3] = {s->vx, s->vy, s->vz};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m->m[r][c] = static_cast<s16>(Mul32(m->m[r][c], scale[c]) >> 12);
  return m;
}

void RotTrans(const SVECTOR* in, VECTOR* out, long* flag) {
  const GteState& g = gGteState;
  const s32 t[3] = {g.TRX, g.TRY, g.TRZ};
  s32 res[3];
  for (int i = 0; i < 3; ++i)
    res[i] = RowSum64(t[i], g.R.m[i][0], in->vx, g.R.m[i][1], in->vy, g.R.m[i][2], in->vz);
  out->vx = res[0];
  out->vy = res[1];
  out->vz = res[2];
  gGteState.FLAG = 0;
  if (flag) *flag = 0;
}

}  // namespace KS_EDITION_NS
