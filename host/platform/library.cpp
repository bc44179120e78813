/*
 * Wraps SDL's shared-object loader to open a library, reporting SDL's error text on failure, and
 * to look up symbols.
 */
#include "host/platform/library.h"

#include <SDL.h>

namespace platform {

void* OpenLibrary(const char* name, const char** why) {
  void* library = SDL_LoadObject(name);
  if (!library && why) *why = SDL_GetError();
  return library;
}

// A null library gives null without asking SDL.
void* LibrarySymbol(void* library, const char* symbol) { return library ? SDL_LoadFunction(library, symbol) : nullptr; }

}  // namespace platform
