// HD images: finding, reading and decoding the ".webp" and ".hdi" files of a
// background folder, and converting their pixels to the console's format.
#include <sys/stat.h>
#include <webp/decode.h>

#include <bit>
#include <cstdlib>
#include <cstring>

#include "host/gpu/pixel.h"
#include "host/present/hd_file.h"
#include "host/present/hd_upload.h"

namespace KS_EDITION_NS {

static_assert(std::endian::native == std::endian::little, "RGBA bytes are read as little-endian words");

namespace {

// The product is taken in s64, so two large 32-bit sides cannot overflow it.
bool SizeAllowed(s64 w, s64 h) { return w >= 1 && h >= 1 && w <= kHdMaxSide && h <= kHdMaxSide && w * h <= kHdMaxPixels; }

// Builds dir/<16 hex digits>.ext; false when the path does not fit in kHdImagePathSize.
bool ImagePath(char* path, const char* dir, u64 hash, const char* ext) {
  return PC_HdFormatPath(path, kHdImagePathSize, "%s/%016llx.%s", dir, static_cast<unsigned long long>(hash), ext);
}

bool IsFile(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// Nonzero when either a .webp or an .hdi file exists for the hash; the .webp name is tried first.
int PC_HdImageExists(const char* dir, u64 hash) {
  char path[kHdImagePathSize];
  return (ImagePath(path, dir, hash, "webp") && IsFile(path)) || (ImagePath(path, dir, hash, "hdi") && IsFile(path));
}

u32* PC_HdDecodeWebp(const u8* data, size_t size, int* width, int* height) {
  int w = 0, h = 0;
  // WebPGetInfo reads only the header's size, so an oversized picture is refused before its buffer
  // is allocated. The buffer is filled as RGBA bytes with a row stride of w * 4.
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
  char path[kHdImagePathSize];
  if (!ImagePath(path, dir, hash, "webp")) return nullptr;
  size_t size = 0;
  FILE* f = PC_HdOpenRegular(path, &size);
  if (!f) return nullptr;
  // Refused before anything is allocated for it.
  if (size == 0 || size > static_cast<size_t>(kHdWebpMaxBytes)) {
    fclose(f);
    return nullptr;
  }
  auto* data = static_cast<u8*>(malloc(size));
  // A failed malloc leaves data null, so nothing is read and free below receives null.
  const bool read = data && fread(data, 1, size, f) == size;
  fclose(f);
  u32* out = read ? PC_HdDecodeWebp(data, size, width, height) : nullptr;
  free(data);
  return out;
}

// The HDI layout is the four bytes HDI1, then width and height as little-endian 32-bit words, then
// width x height RGBA words. The outputs are written only on success.
u32* PC_HdReadHdiStream(FILE* f, size_t fileSize, int* width, int* height) {
  u8 header[12];
  if (fread(header, 1, sizeof header, f) != sizeof header || memcmp(header, "HDI1", 4) != 0) return nullptr;
  u32 w, h;
  memcpy(&w, header + 4, 4);
  memcpy(&h, header + 8, 4);
  if (!SizeAllowed(w, h)) return nullptr;
  const size_t count = static_cast<size_t>(w) * h;
  if (fileSize < sizeof header + count * 4) return nullptr;  // cut short: refused before allocating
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
  char path[kHdImagePathSize];
  if (!ImagePath(path, dir, hash, "hdi")) return nullptr;
  size_t size = 0;
  FILE* f = PC_HdOpenRegular(path, &size);
  if (!f) return nullptr;
  u32* out = PC_HdReadHdiStream(f, size, width, height);
  fclose(f);
  return out;
}

// Each RGBA word becomes one console pixel with five bits per channel, red lowest. A count of zero
// or less still allocates one element, so a successful call never returns null.
u16* PC_HdConvertRgba(const u32* rgba, s32 count) {
  auto* out = static_cast<u16*>(malloc(static_cast<size_t>(count > 0 ? count : 1) * sizeof(u16)));
  if (!out) return nullptr;
  // Branch-free, so that the loop vectorises: alpha of 128 and above is bit 31.
  for (s32 i = 0; i < count; i++) {
    const u32 p = rgba[i];
    // This keeps the top five bits of each channel. For opaque red 0xFF0000FF, red 0xFF gives 0x1F
    // and the other channels give 0, so c is 0x001F.
    const u32 c = ((p >> 3) & 0x1F) | ((p >> 6) & 0x3E0) | ((p >> 9) & 0x7C00);
    const u32 visible = c | (static_cast<u32>(c == 0) * 0x0421u);  // opaque black is not transparent
    // p >> 31 is 1 or 0, and 0u minus it is all ones or zero. So alpha 0x80 keeps c and alpha 0x7F
    // gives 0.
    out[i] = static_cast<u16>(visible & (0u - (p >> 31)));      // alpha below half: the transparent texel
  }
  return out;
}

}  // namespace KS_EDITION_NS
