// Fixed-point helpers of the geometry engine. The engine's 32-bit products and
// sums wrap around like the console's registers; they are computed in unsigned
// arithmetic so that the wrap is defined behaviour.
#pragma once

#include "base/types.h"

namespace ks::gte {

constexpr s32 Mul32(s32 a, s32 b) { return static_cast<s32>(static_cast<u32>(a) * static_cast<u32>(b)); }
constexpr s32 Add32(s32 a, s32 b) { return static_cast<s32>(static_cast<u32>(a) + static_cast<u32>(b)); }
constexpr s32 Sub32(s32 a, s32 b) { return static_cast<s32>(static_cast<u32>(a) - static_cast<u32>(b)); }
constexpr s32 Neg32(s32 a) { return static_cast<s32>(0u - static_cast<u32>(a)); }

// Limits a value to -32768..32767.
constexpr s16 Clamp16(s64 v) { return static_cast<s16>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// Limits a value to lo..hi.
constexpr s32 Limit(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

// T x 4096 + three 16 x 16-bit products, summed at 64 bits and shifted right
// by 12.
constexpr s64 RowSumWide(s32 t, s16 m0, s16 a, s16 m1, s16 b, s16 m2, s16 c) {
  const s64 sum = static_cast<s64>(t) * 4096 + static_cast<s64>(m0 * a) + static_cast<s64>(m1 * b) +
                  static_cast<s64>(m2 * c);
  return sum >> 12;
}

// The same, kept as its low 32 bits.
constexpr s32 RowSum64(s32 t, s16 m0, s16 a, s16 m1, s16 b, s16 m2, s16 c) {
  return static_cast<s32>(RowSumWide(t, m0, a, m1, b, m2, c));
}

// A packed screen coordinate: x in the low 16 bits, y in the high 16 bits.
constexpr s32 PackScreenXY(s16 x, s16 y) {
  return static_cast<s32>(static_cast<u32>(static_cast<u16>(x)) | static_cast<u32>(static_cast<u16>(y)) << 16);
}
constexpr s16 PackedX(s32 packed) { return static_cast<s16>(packed & 0xFFFF); }
constexpr s16 PackedY(s32 packed) { return static_cast<s16>(static_cast<u32>(packed) >> 16); }

// Angles: 4096 units to a turn.
inline constexpr double kRadiansPerUnit = 0.0015339807878856412;  // 2 pi / 4096
inline constexpr double kUnitsPerRadian = 651.8986469044033;      // 2048 / pi

// Rounds half away from zero and truncates toward zero.
inline int RoundHalfAway(double v) { return static_cast<int>(v >= 0.0 ? v + 0.5 : v - 0.5); }

}  // namespace ks::gte
