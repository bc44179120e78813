// What a textured primitive shows, as the drawers tag it for the texel watch
// (host/gpu/texel_watch.h): a class in the high half of the word and a
// number of the class's in the low half. A quad of the frame's pool loses
// its tag when NextPrimQuad names it again, so a quad filled by a drawer
// that tags nothing reaches the watch untagged (0).
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/gpu/texel_watch.h"

namespace KS_EDITION_NS {

enum DrawTagClass : u32 {
  DRAW_TAG_SPRITE = 1,      // a sprite of the sprite tables: its id
  DRAW_TAG_PICTURE = 2,     // the full-screen picture's two halves: 0 left, 1 right
  DRAW_TAG_UNIT_FRAME = 3,  // a unit's frame from the unit sheets: frame | colour set << 8
};

constexpr u32 DrawTag(u32 cls, u32 n) { return cls << 16 | (n & 0xFFFF); }
constexpr u32 DrawTagClassOf(u32 tag) { return tag >> 16; }
constexpr u32 DrawTagNumber(u32 tag) { return tag & 0xFFFF; }

}  // namespace KS_EDITION_NS
