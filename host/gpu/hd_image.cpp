// HD images: finding, reading and decoding the ".webp" and ".hdi" files of a
// background folder, and converting their pixels to the console's format.
#include <sys/stat.h>
#include <webp/decode.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "host/gpu/hd_file.h"
#include "host/gpu/hd_upload.h"
#include "host/gpu/pixel.h"
#include "host/platform/platform.h"

namespace KS_EDITION_NS {

static_assert(std::endian::native == std::endian::little, "RGBA bytes are read as little-endian words");

namespace {

bool SizeAllowed(s64 w, s64 h) { return w >= 1 && h >= 1 && w <= kHdMaxSide && h <= kHdMaxSide && w * h <= kHdMaxPixels; }

bool ImagePath(char* path, const char* dir, u64 hash, const char* ext) {
  return PC_HdFormatPath(path, kHdImagePathSize, "%s/%016llx.%s", dir, static_cast<unsigned long long>(hash), ext);
}

// The hash's image file of one kind in `dir`, with its size; null when it is
// not there or not a regular file, and a .webp that is empty or larger than
// any image needs is refused before anything is allocated for it.
FILE* OpenImage(const char* dir, u64 hash, const char* ext, size_t* size) {
  char path[kHdImagePathSize];
  if (!ImagePath(path, dir, hash, ext)) return nullptr;
  FILE* f = PC_HdOpenRegular(path, size);
  if (f && ext[0] == 'w' && (*size == 0 || *size > static_cast<size_t>(kHdWebpMaxBytes))) {
    fclose(f);
    return nullptr;
  }
  return f;
}

// A .hdi header within limits, for a file long enough for its pixels.
bool ReadHdiHeader(FILE* f, size_t fileSize, u32* w, u32* h) {
  u8 header[12];
  if (fread(header, 1, sizeof header, f) != sizeof header || memcmp(header, "HDI1", 4) != 0) return false;
  memcpy(w, header + 4, 4);
  memcpy(h, header + 8, 4);
  return SizeAllowed(*w, *h) && fileSize >= sizeof header + static_cast<size_t>(*w) * *h * 4;
}

bool IsFile(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

int PC_HdImageExists(const char* dir, u64 hash) {
  char path[kHdImagePathSize];
  return (ImagePath(path, dir, hash, "webp") && IsFile(path)) || (ImagePath(path, dir, hash, "hdi") && IsFile(path));
}

u32* PC_HdDecodeWebp(const u8* data, size_t size, int* width, int* height) {
  int w = 0, h = 0;
  if (!WebPGetInfo(data, size, &w, &h) || !SizeAllowed(w, h)) return nullptr;
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  auto* out = static_cast<u32*>(malloc(bytes));
  if (!out) return nullptr;
  if (!WebPDecodeRGBAInto(data, size, reinterpret_cast<u8*>(out), bytes, w * 4)) {
    free(out);
    return nullptr;
  }
  *width = w;
  *height = h;
  return out;
}

u32* PC_HdReadWebp(const char* dir, u64 hash, int* width, int* height) {
  size_t size = 0;
  FILE* f = OpenImage(dir, hash, "webp", &size);
  if (!f) return nullptr;
  auto* data = static_cast<u8*>(malloc(size));
  const bool read = data && fread(data, 1, size, f) == size;
  fclose(f);
  u32* out = read ? PC_HdDecodeWebp(data, size, width, height) : nullptr;
  free(data);
  return out;
}

u32* PC_HdReadHdiStream(FILE* f, size_t fileSize, int* width, int* height) {
  u32 w, h;
  if (!ReadHdiHeader(f, fileSize, &w, &h)) return nullptr;  // cut short: refused before allocating
  const size_t count = static_cast<size_t>(w) * h;
  auto* out = static_cast<u32*>(malloc(count * 4));
  if (!out) return nullptr;
  if (fread(out, 4, count, f) != count) {
    free(out);
    return nullptr;
  }
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return out;
}

u32* PC_HdReadHdi(const char* dir, u64 hash, int* width, int* height) {
  size_t size = 0;
  FILE* f = OpenImage(dir, hash, "hdi", &size);
  if (!f) return nullptr;
  u32* out = PC_HdReadHdiStream(f, size, width, height);
  fclose(f);
  return out;
}

void PC_HdConvertRgbaInto(const u32* rgba, s64 count, u16* out) {
  s64 i = 0;
#if defined(__SSE2__)
  // Sixteen pixels a step, written out so that every build converts an image
  // of millions of pixels quickly, not only an optimised one.
  const __m128i five = _mm_set1_epi32(0x1F), green = _mm_set1_epi32(0x3E0), blue = _mm_set1_epi32(0x7C00);
  const __m128i nearBlack = _mm_set1_epi32(0x0421), zero = _mm_setzero_si128();
  const auto four = [&](const u32* from) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    __m128i c = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 3), five),
                             _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 6), green),
                                          _mm_and_si128(_mm_srli_epi32(p, 9), blue)));
    c = _mm_or_si128(c, _mm_and_si128(_mm_cmpeq_epi32(c, zero), nearBlack));
    return _mm_and_si128(c, _mm_srai_epi32(p, 31));
  };
  for (; i + 16 <= count; i += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(four(rgba + i), four(rgba + i + 4)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_packs_epi32(four(rgba + i + 8), four(rgba + i + 12)));
  }
