// The game window: one SDL2 window with an OpenGL context at the console's
// picture size times a whole-number scale, or none at all (a headless run).
// Also the event pump that turns a closed window into a normal exit and the
// ESC key into the options overlay.
#pragma once

#include "base/edition.h"
#include "base/types.h"

// SDL's window and context, only named here (as pad.h names the controller).
struct SDL_Window;
typedef void* SDL_GLContext;

namespace KS_EDITION_NS {

inline constexpr s32 GPU_SCALE_MIN = 1;
inline constexpr s32 GPU_SCALE_MAX = 8;
inline constexpr s32 GPU_BASE_WIDTH = 320;
inline constexpr s32 GPU_BASE_HEIGHT = 240;

// SDL window handle: null until opened, null again when the context failed.
extern SDL_Window* gGpuWindow;
// OpenGL context: null unless the window opened completely.
extern SDL_GLContext gGpuContext;
// 320 x scale by 240 x scale, recorded at creation and at every scale change.
extern s32 gGpuWindowedWidth;
extern s32 gGpuWindowedHeight;
// The window scale 1..8; 2 until KS_SCALE is read. The options overlay's
// WINDOW SCALE row points here.
extern s32 gGpuScale;
// 1 while the window is (or is to be) desktop fullscreen. The FULLSCREEN row
// points here.
extern s32 gGpuFullscreen;

// Reads the window settings: KS_SCALE (2), KS_FULLSCREEN and
// KS_INTERNAL_SCALE (1). The window's opening does it first.
void PC_GpuReadWindowSettings();
// Opens the window and its context; 1 when both are ready, 0 for a headless
// run (the reason is on standard error). An open window is closed at the
// program's end, whatever the exit path (std::atexit).
int PC_GpuOpenWindow(s32 baseWidth, s32 baseHeight, const char* title);
// Deletes the context, closes the window and shuts SDL down; nothing
// without a window.
void PC_GpuCloseWindow();
// Any pointer may be null.
void PC_GpuGetWindowSize(s32* width, s32* height, s32* scale);
// The WINDOW SCALE row's handler: clamps to 1..8; resizes a window that is
// not fullscreen, else only remembers the windowed size.
void PC_GpuSetWindowScale(int n);
// The FULLSCREEN row's handler: desktop fullscreen on or off.
void PC_GpuSetFullscreen(int on);
// Logical processors the process may run on (its affinity mask), at least 1.
int PC_GetCpuCount();
// Drains the event queue: a closed window ends the process with status 0,
// ESC (not a key repeat) goes to the options overlay.
void PumpEvents();

// 1 when the window and its OpenGL context exist.
inline int PC_GpuHasWindow() { return gGpuWindow && gGpuContext; }

}  // namespace KS_EDITION_NS
