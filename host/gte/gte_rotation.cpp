// Rotation matrices: the float path (double precision, the default), the
// table-exact path (integers from a sine/cosine table the player supplies,
// as the console's library computes them), and the two diagnostic modes that
// compare them.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/gte/gte.h"
#include "host/gte/gte_fixed.h"
#include "host/platform/platform.h"
#include "host/platform/switches.h"

namespace KS_EDITION_NS {

using namespace ks::gte;

namespace {

constexpr int kTableEntries = 4096;
constexpr int kTableBytes = kTableEntries * 4;
constexpr s32 kCheckReportEvery = 20000;

// A switch is determined once, on first need, and then stays on or off.
enum SwitchState { kUndetermined = -1, kOff = 0, kOn = 1 };

struct RotationState {
  u32 table[kTableEntries];  // low half sine, high half cosine
  bool loaded;
  SwitchState exact = kUndetermined;
  SwitchState check = kUndetermined;
  SwitchState ab = kUndetermined;
  bool abKeepExact;
  s32 checkCalls;
  s32 checkWorst;
};

RotationState gRotation;

SwitchState DetermineFrom(const char* variable) {
  return PC_GteLoadSinCosTable(ks::EnvValue(variable)) ? kOn : kOff;
}

void LookUp(s16 a, s32* sine, s32* cosine) {
  if (a >= 0) {
    const u32 e = gRotation.table[a & 4095];
    *sine = static_cast<s16>(e & 0xFFFF);
    *cosine = static_cast<s16>(e >> 16);
  } else {
    const u32 e = gRotation.table[(-a) & 4095];
    *cosine = static_cast<s16>(e >> 16);
    *sine = -static_cast<s16>(e & 0xFFFF);
  }
}

void RotMatrixFloat(const SVECTOR* r, MATRIX* m) {
  const double ax = r->vx * kRadiansPerUnit, ay = r->vy * kRadiansPerUnit, az = r->vz * kRadiansPerUnit;
  const double sx = std::sin(ax), cx = std::cos(ax);
  const double sy = std::sin(ay), cy = std::cos(ay);
  const double sz = std::sin(az), cz = std::cos(az);
  const double e[3][3] = {
      {cy * cz, -cy * sz, sy},
      {cx * sz + sx * sy * cz, cx * cz - sx * sy * sz, -sx * cy},
      {sx * sz - cx * sy * cz, sx * cz + cx * sy * sz, cx * cy},
  };
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m->m[i][j] = static_cast<s16>(static_cast<int>(e[i][j] * 4096.0));
}

void CheckAgainstExact(const SVECTOR* r, const MATRIX* m) {
  RotationState& s = gRotation;
  s.checkCalls = Add32(s.checkCalls, 1);  // a diagnostic counter: wraps rather than overflows
  MATRIX exact;
  PC_GteRotMatrixExact(r->vx, r->vy, r->vz, &exact);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const int d = std::abs(m->m[row][col] - exact.m[row][col]);
      if (d > s.checkWorst) {
        s.checkWorst = d;
        std::fprintf(stderr,
                     "PC_Gte[check] new worst |float-exact| = %d at m[%d][%d], angles (%d,%d,%d), call %ld\n", d,
                     row, col, r->vx, r->vy, r->vz, static_cast<long>(s.checkCalls));
      }
    }
  }
  if (s.checkCalls % kCheckReportEvery == 0)
    std::fprintf(stderr, "PC_Gte[check] %ld calls, worst |float-exact| so far = %d (of 4096)\n",
                 static_cast<long>(s.checkCalls), s.checkWorst);
}

}  // namespace

