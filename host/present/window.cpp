#include "host/present/window.h"

#include <cstdio>

namespace KS_EDITION_NS {

s32 gGpuFullscreen = 0;

namespace {
s32 gWindowScale = 2;  // the scale stays 2 when no window is ever opened
s32 gWindowWidth = 0, gWindowHeight = 0;
}  // namespace

// Default until the window module lands: no window, the game runs headless.
int PC_GpuOpenWindow(s32, s32, const char*) {
  fprintf(stderr, "PC_Gpu: could not open a window: this build has no window module yet\n");
  return 0;
}

void PC_GpuGetWindowSize(s32* width, s32* height, s32* scale) {
  if (width) *width = gWindowWidth;
  if (height) *height = gWindowHeight;
  if (scale) *scale = gWindowScale;
}

}  // namespace KS_EDITION_NS
