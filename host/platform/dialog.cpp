/*
 * Shows an error message box only when a display seems reachable.
 */
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "host/platform/platform.h"

namespace platform {

static bool DisplayAvailable() {
  const char* driver = getenv("SDL_VIDEODRIVER");
  // SDL's dummy and offscreen drivers have no screen to show it on.
  if (driver && (strcmp(driver, "dummy") == 0 || strcmp(driver, "offscreen") == 0)) return false;
  const char* x = getenv("DISPLAY");
  const char* w = getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

void ErrorDialog(const char* title, const char* text) {
  if (!DisplayAvailable()) return;
  // With a null parent window, the box stands alone.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}

}  // namespace platform
