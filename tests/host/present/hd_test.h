// Shared by the HD pack tests: a clean HD state, image files and uploads.
#pragma once

#include <gtest/gtest.h>
#include <webp/encode.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/gpu/hd_pack.h"
#include "host/gpu/hd_upload.h"
#include "host/gpu/hires_vram.h"
#include "host/gpu/libgpu.h"
#include "pc/menu/options_overlay.h"
#include "tests/support/test_support.h"

namespace KS_EDITION_NS {
namespace hdtest {

// Forgets every region, switch and pack answer (the loader must be idle).
inline void ResetHd() {
  gHdPack = {};
  gHdPackOption = 0;
  gHdUpload = {0, nullptr, 0, -1, 0, 0, 0};
  PC_HdForgetRegions();
  gHdHeldLimit = kHdHeldBytesMax;
}

inline u32 Rgba(u32 r, u32 g, u32 b, u32 a = 255) { return r | g << 8 | b << 16 | a << 24; }

inline std::string HashName(u64 hash) {
  char name[17];
  snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
  return name;
}

inline std::string HdiBytes(u32 w, u32 h, const std::vector<u32>& rgba) {
  std::string bytes = "HDI1";
  bytes.append(reinterpret_cast<const char*>(&w), 4);
  bytes.append(reinterpret_cast<const char*>(&h), 4);
  bytes.append(reinterpret_cast<const char*>(rgba.data()), rgba.size() * 4);
  return bytes;
}

inline std::string WebpBytes(int w, int h, const std::vector<u32>& rgba) {
  uint8_t* out = nullptr;
  const size_t n = WebPEncodeLosslessRGBA(reinterpret_cast<const uint8_t*>(rgba.data()), w, h, w * 4, &out);
  std::string bytes(reinterpret_cast<const char*>(out), n);
  WebPFree(out);
  return bytes;
}

// A w x h image of one colour.
inline std::vector<u32> Solid(int w, int h, u32 colour) { return std::vector<u32>(static_cast<size_t>(w) * h, colour); }

// Uploads w x h words through LoadImage; returns the upload hash.
inline u64 Upload(s32 x, s32 y, s32 w, s32 h, std::vector<u16> words) {
  const RECT rect = {static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(w), static_cast<s16>(h)};
  LoadImage(&rect, reinterpret_cast<u32*>(words.data()));
  return PC_HdUploadHash(words.data(), static_cast<s64>(w) * h);
}

// w x h words all of one value.
inline std::vector<u16> Words(s32 w, s32 h, u16 value) { return std::vector<u16>(static_cast<size_t>(w) * h, value); }

inline const HdRegion* RegionOf(u64 hash) {
  for (s32 i = 0; i < gHdRegionCount; i++)
    if (gHdRegions[i].hash == hash) return &gHdRegions[i];
  return nullptr;
}

}  // namespace hdtest
}  // namespace KS_EDITION_NS
