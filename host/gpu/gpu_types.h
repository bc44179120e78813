// Plain data types of the console graphics interface, with the byte layouts
// the game fills and the GPU trace stores byte for byte. They carry no state,
// so they live outside the edition namespaces and tools can use them too.
#pragma once

#include <cstddef>

#include "base/types.h"

// Link word of an ordering table or of a primitive's tag: 0 ends the chain,
// 1..65535 index the frame's token registry.
using OtToken = u32;

// Rectangle in video memory; widths count 16-bit pixels.
struct RECT {
  s16 x, y, w, h;
};

struct DRAWENV {
  RECT clip;      // drawing area: clip rectangle of every primitive
  s16 ofs[2];     // drawing offset added to primitive positions
  RECT tw;        // texture window (stored only)
  u16 tpage;      // stored only
  u8 dtd;         // dithering: sets the draw mode's dither flag
  u8 dfe;         // stored only
  u8 isbg;        // stored only: no clearing is done
  u8 r0, g0, b0;  // stored only
  u8 dr_env[64];  // stored only
};

struct DISPENV {
  RECT disp;  // the rectangle of video memory that is presented
  RECT screen;
  u8 isinter;
  u8 isrgb24;
  u8 pad0, pad1;
};

struct TIM_IMAGE {
  u32 mode;     // the TIM's flag word
  RECT* crect;  // CLUT rectangle, or null
  u32* caddr;   // CLUT pixels, or null
  RECT* prect;  // image rectangle
  u32* paddr;   // image pixels, or null
};

// GpuPrimKind: bits 0-6 of a primitive's kind byte (byte 7); bit 7 marks the
// primitive semi-transparent.
enum GpuPrimKind : u32 {
  kPrimPolyF4 = 1,   // flat-coloured quad
  kPrimPolyFT4 = 2,  // textured quad
  kPrimSprt = 3,     // textured rectangle of free size
  kPrimTile = 4,     // flat-coloured rectangle
  kPrimDrMode = 5,   // draw-mode change
};
inline constexpr u8 kPrimSemiBit = 0x80;

// Every primitive starts with this header.
struct GpuPrimitive {
  OtToken tag;  // next item of the chain
  u8 r0, g0, b0;
  u8 code;  // kind byte
};

struct POLY_F4 {
  OtToken tag;
  u8 r0, g0, b0, code;
  s16 x0, y0, x1, y1, x2, y2, x3, y3;
};

struct POLY_FT4 {
  OtToken tag;
  u8 r0, g0, b0, code;
  s16 x0, y0;
  u8 u0, v0;
  u16 clut;
  s16 x1, y1;
  u8 u1, v1;
  u16 tpage;
  s16 x2, y2;
  u8 u2, v2;
  u16 pad1;
  s16 x3, y3;
  u8 u3, v3;
  u16 pad2;
};

struct SPRT {
  OtToken tag;
  u8 r0, g0, b0, code;
  s16 x0, y0;
  u8 u0, v0;
  u16 clut;
  s16 w, h;
};

struct TILE {
  OtToken tag;
  u8 r0, g0, b0, code;
  s16 x0, y0, w, h;
};

// Bytes 4-6 hold the 24-bit mode word (byte 4 lowest): bits 0-4 window mask
// x, 5-9 mask y, 10-14 offset x, 15-19 offset y (units of 8 texels), bit 22
// dithering, bit 23 the window fields are present.
struct DR_MODE {
  OtToken tag;
  u8 mode[3];
  u8 code;
  u32 tpage;
};

inline constexpr u32 kDrModeDither = 1u << 22;
inline constexpr u32 kDrModeWindow = 1u << 23;

// Byte size of a primitive of kinds 1-5, 0 for any other kind.
constexpr u32 GpuPrimSize(u32 kind) {
  switch (kind) {
    case kPrimPolyF4: return sizeof(POLY_F4);
    case kPrimPolyFT4: return sizeof(POLY_FT4);
    case kPrimSprt: return sizeof(SPRT);
    case kPrimTile: return sizeof(TILE);
    case kPrimDrMode: return sizeof(DR_MODE);
    default: return 0;
  }
}

// A primitive's kind and semi-transparency from its kind byte, as the
// ordering-table walker draws it. 0x2c and 0x2e are the console's own
// command codes for a textured quad, written by game code that fills the
// kind byte directly.
struct GpuDecodedKind {
  u32 kind;
  s32 semi;
};
constexpr GpuDecodedKind GpuDecodeKind(u8 code) {
  if (code == 0x2c) return {kPrimPolyFT4, 0};
  if (code == 0x2e) return {kPrimPolyFT4, 1};
  return {static_cast<u32>(code & 0x7f), static_cast<s32>(code >> 7)};
}

// The kind a GPU trace's 'P' record is drawn as when replayed: its own kind
// byte decides (the record's header is not read), and a payload shorter than
// that kind's primitive (or than the 8-byte header) is not drawn at all: -1.
// The replay and every tool that reads a trace as the replay would (the
// cut) ask here, so they never disagree about a damaged record.
constexpr s32 GpuTracePrimKind(const u8* payload, std::size_t size) {
  if (size < sizeof(GpuPrimitive)) return -1;
  const u32 kind = GpuDecodeKind(payload[7]).kind;
  const u32 needed = GpuPrimSize(kind) ? GpuPrimSize(kind) : static_cast<u32>(sizeof(GpuPrimitive));
  return size < needed ? -1 : static_cast<s32>(kind);
}

// One vertex handed to the rasteriser: position in native pixels before the
// drawing offset, texture coordinates in texels (may exceed 255 for sprites).
struct RasterVertex {
  double x, y, u, v;
};

// Where and how a primitive is drawn.
struct RasterTarget {
  s32 clipX, clipY, clipW, clipH;  // drawing area in native pixels
  s32 offsetX, offsetY;            // drawing offset in native pixels
  s32 dither;
  s32 windowMaskX, windowMaskY, windowOffsetX, windowOffsetY;  // units of 8 texels
  s32 hires;  // 0: gVram; 1: the high-resolution video memory
  s32 scale;  // 1..4, used only when hires is 1
};

static_assert(sizeof(RECT) == 8);
static_assert(sizeof(DRAWENV) == 92 && offsetof(DRAWENV, dtd) == 22 && offsetof(DRAWENV, dr_env) == 28);
static_assert(sizeof(DISPENV) == 20);
static_assert(sizeof(POLY_F4) == 24 && sizeof(POLY_FT4) == 40 && sizeof(SPRT) == 20);
static_assert(sizeof(TILE) == 16 && sizeof(DR_MODE) == 12);
static_assert(offsetof(POLY_FT4, tpage) == 22 && offsetof(POLY_FT4, x3) == 32);
static_assert(sizeof(RasterTarget) == 13 * 4 && sizeof(RasterVertex) == 32);
