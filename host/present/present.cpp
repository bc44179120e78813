/*
 * Builds each frame in the shared RGB present buffer and draws it into the window. The source is a
 * 15-bit movie frame, an RGB movie frame or the clipped video-memory rectangle, chosen from
 * gPresentSource. Movie frames get their subtitle cues; every frame gets the status lines and the
 * open overlay. PC_GpuSubmit then draws the buffer letterboxed, before the swap.
 */
#include "host/present/present.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstring>

#include "host/gpu/frame_hooks.h"
#include "host/movie/hd_video.h"
#include "host/movie/movie_subs.h"
#include "host/platform/clock.h"
#include "host/platform/switches.h"
#include "host/present/osd.h"
#include "host/present/overlay_hooks.h"
#include "host/present/present_buffer.h"
#include "host/present/subtitle_draw.h"
#include "host/present/window.h"

namespace KS_EDITION_NS {

// Null pointers or a zero size here mean no movie, so video memory is shown.
PresentSource gPresentSource;

namespace {

constexpr int kMaxCues = 2;
constexpr u32 kPresentsPerReport = 120;

struct PresentTiming {
  int timeSwitch = -1;  // KS_PRESENT_TIME: -1 unread
  int camOsdSwitch = -1;  // KS_CAM_OSD
  u32 count = 0;
  double convertMs = 0, overlaysMs = 0, submitMs = 0;
};

PresentTiming gPresentTiming;

// Widens a 5-bit channel to 8 bits by repeating its top bits in the low ones: 31 gives 255, 16
// gives 132.
inline u8 Widen5(u32 c5) { return static_cast<u8>(c5 << 3 | c5 >> 2); }

void DrawStatusLines(s32 W, s32 H) {
  if (gPresentTiming.camOsdSwitch < 0) gPresentTiming.camOsdSwitch = ks::EnvValue("KS_CAM_OSD") ? 1 : 0;
  if (gPresentTiming.camOsdSwitch && gCamOsdText[0]) PC_OsdDrawTextEx(W, H, 2, 2, 1, gCamOsdText, 32, 32, 1);

  const int speed = gPresentBattleSpeed();
  if (speed > 1) {
    char text[16];
    // % 10 keeps one digit, so the text is always 15 characters and the right-aligned position
    // below holds.
    snprintf(text, sizeof text, "BATTLE SPEED X%d", speed % 10);
    // Cells are 12 pixels wide at scale 2: the line ends 4 pixels from the edge.
    PC_OsdDrawTextEx(W, H, W - 4 - 12 * 15, 4, 2, text, 255, 255, 0);
  }
  if (gOverlayIsOpen()) gOverlayDraw(W, H);
}

void ReportTiming(double t0, double t1, double t2, double t3) {
  PresentTiming& t = gPresentTiming;
  t.convertMs += t1 - t0;
  t.overlaysMs += t2 - t1;
  t.submitMs += t3 - t2;
  t.count++;
  // Averages are printed every 120 presents, then the sums and the count start over.
  if (t.count < kPresentsPerReport) return;
  const double n = t.count;
  fprintf(stderr, "[present] convert=%.2f osd+ovl=%.2f submit+present=%.2f total=%.2f ms/frame (%u frames)\n",
          t.convertMs / n, t.overlaysMs / n, t.submitMs / n, (t.convertMs + t.overlaysMs + t.submitMs) / n, t.count);
  t.convertMs = t.overlaysMs = t.submitMs = 0;
  t.count = 0;
}

}  // namespace

int PC_PresentClipRect(s32 stride, s32 rows, s32* x, s32* y, s32* w, s32* h) {
  // The ends are computed in s64, so x + w cannot overflow. For example, x = -10, w = 50 with
  // stride 320 becomes x = 0, w = 40.
  s64 x0 = *x, y0 = *y, x1 = x0 + *w, y1 = y0 + *h;
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > stride) x1 = stride;
  if (y1 > rows) y1 = rows;
  if (x1 <= x0 || y1 <= y0) return 0;
  *x = static_cast<s32>(x0);
  *y = static_cast<s32>(y0);
  *w = static_cast<s32>(x1 - x0);
  *h = static_cast<s32>(y1 - y0);
  return 1;
}

void PC_SetMovieFrame15(const u16* frame, s32 width, s32 height) {
  gPresentSource = {frame, nullptr, width, height};
}

void PC_SetMovieFrameRgb(const u8* frame, s32 width, s32 height) {
  gPresentSource = {nullptr, frame, width, height};
}

// Clears the source only when the withdrawn pixels are still what is shown, so a source set since
// is kept.
void (*gHdVideoUnshow)(const u8* pixels) = [](const u8* pixels) {
  if (gPresentSource.frameRgb == pixels) PC_SetMovieFrame15(nullptr, 0, 0);
};

PresentViewport PC_PresentViewport(s32 pictureW, s32 pictureH, s32 drawableW, s32 drawableH) {
  const s32 dw = drawableW < 1 ? 1 : drawableW;
  const s32 dh = drawableH < 1 ? 1 : drawableH;
  const float a = static_cast<float>(pictureW) / static_cast<float>(pictureH);
  // fitH is the height at full width. When it exceeds the drawable, the picture fills the height
  // instead: 320 x 240 in 1920 x 1080 gives fitH 1440, so the viewport is {240, 0, 1440, 1080}.
  const s32 fitH = static_cast<s32>(static_cast<float>(dw) / a + 0.5f);
  if (fitH > dh) {
    const s32 viewW = static_cast<s32>(static_cast<float>(dh) * a + 0.5f);
    return {(dw - viewW) / 2, 0, viewW, dh};
  }
  return {0, (dh - fitH) / 2, dw, fitH};
}

