/*
 * Loads the four FFmpeg shared libraries by versioned name on first use and fills one static table
 * with a pointer to every function listed in KS_FFMPEG_FUNCTIONS, each looked up in its own
 * library. Load stops at the first library that will not open, but it looks up every function even
 * after one is missing, so each missing name gets its own line before null is returned. PC_Ffmpeg
 * keeps Load's answer, the table or null, in a function-local static, so loading is tried only
 * once per process.
 */
#include "host/movie/ffmpeg_lib.h"

#include <cstdio>
#include <string>

#include "host/platform/library.h"

namespace {

// Each library by the major version of the headers it was built against:
// a library of another major version has another interface.
std::string LibraryName(const char* base, int major) {
  // A base of "avcodec" with major N gives "libavcodec.so.N".
  return std::string("lib") + base + ".so." + std::to_string(major);
}

const FfmpegLib* Load() {
  // Static, so the table PC_Ffmpeg hands out stays valid for the whole process.
  static FfmpegLib lib;
  struct Library {
    const char* base;
    int major;
    void* handle;
  } libraries[] = {
      {"avutil", LIBAVUTIL_VERSION_MAJOR, nullptr},
      {"avcodec", LIBAVCODEC_VERSION_MAJOR, nullptr},
      {"avformat", LIBAVFORMAT_VERSION_MAJOR, nullptr},
      {"swscale", LIBSWSCALE_VERSION_MAJOR, nullptr},
  };
  // Finds a library's handle by its base name; the macro passes the stringised first column of
  // each KS_FFMPEG_FUNCTIONS entry, so that column must match one base above, or the lookup gets a
  // null handle.
  auto handle = [&](const char* base) -> void* {
    for (Library& l : libraries)
      if (std::string(l.base) == base) return l.handle;
    return nullptr;
  };
  // Opened in array order (avutil, avcodec, avformat, swscale); the first failure ends the load,
  // with OpenLibrary's reason in `why`.
  for (Library& l : libraries) {
    const std::string name = LibraryName(l.base, l.major);
    const char* why = "";
    l.handle = platform::OpenLibrary(name.c_str(), &why);
    if (!l.handle) {
      std::fprintf(stderr, "[FFmpeg] cannot load %s (%s) -- HD movies and movie files are off\n", name.c_str(), why);
      return nullptr;
    }
  }
  // Stays true only if every symbol resolves.
  bool ok = true;
#define KS_FFMPEG_LOAD(library, name)                                                                     \
  lib.name = reinterpret_cast<decltype(lib.name)>(platform::LibrarySymbol(handle(#library), #name));      \
  if (!lib.name) {                                                                                        \
    std::fprintf(stderr, "[FFmpeg] lib%s has no %s -- HD movies and movie files are off\n", #library, #name); \
    ok = false;                                                                                           \
  }
  // One lookup per X entry; a missing symbol leaves its member null and clears `ok`.
  KS_FFMPEG_FUNCTIONS(KS_FFMPEG_LOAD)
#undef KS_FFMPEG_LOAD
  return ok ? &lib : nullptr;
}

}  // namespace

const FfmpegLib* PC_Ffmpeg() {
  // The static is initialised once, and C++ makes concurrent first callers wait for that one Load,
  // so all callers get the same pointer; a failed load is not retried.
  static const FfmpegLib* const lib = Load();
  return lib;
}
