// Writing HD packs: the manifest made from a pack folder's files, and
// high-resolution pictures made from 8-bit TIM images (the synthetic demo
// pack; a pack maker's images come from the dumps instead).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kshdpack {

// What a pack folder holds: distinct background hashes (a ".webp" and an
// ".hdi" of one hash count once) and entries of videos/ named "*.mp4*".
struct PackContents {
  int backgrounds = 0;
  int videos = 0;
};
PackContents CountPackFiles(const std::string& packDir);

// Writes <packDir>/manifest.json for `serial` from the folder's files
// ("packVersion" 2), whole or not at all (a link there is replaced, never
// written through). False with *err when it cannot be written, and *status
// (when given) the tool's: 2 when the name is refused, else 1.
bool WriteManifest(const std::string& packDir, const std::string& serial, std::string* err, int* status = nullptr);

// An 8-bit TIM picture: the image block's words as the game uploads them,
// and its palette.
struct Tim8 {
  int x = 0, y = 0;            // where the image block goes in video memory
  int words = 0, height = 0;   // image block size in 16-bit words and lines
  std::vector<std::uint16_t> pixels;  // words x height, two texels each (low byte first)
  std::vector<std::uint16_t> clut;    // 256 console colours
};
// Reads an 8-bit TIM with a palette; false for anything else or a block that
// does not fit in the bytes.
bool ParseTim8(const std::vector<std::uint8_t>& bytes, Tim8* out);
// A picture at least as large as the screen (320 x 224 texels).
bool IsFullScreen(const Tim8& tim);

// The picture `factor` times larger as RGBA words (R in the low byte), with
// a frame and the letters "HD" drawn on it so that it shows when used.
std::vector<std::uint32_t> MarkedHdPicture(const Tim8& tim, int factor);

// Lossless WebP of w x h RGBA words; empty on failure.
std::string EncodeWebp(const std::vector<std::uint32_t>& rgba, int w, int h);

// The upload hash of the picture's image block, which names its HD image.
std::uint64_t UploadHash(const Tim8& tim);

// Writes <packDir>/backgrounds/<hash>.webp, four times larger, for every
// full-screen 8-bit TIM among `files`; returns how many, or -1 with *err.
int WritePicturesFromTims(const std::string& packDir, const std::vector<std::vector<std::uint8_t>>& files,
                          std::string* err);

}  // namespace kshdpack
