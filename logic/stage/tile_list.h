// The tile list of one wave of a range fill: (row, column) pairs read back
// last in, first out, which fixes the order in which a wave visits tiles.
// Sized for every tile of the largest map, so no map overflows it; it lives
// on the caller's stack.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int TILE_LIST_CAPACITY = 28 * 64;

struct TileList {
  int count = 0;
  u8 tiles[2 * TILE_LIST_CAPACITY];

  void Clear() { count = 0; }
  bool Empty() const { return count == 0; }
  // A tile is entered once per fill, so a list never holds more tiles than
  // the map has; a push beyond that would be a caller's fault and is dropped.
  void Push(int row, int column) {
    if (count >= TILE_LIST_CAPACITY) return;
    tiles[2 * count] = static_cast<u8>(row);
    tiles[2 * count + 1] = static_cast<u8>(column);
    ++count;
  }
  bool Pop(int* row, int* column) {
    if (count == 0) return false;
    --count;
    *row = tiles[2 * count];
    *column = tiles[2 * count + 1];
    return true;
  }
};

}  // namespace KS_EDITION_NS
