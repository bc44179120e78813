/*
 * Turns bytes into the game's two LZ streams. Parse makes one greedy token list of literals and
 * back-references reaching at most 1023 bytes. Each encoder writes those tokens in its own format
 * behind flag bytes from FlagWriter, and turns far references into positions in a 1024-byte ring
 * that starts at the format's own offset. LzBlock puts the length word in front.
 */
#include "tools/discbuilder/lz_encode.h"

#include <algorithm>

namespace ksdisc {

namespace {

constexpr int kRing = 1024;
constexpr int kMaxDistance = kRing - 1;
constexpr int kMinMatch = 3;
constexpr int kChainDepth = 96;

struct Token {
  int literal;  // -1 for a match
  int distance;
  int length;
};

// Greedy parse with hash chains over three-byte prefixes; a match may run
// into the bytes it produces (the decoders copy byte by byte).
std::vector<Token> Parse(const std::vector<std::uint8_t>& d, int maxLen) {
  const int n = static_cast<int>(d.size());
  // head holds the newest position for each 15-bit hash, and prev links a position to the one
  // before it with the same hash, so a chain runs from nearest to farthest.
  std::vector<int> head(1 << 15, -1), prev(static_cast<std::size_t>(n), -1);
  auto hash = [&](int i) { return ((d[i] << 10) ^ (d[i + 1] << 5) ^ d[i + 2]) & 0x7FFF; };
  auto insert = [&](int i) {
    // A position within two bytes of the end has no full three-byte prefix and is never hashed.
    if (i + 2 >= n) return;
    const int h = hash(i);
    prev[i] = head[h];
    head[h] = i;
  };
  std::vector<Token> out;
  int i = 0;
  while (i < n) {
    int bestLen = 0, bestDist = 0;
    if (i + kMinMatch <= n) {
      int cand = head[hash(i)];
      // Candidates come nearest first, so among equal lengths the shortest distance wins; the walk
      // stops after 96 candidates or past 1023 bytes back.
      for (int depth = 0; cand >= 0 && depth < kChainDepth; ++depth, cand = prev[cand]) {
        const int dist = i - cand;
        if (dist > kMaxDistance) break;
        int len = 0;
        // len may pass i - cand, so a match can copy bytes it produces: ten equal bytes become one
        // literal and one match of length 9 at distance 1.
        const int limit = std::min(maxLen, n - i);
        while (len < limit && d[cand + len] == d[i + len]) ++len;
        if (len > bestLen) {
          bestLen = len;
          bestDist = dist;
          if (len == limit) break;
        }
      }
    }
    if (bestLen >= kMinMatch) {
      out.push_back({-1, bestDist, bestLen});
      // Every covered position is hashed, so later matches can start inside this one.
      for (int k = 0; k < bestLen; ++k) insert(i + k);
      i += bestLen;
    } else {
      out.push_back({d[i], 0, 0});
      insert(i);
      ++i;
    }
  }
  return out;
}

// Writes items eight to a flag byte.
struct FlagWriter {
  // flagAt is the flag byte being filled, and bit counts its used bits from the lowest; at 8, the
  // next item first places a new flag byte.
  std::vector<std::uint8_t> out;
  std::size_t flagAt = 0;
  int bit = 8;
  void Item(bool set) {
    if (bit == 8) {
      flagAt = out.size();
      out.push_back(0);
      bit = 0;
    }
    if (set) out[flagAt] |= static_cast<std::uint8_t>(1 << bit);
    ++bit;
  }
};

}  // namespace

std::vector<std::uint8_t> EncodeMeshLz(const std::vector<std::uint8_t>& data) {
  // Matches are capped at 34 bytes. A literal run of 8 to 71 is one set flag and a byte 0xC0 plus
  // run minus 8; a shorter run is one clear flag per literal.
  constexpr int kStart = 990, kFarMax = 34, kRunMin = 8, kRunMax = 71;
  const std::vector<Token> tokens = Parse(data, kFarMax);
  FlagWriter w;
  int pos = 0;  // output position
  for (std::size_t t = 0; t < tokens.size();) {
    if (tokens[t].literal >= 0) {
      std::size_t end = t;
      while (end < tokens.size() && tokens[end].literal >= 0 && static_cast<int>(end - t) < kRunMax) ++end;
      const int run = static_cast<int>(end - t);
      if (run >= kRunMin) {
        w.Item(true);
        w.out.push_back(static_cast<std::uint8_t>(0xC0 | (run - kRunMin)));
      }
      for (std::size_t k = t; k < end; ++k) {
        if (run < kRunMin) w.Item(false);
        w.out.push_back(static_cast<std::uint8_t>(tokens[k].literal));
      }
      pos += run;
      t = end;
      continue;
    }
    const Token& m = tokens[t++];
    w.Item(true);
    // Near copy in one byte: length 4 at distance 9 gives 0x80 | 2 << 4 | 9 = 0xA9.
    if (m.distance <= 15 && m.length <= 5) {
      w.out.push_back(static_cast<std::uint8_t>(0x80 | (m.length - 2) << 4 | m.distance));
    } else {
      // Far copy names the source's ring position: at output 100, distance 40, p = (990 + 60) &
      // 1023 = 26, written as (length - 3) << 2 | p >> 8, then p's low byte.
      const int p = (kStart + pos - m.distance) & (kRing - 1);
      w.out.push_back(static_cast<std::uint8_t>((m.length - 3) << 2 | p >> 8));
      w.out.push_back(static_cast<std::uint8_t>(p & 0xFF));
    }
    pos += m.length;
  }
  return w.out;
}

std::vector<std::uint8_t> EncodeSheetLz(const std::vector<std::uint8_t>& data) {
  constexpr int kStart = 958, kMaxLen = 66;
  FlagWriter w;
  int pos = 0;
  for (const Token& t : Parse(data, kMaxLen)) {
    if (t.literal >= 0) {
      // Here a set flag marks a literal and a clear flag a reference: p's low byte, then p's top
      // two bits above length - 3, which fits six bits up to the 66-byte cap.
      w.Item(true);
      w.out.push_back(static_cast<std::uint8_t>(t.literal));
      ++pos;
      continue;
    }
    w.Item(false);
    const int p = (kStart + pos - t.distance) & (kRing - 1);
    w.out.push_back(static_cast<std::uint8_t>(p & 0xFF));
    w.out.push_back(static_cast<std::uint8_t>((p >> 8) << 6 | (t.length - 3)));
    pos += t.length;
  }
  return w.out;
}

std::vector<std::uint8_t> LzBlock(const std::vector<std::uint8_t>& stream) {
  std::vector<std::uint8_t> b(4 + stream.size());
  const std::uint32_t n = static_cast<std::uint32_t>(stream.size());
  for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(n >> (8 * i));
  std::copy(stream.begin(), stream.end(), b.begin() + 4);
  return b;
}

}  // namespace ksdisc
