// Writing console pixels as a binary PPM picture (the dumps of video memory,
// of the high-resolution memory and of HD regions share it).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/types.h"

enum class PpmResult { kWritten, kNotCreated, kWriteFailed };

// Writes w x h console pixels (rows `stride` pixels apart, top row first) to
// `path`, each channel as (c & 31) << 3, through the one writer
// (host/platform/output_file.h): whole or not at all. A file that cannot be
// created, or is refused (a device, a folder, a file the process reads),
// gives kNotCreated; any failed write or sync gives kWriteFailed, and the
// file is left as it was. `why`, when given, takes the reason of a failure
// (the system's, or the refusal's: "it is a folder").
PpmResult PC_WritePpm15(const char* path, const u16* pixels, s32 stride, s32 w, s32 h, std::string* why = nullptr);

// A picture dump's name is at most this long; a longer one is not written.
inline constexpr std::size_t kDumpNameMax = 511;

// One picture dump of the video memory: PC_WritePpm15 into
// "DIR/ks_KIND_INDEX5_fFRAME6.ppm" ("ks_..." in the working folder when
// `dir` is empty), then one line on standard error led by `tag`
// ("[vramdump]"): "wrote NAME", "cannot create NAME: WHY" or "write failed:
// NAME: WHY". A name longer than kDumpNameMax is never cut to fit: cut, it
// could be another file's name, which the dump would replace. It is not
// written, and the line says "the name is longer than 511 characters".
PpmResult PC_WritePpmDump(const char* tag, const std::string& dir, const char* kind, s32 index, u32 frame,
                          const u16* pixels, s32 stride, s32 w, s32 h);

// The same picture as the bytes of a PPM file, for a writer that puts a file
// in place whole (host/platform/output_file.h).
std::vector<u8> PC_PpmBytes15(const u16* pixels, s32 stride, s32 w, s32 h);
