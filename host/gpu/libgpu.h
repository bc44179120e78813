// The console graphics interface as the game logic calls it: video memory,
// drawing and display environments, transfers, texture-page and CLUT words,
// primitive builders, TIM images and DrawOTag. Names and signatures are the
// console's, so game code calls them unchanged.
#pragma once

#include "base/edition.h"
#include "host/gpu/gpu_types.h"
#include "host/gpu/ordering_table.h"

namespace KS_EDITION_NS {

inline constexpr int kVramWidth = 1024;
inline constexpr int kVramHeight = 512;
inline constexpr int kVramPixels = kVramWidth * kVramHeight;

// Row-major: pixel (x, y) is gVram[y * 1024 + x]. Pixel format: host/gpu/pixel.h.
extern u16 gVram[kVramPixels];
extern DRAWENV gDrawEnv;  // the environment last put
extern DISPENV gDispEnv;

// The draw-mode state that DR_MODE primitives (and PutDrawEnv's dtd) set; it
// carries over from frame to frame.
struct GpuDrawMode {
  u32 tpage;  // texture-page word of the last DR_MODE
  s32 abr;    // semi-transparency mode 0-3 from that tpage
  s32 dither;
  s32 windowMaskX, windowMaskY, windowOffsetX, windowOffsetY;  // 0-31 each
};
extern GpuDrawMode gDrawMode;

// Number of DrawOTag calls so far; the first frame is frame 1.
extern u32 gGpuFrame;

// Environments.
int ResetGraph(int mode);
DRAWENV* SetDefDrawEnv(DRAWENV* env, int x, int y, int w, int h);
DISPENV* SetDefDispEnv(DISPENV* env, int x, int y, int w, int h);
DRAWENV* PutDrawEnv(DRAWENV* env);
DISPENV* PutDispEnv(DISPENV* env);
DISPENV* GetDispEnv(DISPENV* env);
void SetDispMask(int mask);
int SetGraphDebug(int level);
int DrawSync(int mode);

// Words and primitive builders.
u16 GetTPage(int tp, int abr, int x, int y);
u16 GetClut(int x, int y);
void SetDrawMode(DR_MODE* p, int dfe, int dtd, int tpage, const RECT* tw);
void SetPolyF4(POLY_F4* p);
void SetPolyFT4(POLY_FT4* p);
void SetSprt(SPRT* p);
void SetTile(TILE* p);
void SetSemiTrans(void* p, int abe);

// Transfers; each returns 0. Parts of a rectangle outside video memory are
// skipped (StoreImage returns 0 for them).
int LoadImage(const RECT* rect, u32* pixels);
int StoreImage(const RECT* rect, u32* pixels);
int MoveImage(const RECT* rect, int x, int y);
int ClearImage(const RECT* rect, u8 r, u8 g, u8 b);

// TIM images.
int OpenTIM(u32* address);
TIM_IMAGE* ReadTIM(TIM_IMAGE* tim);
// Address of the block after a valid block, else null.
u32* PC_ParseTimBlock(u32* block, RECT* rectOut, u32** pixelsOut);

// The console's debug text is not shown.
int FntPrint(const char* format, ...);
int FntFlush(int id);

// Walks the chain that starts at `ot`'s word, draws every primitive into
// gVram, then ends the frame (trace mark, flush, timing, dumps, present).
void DrawOTag(OtToken* ot);

}  // namespace KS_EDITION_NS
