#include "host/present/window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "host/gpu/frame_hooks.h"
#include "host/gpu/hires_vram.h"
#include "host/platform/platform.h"
#include "host/present/overlay_hooks.h"
#include "host/platform/switches.h"

namespace KS_EDITION_NS {

SDL_Window* gGpuWindow;
SDL_GLContext gGpuContext;
s32 gGpuWindowedWidth;
s32 gGpuWindowedHeight;
s32 gGpuScale = 2;
s32 gGpuFullscreen;

namespace {

s32 ClampScale(long n) {
  if (n < GPU_SCALE_MIN) return GPU_SCALE_MIN;
  if (n > GPU_SCALE_MAX) return GPU_SCALE_MAX;
  return static_cast<s32>(n);
}

void RecordWindowedSize() {
  gGpuWindowedWidth = GPU_BASE_WIDTH * gGpuScale;
  gGpuWindowedHeight = GPU_BASE_HEIGHT * gGpuScale;
}

const char* GlText(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "unknown";
}

}  // namespace

void PC_GpuReadWindowSettings() {
  gGpuScale = ClampScale(ks::EnvLeadingInt("KS_SCALE", 2));
  gGpuFullscreen = ks::EnvFirstCharOne("KS_FULLSCREEN") ? 1 : 0;
  PC_SetInternalScale(PC_InternalScaleSetting());
}

int PC_GpuOpenWindow(s32 baseWidth, s32 baseHeight, const char* title) {
  SDL_SetMainReady();
  // SDL would turn SIGINT and SIGTERM into a quit event that only the next
  // event pump sees; left alone, they end the process at once, also while
  // no frame is running.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "PC_Gpu: SDL video init failed (no display?): %s\n", SDL_GetError());
    return 0;
  }

  PC_GpuReadWindowSettings();

  // No GL attributes are asked for: SDL's defaults suit glDrawPixels.
  gGpuWindow = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       baseWidth * gGpuScale, baseHeight * gGpuScale,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!gGpuWindow) {
    fprintf(stderr, "PC_Gpu: could not open a window: %s\n", SDL_GetError());
    return 0;
  }
  RecordWindowedSize();
  if (gGpuFullscreen) SDL_SetWindowFullscreen(gGpuWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);

  gGpuContext = SDL_GL_CreateContext(gGpuWindow);
  if (!gGpuContext) {
    fprintf(stderr, "PC_Gpu: OpenGL context creation failed: %s\n", SDL_GetError());
    SDL_DestroyWindow(gGpuWindow);
    gGpuWindow = nullptr;
    return 0;
  }
  // Every way out of the program ends in exit(): the window goes with it.
  static bool closeAtExit = false;
  if (!closeAtExit) closeAtExit = std::atexit(PC_GpuCloseWindow) == 0;
  // VSync paces the game; a swap must never wait for the display.
  SDL_GL_SetSwapInterval(0);
  fprintf(stderr, "PC_Gpu: GL vendor=%s renderer=%s version=%s\n", GlText(GL_VENDOR), GlText(GL_RENDERER),
          GlText(GL_VERSION));
  glViewport(0, 0, gGpuWindowedWidth, gGpuWindowedHeight);
  return 1;
}

void PC_GpuCloseWindow() {
  if (!gGpuWindow) return;
  if (gGpuContext) SDL_GL_DeleteContext(gGpuContext);
  SDL_DestroyWindow(gGpuWindow);
  gGpuContext = nullptr;
  gGpuWindow = nullptr;
  SDL_Quit();
}

void PC_GpuGetWindowSize(s32* width, s32* height, s32* scale) {
  if (width) *width = gGpuWindowedWidth;
  if (height) *height = gGpuWindowedHeight;
  if (scale) *scale = gGpuScale;
}

void PC_GpuSetWindowScale(int n) {
  gGpuScale = ClampScale(n);
  RecordWindowedSize();
  if (gGpuWindow && !gGpuFullscreen)
    SDL_SetWindowSize(gGpuWindow, gGpuWindowedWidth, gGpuWindowedHeight);
}

void PC_GpuSetFullscreen(int on) {
  gGpuFullscreen = on != 0;
  if (!gGpuWindow) return;
  if (gGpuFullscreen) {
    SDL_SetWindowFullscreen(gGpuWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(gGpuWindow, 0);
    SDL_SetWindowSize(gGpuWindow, gGpuWindowedWidth, gGpuWindowedHeight);
  }
}

int PC_GetCpuCount() {
  // The CPUs the process may use: SDL counts every CPU of the machine, so a
  // game kept to two of them would start a band thread for each of the rest.
  int n = platform::UsableCpuCount();
  if (n <= 0) n = SDL_GetCPUCount();
  return n > 0 ? n : 1;
}

int (*gGpuCpuCount)() = PC_GetCpuCount;

void PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) std::exit(0);
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) gOverlayOnEscape();
  }
}

}  // namespace KS_EDITION_NS
