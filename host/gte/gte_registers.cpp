// Register-level operations, named after the console's inline macros: loads,
// stores, the winding test, the depth average, the outer product and the
// normal-colour lighting.
#include "host/gte/gte.h"
#include "host/gte/gte_fixed.h"

namespace KS_EDITION_NS {

using namespace ks::gte;

void gte_ldv0(const SVECTOR* v) { gGteState.V0 = *v; }

void gte_ldv3(const SVECTOR* v0, const SVECTOR* v1, const SVECTOR* v2) {
  gGteState.V0 = *v0;
  gGteState.V1 = *v1;
  gGteState.V2 = *v2;
}

void gte_ldrgb(const CVECTOR* c) { gGteState.RGBC = *c; }

void gte_ldopv1(const VECTOR* v) {
  gGteState.D1 = v->vx;
  gGteState.D2 = v->vy;
  gGteState.D3 = v->vz;
}

void gte_ldopv2(const VECTOR* v) {
  gGteState.IR1 = static_cast<s16>(v->vx);
  gGteState.IR2 = static_cast<s16>(v->vy);
  gGteState.IR3 = static_cast<s16>(v->vz);
}

// Twice the signed area of the screen triangle; the sign gives the winding.
void gte_nclip() {
  GteState& g = gGteState;
  const s32 x0 = g.SXY0.x, y0 = g.SXY0.y, x1 = g.SXY1.x, y1 = g.SXY1.y, x2 = g.SXY2.x, y2 = g.SXY2.y;
  s32 sum = Add32(Add32(Mul32(x0, y1), Mul32(x1, y2)), Mul32(x2, y0));
  sum = Sub32(Sub32(Sub32(sum, Mul32(x0, y2)), Mul32(x1, y0)), Mul32(x2, y1));
  g.MAC0 = sum;
}

void gte_avsz4() {
  GteState& g = gGteState;
  const s32 total = static_cast<s32>(g.SZ0) + g.SZ1 + g.SZ2 + g.SZ3;
  g.MAC0 = Mul32(g.ZSF4, total);
  g.OTZ = static_cast<u16>(Limit(g.MAC0 >> 12, 0, 65535));
}

// Outer product of D and IR, without a shift.
void gte_op0() {
  GteState& g = gGteState;
  g.MAC1 = Sub32(Mul32(g.D2, g.IR3), Mul32(g.D3, g.IR2));
  g.MAC2 = Sub32(Mul32(g.D3, g.IR1), Mul32(g.D1, g.IR3));
  g.MAC3 = Sub32(Mul32(g.D1, g.IR2), Mul32(g.D2, g.IR1));
  g.IR1 = Clamp16(g.MAC1);
  g.IR2 = Clamp16(g.MAC2);
  g.IR3 = Clamp16(g.MAC3);
}

// Lights V0 with the light matrix, colours the intensities with the
// light-colour matrix and back colour, and modulates RGBC. Negative light
// intensities are kept; MAC0 and FLAG are untouched.
void gte_nccs() {
  GteState& g = gGteState;
  const SVECTOR& v = g.V0;
  s16 intensity[3];
  for (int i = 0; i < 3; ++i) {
    const s32 sum = Add32(Add32(g.L.m[i][0] * v.vx, g.L.m[i][1] * v.vy), g.L.m[i][2] * v.vz);
    intensity[i] = Clamp16(sum >> 12);
  }
  const s32 back[3] = {g.RBK, g.GBK, g.BBK};
  const u8 channelIn[3] = {g.RGBC.r, g.RGBC.g, g.RGBC.b};
  s32 mac[3];
  u8 channelOut[3];
  for (int c = 0; c < 3; ++c) {
    const s16 colour = Clamp16(RowSumWide(back[c], g.LR.m[c][0], intensity[0], g.LR.m[c][1], intensity[1],
                                          g.LR.m[c][2], intensity[2]));
    mac[c] = (colour * channelIn[c] * 16) >> 12;
    channelOut[c] = static_cast<u8>(mac[c] < 0 ? 0 : mac[c] > 4095 ? 255 : mac[c] >> 4);
  }
  g.MAC1 = mac[0];
  g.MAC2 = mac[1];
  g.MAC3 = mac[2];
  g.IR1 = static_cast<s16>(mac[0]);
  g.IR2 = static_cast<s16>(mac[1]);
  g.IR3 = static_cast<s16>(mac[2]);
  g.RGB0 = g.RGB1;
  g.RGB1 = g.RGB2;
  g.RGB2 = CVECTOR{channelOut[0], channelOut[1], channelOut[2], g.RGBC.cd};
}

void gte_stsxy(long* sxy) { *sxy = PackScreenXY(gGteState.SXY2.x, gGteState.SXY2.y); }

void gte_stsxy3(long* sxy0, long* sxy1, long* sxy2) {
  *sxy0 = PackScreenXY(gGteState.SXY0.x, gGteState.SXY0.y);
  *sxy1 = PackScreenXY(gGteState.SXY1.x, gGteState.SXY1.y);
  *sxy2 = PackScreenXY(gGteState.SXY2.x, gGteState.SXY2.y);
}

void gte_stotz(long* otz) { *otz = gGteState.OTZ; }

void gte_stopz(long* opz) { *opz = gGteState.MAC0; }

void gte_stlvnl(VECTOR* v) {
  v->vx = gGteState.MAC1;
  v->vy = gGteState.MAC2;
  v->vz = gGteState.MAC3;
}

void gte_strgb(CVECTOR* c) { *c = gGteState.RGB2; }

}  // namespace KS_EDITION_NS
