// A watch over what the frame's textured primitives read of video memory.
// The drawers tag each primitive they fill with where its texture comes
// from (an opaque word the game's layers define: a sprite id, a picture, a
// unit's frame, ...); DrawOTag hands every textured primitive it draws to
// the watch with its tag and the texels it reads. The tests' sweep over the
// demo's roads installs the watch; in the game it is off, and a tag costs
// the test of one pointer.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/gpu/gpu_types.h"

namespace KS_EDITION_NS {

// What one textured primitive reads: its texture-page word (page x =
// (tpage & 15) * 64 and y = (tpage >> 4 & 1) * 256 in video memory; bits 7-8
// the texel depth: 0 4-bit, 1 8-bit, 2 15-bit), its colour-table word, the
// texel rectangle its corners span (inclusive, in texels of the page; a
// byte's wrap left as the primitive holds it), and whether it is drawn
// semi-transparent.
struct TexelRead {
  u16 tpage, clut;
  s32 u0, v0, u1, v1;
  s32 semi;
};

// The watch (null: off), called for every textured primitive DrawOTag draws;
// `tag` is what the primitive was last tagged with, 0 when never.
extern void (*gTexelWatch)(u32 tag, const TexelRead& read);

// A transfer into video memory (LoadImage, MoveImage, ClearImage) over
// (x, y) w x h, counted against every texture page it touches while the
// watch is on; the count of such writes into page p (0..31: x / 64 + 16 *
// (y / 256)) since the start, so the watch knows when a page's texels may
// have changed.
void PC_NoteVramWrite(s32 x, s32 y, s32 w, s32 h);
u32 PC_VramPageWrites(int page);
// The count of such writes into any page.
u32 PC_VramWrites();

// Tags a textured quad (while the watch is on): 0 clears its tag. A quad
// carries its tag in its two padding words, which nothing else reads: the
// frames' thousands of quads are tagged and read back at no cost beyond
// the watch's test.
inline void PC_TagQuad(POLY_FT4* q, u32 tag) {
  if (!gTexelWatch) return;
  q->pad1 = static_cast<u16>(tag);
  q->pad2 = static_cast<u16>(tag >> 16);
}
inline u32 PC_QuadTag(const POLY_FT4& q) { return q.pad1 | static_cast<u32>(q.pad2) << 16; }
// Tags another primitive (a screen's own sprites, kept from frame to frame),
// and its tag, 0 when none.
void PC_TagPrim(const void* prim, u32 tag);
u32 PC_PrimTag(const void* prim);

}  // namespace KS_EDITION_NS
