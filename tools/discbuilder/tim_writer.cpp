/*
 * Builds 8-bit palette TIM pictures in memory. LabelledPicture paints a framed colour ramp, an
 * optional pale band and a scaled label into a texel buffer, using LabelPlace to position the
 * label. It then hands the texels and a 256-entry palette to EncodeTim8, which writes the TIM id,
 * the flags, the palette block and then the image block. Every field is written little-endian
 * through Put16 and Put32.
 */
#include "tools/discbuilder/tim_writer.h"

#include <algorithm>

// Defined before the on-screen display header is included; the label code below uses that header's
// us:: glyph sizes and glyph lookup.
#define KS_EDITION_US 1
#include "host/present/osd.h"

namespace ksdisc {

namespace {

// Writes the low 16 bits of v, low byte first; any higher bits are dropped.
void Put16(std::vector<std::uint8_t>* out, std::uint32_t v) {
  out->push_back(static_cast<std::uint8_t>(v));
  out->push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>* out, std::uint32_t v) {
  Put16(out, v);
  Put16(out, v >> 16);
}

}  // namespace

// A palette shorter than 256 entries is padded with zeros, and missing texels are written as index
// 0, so both blocks always have their full declared length.
std::vector<std::uint8_t> EncodeTim8(int x, int y, int clutX, int clutY, int width, int height,
                                     const std::vector<std::uint8_t>& texels,
                                     const std::vector<std::uint16_t>& clut) {
  std::vector<std::uint8_t> out;
  Put32(&out, 0x10);
  Put32(&out, 0x9);  // 8 bits a texel, with a palette
  // The block length counts its own 12-byte header (length, x, y, width, height) plus 256 two-byte
  // palette entries.
  Put32(&out, 12 + 2 * 256);
  Put16(&out, static_cast<std::uint32_t>(clutX));
  Put16(&out, static_cast<std::uint32_t>(clutY));
  Put16(&out, 256);
  Put16(&out, 1);
  for (int i = 0; i < 256; ++i) Put16(&out, i < static_cast<int>(clut.size()) ? clut[static_cast<std::size_t>(i)] : 0);
  Put32(&out, static_cast<std::uint32_t>(12 + width * height));
  Put16(&out, static_cast<std::uint32_t>(x));
  Put16(&out, static_cast<std::uint32_t>(y));
  // Each 16-bit video-memory word holds two 8-bit texels, so the image width is given in words; an
  // odd width would lose its last column here.
  Put16(&out, static_cast<std::uint32_t>(width / 2));
  Put16(&out, static_cast<std::uint32_t>(height));
  for (int i = 0; i < width * height; ++i)
    out.push_back(i < static_cast<int>(texels.size()) ? texels[static_cast<std::size_t>(i)] : 0);
  return out;
}

// The label in the on-screen font, enlarged up to three times, centred
// above the frame's foot.
void LabelPlace(int width, int height, const std::string& label, int place[4]) {
  const int advance = static_cast<int>(label.size()) * us::OSD_CHAR_ADVANCE;
  const int scale = std::max(1, std::min(3, advance ? (width - 8) / advance : 1));
  place[0] = (width - advance * scale) / 2;
  // The glyph rows end 12 texels above the bottom edge, clear of the 4-texel frame.
  place[1] = height - 12 - us::OSD_GLYPH_ROWS * scale;
  place[2] = advance * scale;
  place[3] = us::OSD_GLYPH_ROWS * scale;
}

std::vector<std::uint8_t> LabelledPicture(int x, int y, int clutX, int clutY, int width, int height,
                                          const std::string& label, int bandTop, int bandBottom) {
  // Palette: 0..191 a blue-to-red ramp, 254 the band, 255 white.
  constexpr std::uint8_t kBand = 254, kWhite = 255;
  std::vector<std::uint16_t> clut(256, 0);
  // The ramp is in 15-bit colour with red in bits 0-4 and blue in bits 10-14. Index 0 is pure
  // blue, index 191 is pure red, and red rises by 31/191 per step as blue falls.
  for (int i = 0; i < 192; ++i) clut[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>((i * 31 / 191) | ((31 - i * 31 / 191) << 10));
  clut[kBand] = static_cast<std::uint16_t>(26 | 26 << 5 | 28 << 10);
  clut[kWhite] = 0x7FFF;
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height);
  for (int ty = 0; ty < height; ++ty)
    for (int tx = 0; tx < width; ++tx) {
      // The frame test comes first, so the 4-texel border stays white even where the band crosses
      // it.
      const bool frame = tx < 4 || ty < 4 || tx >= width - 4 || ty >= height - 4;
      const bool band = ty >= bandTop && ty < bandBottom;
      texels[static_cast<std::size_t>(ty) * width + tx] =
          frame ? kWhite : band ? kBand : static_cast<std::uint8_t>(tx * 191 / width);
    }
  int place[4];
  LabelPlace(width, height, label, place);
  // The scale is recovered from the label height that LabelPlace reports.
  const int left = place[0], top = place[1], kScale = place[3] / us::OSD_GLYPH_ROWS;
  for (std::size_t c = 0; c < label.size(); ++c) {
    std::uint8_t rows[us::OSD_GLYPH_ROWS];
    us::PC_OsdGlyph(label[c], rows);
    for (int r = 0; r < us::OSD_GLYPH_ROWS; ++r)
      for (int col = 0; col < us::OSD_GLYPH_COLUMNS; ++col) {
        // Glyph column 0 tests bit 0x10, and each following column tests the next lower bit.
        if (!(rows[r] & (0x10 >> col))) continue;
        for (int dy = 0; dy < kScale; ++dy)
          for (int dx = 0; dx < kScale; ++dx) {
            const int px = left + (static_cast<int>(c) * us::OSD_CHAR_ADVANCE + col) * kScale + dx;
            const int py = top + r * kScale + dy;
            // Texels pushed off the picture by a long label are skipped rather than written out of
            // bounds.
            if (px >= 0 && px < width && py >= 0 && py < height) texels[static_cast<std::size_t>(py) * width + px] = kWhite;
          }
      }
  }
  return EncodeTim8(x, y, clutX, clutY, width, height, texels, clut);
}

}  // namespace ksdisc