#endif
  // Branch-free: alpha of 128 and above is bit 31.
  for (; i < count; i++) {
    const u32 p = rgba[i];
    const u32 c = ((p >> 3) & 0x1F) | ((p >> 6) & 0x3E0) | ((p >> 9) & 0x7C00);
    const u32 visible = c | (static_cast<u32>(c == 0) * 0x0421u);  // opaque black is not transparent
    out[i] = static_cast<u16>(visible & (0u - (p >> 31)));      // alpha below half: the transparent texel
  }
}

u16* PC_HdConvertRgba(const u32* rgba, s32 count) {
  auto* out = static_cast<u16*>(malloc(static_cast<size_t>(count > 0 ? count : 1) * sizeof(u16)));
  if (!out) return nullptr;
  PC_HdConvertRgbaInto(rgba, count, out);
  return out;
}

u16* PC_HdAllocatePixels(int width, int height) {
  return static_cast<u16*>(platform::AllocateBlock(static_cast<size_t>(width) * static_cast<size_t>(height) * 2));
}

void PC_HdReleasePixels(const u16* pixels, int width, int height) {
  platform::ReleaseBlock(const_cast<u16*>(pixels), static_cast<size_t>(width) * static_cast<size_t>(height) * 2);
}

namespace {

// A .webp file decoded to console pixels; every block it takes on the way
// goes back to the system before it returns.
const u16* LoadWebpPixels(const char* dir, u64 hash, int* width, int* height) {
  size_t size = 0;
  FILE* f = OpenImage(dir, hash, "webp", &size);
  if (!f) return nullptr;
  auto* data = static_cast<u8*>(platform::AllocateBlock(size));
  const bool read = data && fread(data, 1, size, f) == size;
  fclose(f);
  int w = 0, h = 0;
  u16* pixels = nullptr;
  if (read && WebPGetInfo(data, size, &w, &h) && SizeAllowed(w, h)) {
    const size_t rgbaBytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    auto* rgba = static_cast<u32*>(platform::AllocateBlock(rgbaBytes));
    if (rgba && WebPDecodeRGBAInto(data, size, reinterpret_cast<u8*>(rgba), rgbaBytes, w * 4)) {
      pixels = PC_HdAllocatePixels(w, h);
      if (pixels) PC_HdConvertRgbaInto(rgba, static_cast<s64>(w) * h, pixels);
    }
    platform::ReleaseBlock(rgba, rgbaBytes);
  }
  platform::ReleaseBlock(data, size);
  if (pixels) *width = w, *height = h;
  return pixels;
}

// A .hdi file converted a piece at a time, so no RGBA copy of the whole
// image is ever held.
const u16* LoadHdiPixels(const char* dir, u64 hash, int* width, int* height) {
  size_t size = 0;
  FILE* f = OpenImage(dir, hash, "hdi", &size);
  if (!f) return nullptr;
  u32 w = 0, h = 0;
  u16* pixels = ReadHdiHeader(f, size, &w, &h) ? PC_HdAllocatePixels(static_cast<int>(w), static_cast<int>(h)) : nullptr;
  if (pixels) {
    constexpr size_t kPiece = 4096;
    u32 piece[kPiece];
    const size_t count = static_cast<size_t>(w) * h;
    for (size_t done = 0; done < count && pixels;) {
      const size_t n = std::min(kPiece, count - done);
      if (fread(piece, 4, n, f) != n) {
        PC_HdReleasePixels(pixels, static_cast<int>(w), static_cast<int>(h));
        pixels = nullptr;
        break;
      }
      PC_HdConvertRgbaInto(piece, static_cast<s64>(n), pixels + done);
      done += n;
    }
  }
  fclose(f);
  if (pixels) *width = static_cast<int>(w), *height = static_cast<int>(h);
  return pixels;
}

}  // namespace

const u16* PC_HdLoadImage(const char* dir, u64 hash, int* width, int* height) {
  const u16* pixels = LoadWebpPixels(dir, hash, width, height);
  return pixels ? pixels : LoadHdiPixels(dir, hash, width, height);
}

}  // namespace KS_EDITION_NS
