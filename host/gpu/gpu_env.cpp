// Environments, texture-page and CLUT words, primitive builders and the calls
// that exist only so the game's calls have a target.
#include <cstring>

#include "host/gpu/libgpu.h"
#include "host/gpu/trace.h"

namespace KS_EDITION_NS {

// The environments last put by PutDrawEnv and PutDispEnv; ResetGraph zeroes both.
DRAWENV gDrawEnv;
DISPENV gDispEnv;

int ResetGraph(int) {
  std::memset(&gDispEnv, 0, sizeof gDispEnv);
  std::memset(&gDrawEnv, 0, sizeof gDrawEnv);
  return 0;
}

DRAWENV* SetDefDrawEnv(DRAWENV* env, int x, int y, int w, int h) {
  // Every other field, dtd included, is left zero; the offset is the clip rectangle's top-left, so
  // (0,240,320,240) gives ofs (0,240).
  std::memset(env, 0, sizeof *env);
  env->clip = {static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(w), static_cast<s16>(h)};
  env->ofs[0] = static_cast<s16>(x);
  env->ofs[1] = static_cast<s16>(y);
  return env;
}

DISPENV* SetDefDispEnv(DISPENV* env, int x, int y, int w, int h) {
  std::memset(env, 0, sizeof *env);
  env->disp = {static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(w), static_cast<s16>(h)};
  // The screen rectangle keeps only the size, placed at 0,0.
  env->screen = {0, 0, static_cast<s16>(w), static_cast<s16>(h)};
  return env;
}

DRAWENV* PutDrawEnv(DRAWENV* env) {
  PC_GpuTraceWrite('E', nullptr, 0, env, sizeof *env);
  std::memcpy(&gDrawEnv, env, sizeof gDrawEnv);
  // Any nonzero dtd sets the dither flag to 1.
  gDrawMode.dither = env->dtd ? 1 : 0;
  return env;
}

DISPENV* PutDispEnv(DISPENV* env) {
  std::memcpy(&gDispEnv, env, sizeof gDispEnv);
  return env;
}

DISPENV* GetDispEnv(DISPENV* env) {
  std::memcpy(env, &gDispEnv, sizeof gDispEnv);
  return env;
}

void SetDispMask(int) {}
int SetGraphDebug(int) { return 0; }
int DrawSync(int) { return 0; }  // drawing is finished when DrawOTag returns

u16 GetTPage(int tp, int abr, int x, int y) {
  // Bits 0-3 hold x in 64-pixel columns, bit 4 the 256-line half, bits 5-6 abr and bits 7-8 tp:
  // tp=1, abr=0, x=640, y=256 gives 128+16+10 = 0x9a.
  return static_cast<u16>(((tp & 3) << 7) | ((abr & 3) << 5) | ((x / 64) & 15) | (((y / 256) & 1) << 4));
}

// Bits 0-5 hold x in 16-pixel units and y starts at bit 6 unmasked: x=256, y=480 gives 30720+16 =
// 30736.
u16 GetClut(int x, int y) { return static_cast<u16>((y << 6) | ((x / 16) & 63)); }

void SetDrawMode(DR_MODE* p, int, int dtd, int tpage, const RECT* tw) {
  u32 mode = dtd ? kDrModeDither : 0;
  if (tw) {
    mode |= kDrModeWindow;
    // The mask comes from the window size in 8-texel units: a 64-wide window gives (256-64)>>3 =
    // 24.
    mode |= static_cast<u32>(((256 - tw->w) >> 3) & 31);
    mode |= static_cast<u32>(((256 - tw->h) >> 3) & 31) << 5;
    mode |= static_cast<u32>((tw->x >> 3) & 31) << 10;
    mode |= static_cast<u32>((tw->y >> 3) & 31) << 15;
  }
  p->tag = 0;
  p->mode[0] = static_cast<u8>(mode);
  p->mode[1] = static_cast<u8>(mode >> 8);
  p->mode[2] = static_cast<u8>(mode >> 16);
  p->code = kPrimDrMode;
  p->tpage = static_cast<u32>(tpage);
}

static void SetHeader(void* p, u8 kind) {
  auto* h = static_cast<GpuPrimitive*>(p);
  h->tag = 0;
  h->code = kind;
}

void SetPolyF4(POLY_F4* p) { SetHeader(p, kPrimPolyF4); }
void SetPolyFT4(POLY_FT4* p) { SetHeader(p, kPrimPolyFT4); }
void SetSprt(SPRT* p) { SetHeader(p, kPrimSprt); }
void SetTile(TILE* p) { SetHeader(p, kPrimTile); }

void SetSemiTrans(void* p, int abe) {
  auto* h = static_cast<GpuPrimitive*>(p);
  // Only bit 7 changes, so call this after the Set* builder, which rewrites the whole kind byte.
  h->code = static_cast<u8>(abe ? (h->code | kPrimSemiBit) : (h->code & ~kPrimSemiBit));
}

int FntPrint(const char*, ...) { return 0; }
int FntFlush(int) { return 0; }

}  // namespace KS_EDITION_NS
