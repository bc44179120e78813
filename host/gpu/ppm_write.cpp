/*
 * Turns 15-bit console pixels into binary PPM bytes and puts them on disk through the platform
 * output writer, which replaces a file whole or not at all. PC_PpmBytes15 builds the header and
 * the pixel bytes. PC_WritePpm15 opens the output, writes those bytes and commits them, mapping
 * the outcome to a PpmResult. PC_WritePpmDump builds the dump's file name, refuses one that is too
 * long, and reports the result on standard error.
 */
#include "host/gpu/ppm_write.h"

#include <cstdio>
#include <string>
#include <vector>

#include "host/gpu/pixel.h"
#include "host/platform/output_file.h"

std::vector<u8> PC_PpmBytes15(const u16* pixels, s32 stride, s32 w, s32 h) {
  // For a 320 x 240 picture the header is "P6\n320 240\n255\n", followed by 320 * 240 * 3 = 230400
  // pixel bytes.
  const std::string head = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  std::vector<u8> out(head.begin(), head.end());
  out.reserve(out.size() + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  for (s32 y = 0; y < h; y++) {
    // Because rows start `stride` pixels apart, a sub-rectangle of gVram (stride 1024) is read in
    // place.
    const u16* src = pixels + static_cast<size_t>(y) * stride;
    for (s32 x = 0; x < w; x++) {
      s32 r, g, b;
      PC_Rgb555Split(src[x], &r, &g, &b);
      out.push_back(static_cast<u8>(r));
      out.push_back(static_cast<u8>(g));
      out.push_back(static_cast<u8>(b));
    }
  }
  return out;
}

PpmResult PC_WritePpm15(const char* path, const u16* pixels, s32 stride, s32 w, s32 h, std::string* why) {
  // Whole or not at all, never over a file the process reads (the writer).
  platform::OutputFile out;
  PpmResult result = PpmResult::kWritten;
  if (!platform::OutputOpen(&out, path)) {
    result = PpmResult::kNotCreated;
  } else {
    const std::vector<u8> bytes = PC_PpmBytes15(pixels, stride, w, h);
    // A short write counts as a failure, and OutputCommit is told so through `ok`.
    const bool ok = platform::FileWrite(out.file, bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
    // Only a commit that reports kNotReplaced becomes kWriteFailed.
    if (platform::OutputCommit(&out, ok) == platform::kNotReplaced) result = PpmResult::kWriteFailed;
  }
  // The writer is asked for a reason only after a failure.
  if (why && result != PpmResult::kWritten) *why = platform::OutputReason(&out);
  return result;
}

PpmResult PC_WritePpmDump(const char* tag, const std::string& dir, const char* kind, s32 index, u32 frame,
                          const u16* pixels, s32 stride, s32 w, s32 h) {
  char file[64];
  // For example, kind "vram", index 3 and frame 120 give "ks_vram_00003_f000120.ppm".
  std::snprintf(file, sizeof file, "ks_%s_%05d_f%06u.ppm", kind, index, frame);
  const std::string name = dir.empty() ? std::string(file) : dir + "/" + file;
  if (name.size() > kDumpNameMax) {
    std::fprintf(stderr, "%s cannot create %s: the name is longer than %zu characters\n", tag, name.c_str(),
                 kDumpNameMax);
    return PpmResult::kNotCreated;
  }
  std::string why;
  const PpmResult result = PC_WritePpm15(name.c_str(), pixels, stride, w, h, &why);
  switch (result) {
    case PpmResult::kWritten: std::fprintf(stderr, "%s wrote %s\n", tag, name.c_str()); break;
    case PpmResult::kWriteFailed:
      std::fprintf(stderr, "%s write failed: %s: %s\n", tag, name.c_str(), why.c_str());
      break;
    case PpmResult::kNotCreated:
      std::fprintf(stderr, "%s cannot create %s: %s\n", tag, name.c_str(), why.c_str());
      break;
  }
  return result;
}
