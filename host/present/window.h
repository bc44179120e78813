// The window module of PC_Gpu: one SDL2 window with an OpenGL context, or a
// headless run when none can be opened.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

// Opens the window at base size x scale; 1 when window and context are
// ready, 0 for a headless run (the reason is printed on a "PC_Gpu: " line).
int PC_GpuOpenWindow(s32 baseWidth, s32 baseHeight, const char* title);

// Windowed width, height and the window scale, each written when its pointer
// is given.
void PC_GpuGetWindowSize(s32* width, s32* height, s32* scale);

// 1 while the window is (or is to be) desktop fullscreen.
extern s32 gGpuFullscreen;

}  // namespace KS_EDITION_NS
