/*
 * Turns 8-bit palettized TIM images into enlarged, visibly marked WebP backgrounds, and writes the
 * manifest that counts what a pack folder holds. WritePicturesFromTims drives the picture path:
 * ParseTim8 reads the palette block and then the image block with ReadBlock, IsFullScreen filters
 * out small images, MarkedHdPicture scales and colours them through Rgba and draws the frame and
 * kMark letters, EncodeWebp compresses the result, and UploadHash names the file. WriteManifest
 * relies on CountPackFiles, so its counts reflect whatever files are in the folder when it runs.
 */
#include "tools/hdpack/hdpack_writer.h"

#include <webp/encode.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

// Set before hd_upload.h is included; UploadHash below calls that header's us:: hash.
#define KS_EDITION_US 1
#include "host/gpu/hd_upload.h"
#include "host/platform/output_file.h"

namespace kshdpack {

namespace {

// Little-endian read; the top byte is widened to 32 bits before the 24-bit shift so a byte of 0x80
// or more cannot land in an int's sign bit.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// A block: length (header included), x, y, w, h, then w x h words.
bool ReadBlock(const std::vector<std::uint8_t>& b, std::size_t* at, int* x, int* y, int* w, int* h,
               std::vector<std::uint16_t>* words) {
  // A header is 12 bytes: a 32-bit length and four 16-bit fields.
  if (b.size() < *at + 12) return false;
  const std::uint32_t length = Le32(b, *at);
  *x = Le16(b, *at + 4), *y = Le16(b, *at + 6), *w = Le16(b, *at + 8), *h = Le16(b, *at + 10);
  const std::size_t count = static_cast<std::size_t>(*w) * *h;
  // The length must cover the header plus every word, and the whole block must lie inside the
  // bytes; the subtraction cannot wrap because the check above ensures at least 12 bytes remain.
  // For example, 160 x 224 words need a length of at least 12 + 71680. An empty block is refused.
  if (length < 12 + count * 2 || b.size() - *at < length || count == 0) return false;
  words->resize(count);
  for (std::size_t i = 0; i < count; i++) (*words)[i] = Le16(b, *at + 12 + 2 * i);
  *at += length;
  return true;
}

// Console colour: 5 bits each of red (lowest), green and blue; bit 15 is ignored. Shifting by 3
// maps 0..31 to 0..248, so 0x7FFF becomes 0xFFF8F8F8.
std::uint32_t Rgba(std::uint16_t pixel) {
  if (pixel == 0) return 0;  // the transparent texel stays transparent
  const std::uint32_t r = (pixel & 31) << 3, g = ((pixel >> 5) & 31) << 3, b = ((pixel >> 10) & 31) << 3;
  return r | g << 8 | b << 16 | 0xFFu << 24;
}

// "HD" in a 5 x 7 font.
constexpr const char* kMark[7] = {"X   X XXXX ", "X   X X   X", "X   X X   X", "XXXXX X   X",
                                  "X   X X   X", "X   X X   X", "X   X XXXX "};

}  // namespace

// Counting distinct stems means a.webp and a.hdi count once. A missing or unreadable folder sets
// ec, which ends the loop and leaves that count at 0.
PackContents CountPackFiles(const std::string& packDir) {
  PackContents c;
  std::error_code ec;
  std::set<std::string> hashes;
  for (std::filesystem::directory_iterator it(packDir + "/backgrounds", ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path p = it->path();
    if (p.extension() == ".webp" || p.extension() == ".hdi") hashes.insert(p.stem().string());
  }
  c.backgrounds = static_cast<int>(hashes.size());
  // Clears any error from backgrounds/ so that the videos/ scan starts fresh.
  ec.clear();
  for (std::filesystem::directory_iterator it(packDir + "/videos", ec), end; !ec && it != end; it.increment(ec)) {
    // Matches ".mp4" anywhere in the name, so a name such as "intro.mp4.part" also counts.
    if (it->path().filename().string().find(".mp4") != std::string::npos) c.videos++;
  }
  return c;
}

bool WriteManifest(const std::string& packDir, const std::string& serial, std::string* err, int* status) {
  const PackContents c = CountPackFiles(packDir);
  const std::string path = packDir + "/manifest.json";
  const std::string text = "{\n  \"game\": \"" + serial + "\",\n  \"packVersion\": 2,\n  \"count\": " +
                           std::to_string(c.backgrounds) + ",\n  \"videos\": " + std::to_string(c.videos) + "\n}\n";
  platform::OutputFile out;
  const int result = platform::WriteOutputFile(&out, path.c_str(), text.data(), text.size());
  if (result != 0 && err) *err = out.error;
  if (status) *status = result;
  return result == 0;
}

// The first word must be 0x10, and the flags' low nibble 9 selects 8-bit texels with a palette.
// The palette block must hold at least 256 colours, and only the first 256 are kept.
bool ParseTim8(const std::vector<std::uint8_t>& bytes, Tim8* out) {
  if (bytes.size() < 8 || Le32(bytes, 0) != 0x10 || (Le32(bytes, 4) & 0xF) != 0x9) return false;  // 8-bit, palette
  std::size_t at = 8;
  int cx, cy, cw, ch;
  std::vector<std::uint16_t> clut;
  if (!ReadBlock(bytes, &at, &cx, &cy, &cw, &ch, &clut) || clut.size() < 256) return false;
  Tim8 t;
  t.clut.assign(clut.begin(), clut.begin() + 256);
  // The image block's width goes into words; each word holds two texels.
  if (!ReadBlock(bytes, &at, &t.x, &t.y, &t.words, &t.height, &t.pixels)) return false;
  *out = std::move(t);
  return true;
}

// Width in texels is twice the word count: 160 words by 224 lines gives exactly 320 x 224.
bool IsFullScreen(const Tim8& tim) { return tim.words * 2 >= 320 && tim.height >= 224; }

std::vector<std::uint32_t> MarkedHdPicture(const Tim8& tim, int factor) {
  const int w = tim.words * 2 * factor, h = tim.height * factor;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      const int tx = x / factor, ty = y / factor;
      const std::uint16_t word = tim.pixels[static_cast<std::size_t>(ty) * tim.words + tx / 2];
      // Even texels take a word's low byte and odd texels its high byte. With factor 4, output
      // x=13 gives tx=3, which reads word 1's high byte.
      const int index = tx % 2 ? word >> 8 : word & 0xFF;
      out[static_cast<std::size_t>(y) * w + x] = Rgba(tim.clut[index]);
    }
  }
  // Packed with R in the low byte, this is opaque yellow (R=FF, G=FF, B=00). The frame is `factor`
  // pixels thick on every edge.
  const std::uint32_t yellow = 0xFF00FFFFu;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      if (x < factor || y < factor || x >= w - factor || y >= h - factor) out[static_cast<std::size_t>(y) * w + x] = yellow;
    }
  }
  // The mark starts 4*factor in from the corner; each 'X' becomes a square of 2*factor pixels, so
  // its 11 columns span 22*factor. Dots past the picture are clipped.
  const int cell = 2 * factor;  // one font dot
  for (int row = 0; row < 7; row++) {
    for (int col = 0; kMark[row][col]; col++) {
      if (kMark[row][col] != 'X') continue;
      for (int dy = 0; dy < cell; dy++) {
        for (int dx = 0; dx < cell; dx++) {
          const int x = 4 * factor + col * cell + dx, y = 4 * factor + row * cell + dy;
          if (x < w && y < h) out[static_cast<std::size_t>(y) * w + x] = yellow;
        }
      }
    }
  }
  return out;
}

