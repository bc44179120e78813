// Fixed-point trigonometry, square roots and vector normalisation, computed in
// double precision with the standard library (never from the exact table).
#include <cmath>

#include "host/gte/gte.h"
#include "host/gte/gte_fixed.h"

namespace KS_EDITION_NS {

using namespace ks::gte;

// The angle is not reduced first.
int rsin(int a) { return RoundHalfAway(4096.0 * std::sin(a * kRadiansPerUnit)); }

int rcos(int a) { return RoundHalfAway(4096.0 * std::cos(a * kRadiansPerUnit)); }

// 0..4095; only a result that is still negative after rounding is wrapped.
int ratan2(int y, int x) {
  const int v = RoundHalfAway(std::atan2(static_cast<double>(y), static_cast<double>(x)) * kUnitsPerRadian);
  return v < 0 ? v + 4096 : v;
}

int SquareRoot0(int a) { return a <= 0 ? 0 : static_cast<int>(std::sqrt(static_cast<double>(a))); }

int PC_GteSquareRoot(int a) { return SquareRoot0(a); }

int SquareRoot12(int a) { return a <= 0 ? 0 : static_cast<int>(std::sqrt(a / 4096.0) * 4096.0); }

int VectorNormalS(const VECTOR* in, SVECTOR* out) {
  const double x = in->vx, y = in->vy, z = in->vz;
  const double len = std::sqrt(x * x + y * y + z * z);
  if (len < 1.0) {
    out->vx = out->vy = out->vz = 0;
    return 0;
  }
  out->vx = static_cast<s16>(static_cast<int>(x * 4096.0 / len));
  out->vy = static_cast<s16>(static_cast<int>(y * 4096.0 / len));
  out->vz = static_cast<s16>(static_cast<int>(z * 4096.0 / len));
  // The length of a vector of 32-bit components can pass the int range
  // (up to about 3.7e9); it is held at the largest int rather than overflowing.
  return len >= 2147483647.0 ? 2147483647 : static_cast<int>(len);
}

}  // namespace KS_EDITION_NS
