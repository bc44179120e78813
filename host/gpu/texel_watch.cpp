#include "host/gpu/texel_watch.h"

#include <algorithm>
#include <unordered_map>

namespace KS_EDITION_NS {

void (*gTexelWatch)(u32 tag, const TexelRead& read) = nullptr;

namespace {

// Primitives live in game memory for as long as the game keeps them: the
// frame pools' quads, a screen's own records. A tag stays until the next.
std::unordered_map<const void*, u32>& PrimTagTable() {
  static std::unordered_map<const void*, u32> tags;
  return tags;
}

u32 gPageWrites[32];
u32 gVramWrites;

}  // namespace

void PC_NoteVramWrite(s32 x, s32 y, s32 w, s32 h) {
  if (!gTexelWatch || w <= 0 || h <= 0) return;
  ++gVramWrites;
  const s32 c0 = std::max(x, 0) / 64, c1 = std::min(x + w - 1, 1023) / 64;
  const s32 r0 = std::max(y, 0) / 256, r1 = std::min(y + h - 1, 511) / 256;
  for (s32 r = r0; r <= r1; ++r)
    for (s32 c = c0; c <= c1; ++c) ++gPageWrites[16 * r + c];
}

u32 PC_VramPageWrites(int page) { return page >= 0 && page < 32 ? gPageWrites[page] : 0; }

u32 PC_VramWrites() { return gVramWrites; }

void PC_TagPrim(const void* prim, u32 tag) {
  if (!gTexelWatch) return;
  if (tag)
    PrimTagTable()[prim] = tag;
  else
    PrimTagTable().erase(prim);
}

u32 PC_PrimTag(const void* prim) {
  if (!gTexelWatch) return 0;
  const auto it = PrimTagTable().find(prim);
  return it == PrimTagTable().end() ? 0 : it->second;
}

}  // namespace KS_EDITION_NS