std::string EncodeWebp(const std::vector<std::uint32_t>& rgba, int w, int h) {
  std::uint8_t* data = nullptr;
  // The encoder returns 0 on failure, which makes an empty string. The buffer it allocates is
  // freed with WebPFree once it has been copied.
  const std::size_t n =
      WebPEncodeLosslessRGBA(reinterpret_cast<const std::uint8_t*>(rgba.data()), w, h, w * 4, &data);
  std::string bytes(reinterpret_cast<const char*>(data), n);
  WebPFree(data);
  return bytes;
}

// Only the image block's words go into the hash; the palette does not.
std::uint64_t UploadHash(const Tim8& tim) { return us::PC_HdUploadHash(tim.pixels.data(), static_cast<std::int64_t>(tim.pixels.size())); }

int WritePicturesFromTims(const std::string& packDir, const std::vector<std::vector<std::uint8_t>>& files,
                          std::string* err) {
  // A 320 x 224 background becomes 1280 x 896.
  constexpr int kFactor = 4;
  std::error_code ec;
  std::filesystem::create_directories(packDir + "/backgrounds", ec);
  if (ec) {
    if (err) *err = "cannot create " + packDir + "/backgrounds: " + ec.message();
    return -1;
  }
  int written = 0;
  for (const auto& bytes : files) {
    Tim8 tim;
    // Files that are not full-screen 8-bit TIMs are skipped silently and are not counted.
    if (!ParseTim8(bytes, &tim) || !IsFullScreen(tim)) continue;
    const int w = tim.words * 2 * kFactor, h = tim.height * kFactor;
    const std::string webp = EncodeWebp(MarkedHdPicture(tim, kFactor), w, h);
    char name[32];
    // The name is the hash as 16 lower-case hex digits, which fits in name with room to spare.
    snprintf(name, sizeof name, "%016llx.webp", static_cast<unsigned long long>(UploadHash(tim)));
    const std::string path = packDir + "/backgrounds/" + name;
    if (webp.empty()) {
      if (err) *err = "cannot encode " + path;
      return -1;
    }
    platform::OutputFile out;
    // The first failure returns -1; pictures already written stay on disk.
    if (platform::WriteOutputFile(&out, path.c_str(), webp.data(), webp.size()) != 0) {
      if (err) *err = out.error;
      return -1;
    }
    written++;
  }
  return written;
}

}  // namespace kshdpack