void PC_PresentConvert15(const u16* src, s32 rowLength, s32 x0, s32 y0, s32 W, s32 H, int shift) {
  u8* out = gPresentBuffer.pixels;
  for (s32 r = 0; r < H; r++) {
    // With shift 2 each source pixel covers a 4 x 4 block. Rows go through PC_PresentPixelOffset
    // because the buffer stores its bottom row first.
    const u16* row = src + static_cast<s64>(y0 + (r >> shift)) * rowLength + x0;
    u8* dst = out + PC_PresentPixelOffset(W, H, 0, r);
    for (s32 c = 0; c < W; c++) {
      const u32 p = row[c >> shift];
      dst[0] = Widen5(p & 31);
      dst[1] = Widen5((p >> 5) & 31);
      dst[2] = Widen5((p >> 10) & 31);
      dst += 3;
    }
  }
}

void PC_GpuSubmit(s32 W, s32 H) {
  int dw = W, dh = H;
  SDL_GL_GetDrawableSize(gGpuWindow, &dw, &dh);
  if (dw < 1) dw = 1;
  if (dh < 1) dh = 1;
  const PresentViewport v = PC_PresentViewport(W, H, dw, dh);
  glViewport(0, 0, dw, dh);
  // The whole drawable is cleared before the viewport narrows, so the bars hold no old picture.
  glClear(GL_COLOR_BUFFER_BIT);
  glViewport(v.x, v.y, v.w, v.h);
  glPixelZoom(static_cast<float>(v.w) / static_cast<float>(W), static_cast<float>(v.h) / static_cast<float>(H));
  glRasterPos2f(-1.0f, -1.0f);
  // Rows of W * 3 bytes are not padded to four bytes, so the unpack alignment must be 1.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glDrawPixels(W, H, GL_RGB, GL_UNSIGNED_BYTE, gPresentBuffer.pixels);
}

void PresentFrame(const u16* memory, s32 stride, s32 rows, s32 x, s32 y, s32 w, s32 h) {
  if (!PC_GpuHasWindow()) return;
  PresentTiming& timing = gPresentTiming;
  if (timing.timeSwitch < 0) timing.timeSwitch = ks::EnvValue("KS_PRESENT_TIME") ? 1 : 0;
  const double t0 = timing.timeSwitch ? platform::MonotonicMs() : 0;

  // A subtitled native movie is enlarged four times so the text is legible.
  const int magnify = PC_MovieSubsPresent() ? 4 : 1;
  // Copied once, so every test and conversion below uses the same source.
  const PresentSource src = gPresentSource;
  const bool movie15 = src.frame15 && src.width > 0 && src.height > 0;
  const bool movieRgb = !movie15 && src.frameRgb && src.width > 0 && src.height > 0;
  // The pump comes before any pixel is touched: it may end the process
  // (window closed) or open the overlay (ESC), which this frame then draws.
  PumpEvents();
  s32 W, H;
  if (movie15) {
    W = src.width * magnify;
    H = src.height * magnify;
  } else if (movieRgb) {
    W = src.width;
    H = src.height;
  } else {
    if (w < 1 || h < 1) return;
    if (!PC_PresentClipRect(stride, rows, &x, &y, &w, &h)) return;
    W = w;
    H = h;
  }

  // When the buffer cannot hold W x H x 3 bytes, the frame is skipped without a swap.
  if (!PC_PresentBufferReserve(static_cast<s64>(W) * H * 3)) return;
  if (movieRgb) {
    const size_t rowBytes = static_cast<size_t>(W) * 3;
    for (s32 i = 0; i < H; i++)
      std::memcpy(gPresentBuffer.pixels + PC_PresentPixelOffset(W, H, 0, i), src.frameRgb + rowBytes * i, rowBytes);
  } else if (movie15) {
    PC_PresentConvert15(src.frame15, src.width, 0, 0, W, H, magnify == 4 ? 2 : 0);
  } else {
    PC_PresentConvert15(memory, stride, x, y, W, H, 0);
  }

  // Subtitles are drawn only over movies, and before the status lines, so the status lines stay on
  // top.
  if (movie15 || movieRgb) {
    const SubtitleCue* cues[kMaxCues];
    const int n = PC_MovieSubsActiveCues(cues, kMaxCues);
    for (int i = 0; i < n && i < kMaxCues; i++) PC_PresentDrawCue(cues[i], W, H);
  }

  // The middle interval covers the status lines, the overlay and the GL draw; the last covers the
  // swap.
  const double t1 = timing.timeSwitch ? platform::MonotonicMs() : 0;
  DrawStatusLines(W, H);
  PC_GpuSubmit(W, H);
  const double t2 = timing.timeSwitch ? platform::MonotonicMs() : 0;
  SDL_GL_SwapWindow(gGpuWindow);
  if (timing.timeSwitch) ReportTiming(t0, t1, t2, platform::MonotonicMs());
}

void (*gGpuPresentFrame)(const u16* memory, s32 stride, s32 rows, s32 x, s32 y, s32 w, s32 h) = PresentFrame;

}  // namespace KS_EDITION_NS
