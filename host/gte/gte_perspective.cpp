// The perspective transform: one vertex through rotation, translation, the
// console-style reciprocal and the screen offset, and the convenience forms
// the drawers call. Its depths decide what is drawn in front of what, so the
// arithmetic follows the console engine step by step. Allocates nothing.
#include <array>
#include <bit>
#include <cstdio>

#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"
#include "host/gte/gte_fixed.h"
#include "host/platform/switches.h"

namespace KS_EDITION_NS {

using namespace ks::gte;

namespace {

// The value Divide returns on overflow and clamps its result to. It lies just under 2 x 65536.
constexpr u32 kQuotientMax = 0x1FFFF;
constexpr s32 kScreenMin = -1024;
constexpr s32 kScreenMax = 1023;

// Entry i is the rounded 2^17 / (256 + i), less 257, never below 0.
constexpr std::array<u16, 257> BuildReciprocalTable() {
  std::array<u16, 257> t{};
  for (int i = 0; i <= 256; ++i) {
    // For i = 0: 262144 / 256 = 1024, then (1024 + 1) >> 1 = 512, less 257 gives 255. For i = 256
    // the same steps give -1, which is stored as 0.
    const int v = (((262144 / (256 + i)) + 1) >> 1) - 257;
    t[i] = static_cast<u16>(v < 0 ? 0 : v);
  }
  return t;
}
constexpr std::array<u16, 257> kReciprocal = BuildReciprocalTable();
static_assert(kReciprocal[0] == 255 && kReciprocal[1] == 253);
static_assert(kReciprocal[252] == 1 && kReciprocal[253] == 1);
static_assert(kReciprocal[254] == 0 && kReciprocal[255] == 0 && kReciprocal[256] == 0);

// H x 65536 / sz, by normalisation, a table seed and one refinement step.
u32 Divide(u32 h, u32 sz) {
  // When h >= 2 x sz the quotient would reach 2 x 65536, past kQuotientMax. When sz == 0 there is
  // no leading bit to normalise.
  if (sz == 0 || h >= 2 * sz) {
    gGteState.FLAG |= GTE_FLAG_DIVIDE;
    return kQuotientMax;
  }
  // Shifting sz until bit 15 is set puts d in 0x8000..0xFFFF, so the table index runs 0..256. h is
  // shifted by the same amount, so the shift cancels in n / d.
  const int shift = std::countl_zero(static_cast<u16>(sz));
  const u32 d = sz << shift;
  const u32 n = h << shift;
  // u approximates 2^24 / d. One Newton step u(2 - du) makes t near 2^32 / d, and n x t >> 16 is H
  // x 65536 / sz. For sz = h = 1000: shift 6, d = 64000, index 244, u = 262, t = 67109, q = 65536,
  // which is 1.0.
  const u32 u = kReciprocal[(d - 0x7FC0) >> 7] + 257u;
  u32 t = (0x2000080u - d * u) >> 8;
  t = (t * u + 0x80u) >> 8;
  const u64 q = (static_cast<u64>(n) * t + 0x8000u) >> 16;
  return q > kQuotientMax ? kQuotientMax : static_cast<u32>(q);
}

// The product and the sum wrap at 32 bits, as in the engine.
s16 ScreenCoord(s32 offset, s16 ir, u32 q, u32 limitFlag) {
  const s32 a = Add32(offset, Mul32(ir, static_cast<s32>(q)));
  // a is in pixels x 65536. The low limit is tested before the shift and the high limit after it;
  // either one sets the given FLAG bit.
  if (a < kScreenMin * 65536) {
    gGteState.FLAG |= limitFlag;
    return kScreenMin;
  }
  if ((a >> 16) > kScreenMax) {
    gGteState.FLAG |= limitFlag;
    return kScreenMax;
  }
  return static_cast<s16>(a >> 16);
}

}  // namespace

s32 PC_GteRtps(s16 x, s16 y, s16 z) {
  GteState& g = gGteState;
  g.MAC1 = RowSum64(g.TRX, g.R.m[0][0], x, g.R.m[0][1], y, g.R.m[0][2], z);
  g.MAC2 = RowSum64(g.TRY, g.R.m[1][0], x, g.R.m[1][1], y, g.R.m[1][2], z);
  g.MAC3 = RowSum64(g.TRZ, g.R.m[2][0], x, g.R.m[2][1], y, g.R.m[2][2], z);
  g.IR1 = Clamp16(g.MAC1);
  g.IR2 = Clamp16(g.MAC2);
  g.IR3 = Clamp16(g.MAC3);

  g.SZ0 = g.SZ1;
  g.SZ1 = g.SZ2;
  g.SZ2 = g.SZ3;
  // The depth FIFO moves up so that SZ3 is the newest. A negative depth becomes 0, which Divide
  // reports as an overflow.
  g.SZ3 = static_cast<u16>(Limit(g.MAC3, 0, 65535));

  const u32 q = Divide(g.H, g.SZ3);

  const s16 sx = ScreenCoord(g.OFX, g.IR1, q, GTE_FLAG_SX_LIMIT);
  const s16 sy = ScreenCoord(g.OFY, g.IR2, q, GTE_FLAG_SY_LIMIT);
  g.SXY0 = g.SXY1;
  g.SXY1 = g.SXY2;
  g.SXY2 = GteScreenXY{sx, sy};

  g.MAC0 = Add32(g.DQB, Mul32(g.DQA, static_cast<s32>(q)));
  // With InitGeom's DQA and DQB and q = 65536 the sum is negative, so IR0 is 0.
  g.IR0 = static_cast<s16>(Limit(g.MAC0 >> 12, 0, 32767));
  return g.IR0;
}

void gte_rtps() {
  gGteState.FLAG = 0;
  PC_GteRtps(gGteState.V0.vx, gGteState.V0.vy, gGteState.V0.vz);
}

void gte_rtpt() {
  GteState& g = gGteState;
  g.FLAG = 0;
  // Each call moves the FIFOs up, so V0 ends in SXY0 and V2 in SXY2, with their depths in
  // SZ1..SZ3.
  PC_GteRtps(g.V0.vx, g.V0.vy, g.V0.vz);
  PC_GteRtps(g.V1.vx, g.V1.vy, g.V1.vz);
  PC_GteRtps(g.V2.vx, g.V2.vy, g.V2.vz);
}

long RotTransPers(const SVECTOR* v, long* sxy, long* p, long* flag) {
  GteState& g = gGteState;
  g.FLAG = 0;
  g.V0 = *v;
  PC_GteRtps(g.V0.vx, g.V0.vy, g.V0.vz);
  if (sxy) *sxy = PackScreenXY(g.SXY2.x, g.SXY2.y);
  if (p) *p = g.IR0;
  if (flag) *flag = static_cast<s32>(g.FLAG);
  return g.SZ3 >> 2;
}

long RotTransPers4(const SVECTOR* v0, const SVECTOR* v1, const SVECTOR* v2, const SVECTOR* v3, long* sxy0,
                   long* sxy1, long* sxy2, long* sxy3, long* p, long* flag) {
  GteState& g = gGteState;
  g.FLAG = 0;
  gte_ldv3(v0, v1, v2);
  gte_rtpt();
  // The first three results are read out now, because the fourth vertex below pushes SXY0 out of
  // the FIFO.
  if (sxy0) *sxy0 = PackScreenXY(g.SXY0.x, g.SXY0.y);
  if (sxy1) *sxy1 = PackScreenXY(g.SXY1.x, g.SXY1.y);
  if (sxy2) *sxy2 = PackScreenXY(g.SXY2.x, g.SXY2.y);
  g.V0 = *v3;
  PC_GteRtps(g.V0.vx, g.V0.vy, g.V0.vz);  // FLAG keeps the first three vertices' bits
  if (sxy3) *sxy3 = PackScreenXY(g.SXY2.x, g.SXY2.y);
  if (p) *p = g.IR0;
  if (flag) *flag = static_cast<s32>(g.FLAG);
  // After the fourth vertex, SZ0..SZ3 hold all four depths, so the average covers the whole quad.
  gte_avsz4();
  return g.OTZ;
}

long PC_GteRotTransPers4Logged(const SVECTOR* v0, const SVECTOR* v1, const SVECTOR* v2, const SVECTOR* v3,
                               long* sxy0, long* sxy1, long* sxy2, long* sxy3, long* p, long* flag) {
  static int logOn = -1;  // KS_GTE_LOG: set, with any value, is on
  if (logOn < 0) logOn = ks::EnvValue("KS_GTE_LOG") != nullptr;
  const long otz = RotTransPers4(v0, v1, v2, v3, sxy0, sxy1, sxy2, sxy3, p, flag);
  if (logOn) {
    const int sx0 = PackedX(static_cast<s32>(*sxy0)), sy0 = PackedY(static_cast<s32>(*sxy0));
    const int sx2 = PackedX(static_cast<s32>(*sxy2)), sy2 = PackedY(static_cast<s32>(*sxy2));
    std::fprintf(stderr,
                 "[gte4] f=%u inVxyz0=(%d,%d,%d) inVxyz2=(%d,%d,%d) out0=(%d,%d) out2=(%d,%d) dVy=%d dSy=%d "
                 "dSx=%d\n",
                 gGpuFrame, v0->vx, v0->vy, v0->vz, v2->vx, v2->vy, v2->vz, sx0, sy0, sx2, sy2, v2->vy - v0->vy,
                 sy2 - sy0, sx2 - sx0);
  }
  return otz;
}

}  // namespace KS_EDITION_NS