int PC_GteLoadSinCosTable(const char* path) {
  RotationState& s = gRotation;
  if (s.loaded) return 1;
  if (!path || !*path) return 0;
  std::FILE* f = platform::OpenInputFile(path, platform::InputKind::RegularFile);  // only its first bytes are read
  if (!f) {
    std::fprintf(stderr, "PC_Gte: cannot open sin/cos table '%s' -- staying on the float path\n", path);
    return 0;
  }
  unsigned char bytes[kTableBytes];
  const std::size_t entries = std::fread(bytes, 4, kTableEntries, f);
  std::fclose(f);
  if (entries < static_cast<std::size_t>(kTableEntries)) {
    std::fprintf(stderr, "PC_Gte: sin/cos table '%s' is short -- staying on the float path\n", path);
    return 0;
  }
  for (int i = 0; i < kTableEntries; ++i) {
    const unsigned char* p = bytes + 4 * i;
    s.table[i] = static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
                 static_cast<u32>(p[3]) << 24;
  }
  s.loaded = true;
  return 1;
}

void PC_GteRotMatrixExact(s16 x, s16 y, s16 z, MATRIX* m) {
  s32 sx, cx, sy, cy, sz, cz;
  LookUp(x, &sx, &cx);
  LookUp(y, &sy, &cy);
  LookUp(z, &sz, &cz);
  // Products are 32-bit and wrap; a table is taken as it stands.
  const s32 t1 = Mul32(-sy, cz) >> 12;
  const s32 t2 = Mul32(-sy, sz) >> 12;
  m->m[0][0] = static_cast<s16>(Mul32(cy, cz) >> 12);
  m->m[0][1] = static_cast<s16>(Neg32(Mul32(cy, sz)) >> 12);
  m->m[0][2] = static_cast<s16>(sy);
  m->m[1][0] = static_cast<s16>((Mul32(cx, sz) >> 12) - (Mul32(sx, t1) >> 12));
  m->m[1][1] = static_cast<s16>((Mul32(cx, cz) >> 12) + (Mul32(sx, t2) >> 12));
  m->m[1][2] = static_cast<s16>(Neg32(Mul32(sx, cy)) >> 12);
  m->m[2][0] = static_cast<s16>((Mul32(sx, sz) >> 12) + (Mul32(cx, t1) >> 12));
  m->m[2][1] = static_cast<s16>((Mul32(sx, cz) >> 12) - (Mul32(cx, t2) >> 12));
  m->m[2][2] = static_cast<s16>(Mul32(cx, cy) >> 12);
}

// The first table that loads serves all three switches: a switch determined
// after a load counts as on even when its own variable is unset.
MATRIX* RotMatrix(const SVECTOR* r, MATRIX* m) {
  RotationState& s = gRotation;
  if (s.exact == kUndetermined) s.exact = DetermineFrom("KS_GTE_EXACT");
  if (s.exact == kOn) {
    PC_GteRotMatrixExact(r->vx, r->vy, r->vz, m);
    return m;
  }

  RotMatrixFloat(r, m);

  if (s.check == kUndetermined) s.check = DetermineFrom("KS_GTE_EXACT_CHECK");
  if (s.check == kOn) CheckAgainstExact(r, m);

  if (s.ab == kUndetermined) {
    s.ab = DetermineFrom("KS_GTE_AB");
    s.abKeepExact = false;
    if (s.ab == kOn) {
      const char* use = ks::EnvValue("KS_GTE_AB_USE");
      s.abKeepExact = use && (use[0] == 'E' || use[0] == 'e');
      std::fprintf(stderr, "PC_Gte: equal-cost A/B active, keeping the %s matrix\n",
                   s.abKeepExact ? "EXACT" : "FLOAT");
    }
  }
  if (s.ab == kOn) {
    // Both matrices are computed whichever is kept, so that the two settings
    // cost the same time.
    MATRIX exact;
    PC_GteRotMatrixExact(r->vx, r->vy, r->vz, &exact);
    asm volatile("" : : "r"(&exact) : "memory");  // never let the optimiser skip the unused one
    if (s.abKeepExact)
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m->m[i][j] = exact.m[i][j];
  }
  return m;
}

}  // namespace KS_EDITION_NS
