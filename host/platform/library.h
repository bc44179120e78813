// Shared libraries loaded while the program runs, for dependencies only a few
// runs need: loading them at every start would cost each program (and each
// test and tool run) their whole dependency tree.
#pragma once

namespace platform {

// The library of that file name (searched as the system loader searches);
// null when it cannot be loaded, with the loader's reason in *why (when given).
void* OpenLibrary(const char* name, const char** why = nullptr);
// The address of `symbol` in a library OpenLibrary gave; null when missing.
void* LibrarySymbol(void* library, const char* symbol);

}  // namespace platform
