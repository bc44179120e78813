#include "tools/discbuilder/demo_sky.h"

#include <cstdlib>
#include <iterator>

#include "tools/discbuilder/demo_texel_ledger.h"
#include "tools/discbuilder/demo_text.h"
#include "tools/discbuilder/le_bytes.h"

namespace ksdisc {

namespace {

constexpr int kSky = 128;       // texels square; the backdrop repeats it
constexpr int kOrigin = 128;    // u and v of the sky in the page
constexpr int kSkyRowBytes = 128;  // a 4-bit page row
constexpr int kSkyStageTypeColumn = 6;  // the page at video-memory x 384
constexpr int kSkyPalette = DemoSpriteRow(2);  // a blue row of the demo colour tables
constexpr int kSkySprites[] = {311, 324, 325, 326, 327, 328, 329, 330};

// Colour index 3..14 of texel (x, y): a soft band that repeats every 128
// texels both ways, with a few brighter puffs.
int SkyTexel(int x, int y) {
  auto tri = [](int t) { return std::abs(t % kSky - kSky / 2); };  // 0..64, period 128
  int v = 3 + (tri(y) + tri(x + 2 * y) / 2) / 10;
  const int cx = (x + 3 * y) % 64 - 32, cy = y % 32 - 16;
  if (cx * cx + 4 * cy * cy < 200) v += 3;
  return v > 14 ? 14 : v;
}

}  // namespace

void PaintDemoSky(std::vector<std::uint8_t>* page) {
  for (int y = 0; y < kSky; ++y)
    for (int x = 0; x < kSky; x += 2) {
      const std::size_t at = static_cast<std::size_t>(kOrigin + y) * kSkyRowBytes + (kOrigin + x) / 2;
      if (at >= page->size()) return;
      (*page)[at] = static_cast<std::uint8_t>(SkyTexel(x, y) | SkyTexel(x + 1, y) << 4);
    }
}

void DemoSkySpriteRows(const std::string& id, std::vector<std::uint8_t>* bytes) {
  for (int s : kSkySprites) {
    const std::size_t i = static_cast<std::size_t>(s);
    if (id == "SpriteRect" && 4 * i + 3 < bytes->size()) {
      (*bytes)[4 * i] = (*bytes)[4 * i + 1] = kOrigin;
      (*bytes)[4 * i + 2] = (*bytes)[4 * i + 3] = kSky - 1;
    } else if (id == "gSpriteCluts" && 2 * i + 1 < bytes->size()) {
      Put16(*bytes, 2 * i, kSkyPalette);
    } else if (id == "gSpriteTpageIndex" && 2 * i + 1 < bytes->size()) {
      Put16(*bytes, 2 * i, kSkyStageTypeColumn);
    }
  }
}

void DemoSkyLedger(std::vector<TexelCell>* cells) {
  std::vector<std::uint8_t> page(static_cast<std::size_t>(kSkyRowBytes) * 256);
  PaintDemoSky(&page);
  cells->push_back(PaintedCell4(page, 0, kSkyStageTypeColumn, kOrigin, kOrigin, kSky, kSky,
                                {std::begin(kSkySprites), std::end(kSkySprites)}, "the sky", 0));
}

}  // namespace ksdisc
