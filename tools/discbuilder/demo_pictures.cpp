#include "tools/discbuilder/demo_pictures.h"

#include <cstring>

namespace ksdisc {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kTitleFile = 355;
constexpr std::int32_t kLoadBuffer = 1;

// Palette: 0..127 the backdrop's bands, 200 the letters' shadow, 255 the
// letters, 254 the label.
constexpr int kShadow = 200;
constexpr int kLetter = 255;
constexpr int kLabel = 254;

void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xff);
}

std::uint16_t Colour(int r, int g, int b) {
  return static_cast<std::uint16_t>((r >> 3) | ((g >> 3) << 5) | ((b >> 3) << 10));
}

// 5 x 7 block letters, one byte a row, bit 4 the left column.
struct Glyph {
  char c;
  std::uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {0x0e, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}}, {'B', {0x1e, 0x11, 0x11, 0x1e, 0x11, 0x11, 0x1e}},
    {'C', {0x0e, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0e}}, {'D', {0x1e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1e}},
    {'E', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f}}, {'F', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x10}},
    {'G', {0x0e, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0f}}, {'H', {0x11, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}},
    {'I', {0x0e, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0c}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f}},
    {'M', {0x11, 0x1b, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}}, {'P', {0x1e, 0x11, 0x11, 0x1e, 0x10, 0x10, 0x10}},
    {'Q', {0x0e, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0d}}, {'R', {0x1e, 0x11, 0x11, 0x1e, 0x14, 0x12, 0x11}},
    {'S', {0x0f, 0x10, 0x10, 0x0e, 0x01, 0x01, 0x1e}}, {'T', {0x1f, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0a, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0a}}, {'X', {0x11, 0x11, 0x0a, 0x04, 0x0a, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0a, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1f, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1f}},
    {'0', {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e}}, {'1', {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e}},
    {'2', {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}}, {'3', {0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e}},
    {'4', {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02}}, {'5', {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e}},
    {'6', {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e}}, {'7', {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e}}, {'9', {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c}},
    {'-', {0x00, 0x00, 0x00, 0x1f, 0x00, 0x00, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x0c}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
};

const Glyph* Find(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

void Plot(std::vector<std::uint8_t>& px, int x, int y, int colour) {
  if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) px[static_cast<std::size_t>(y) * kWidth + x] = colour;
}

// One line of text with each font pixel `scale` texels square, centred at row y.
void Write(std::vector<std::uint8_t>& px, const std::string& text, int y, int scale, int colour, bool shadow) {
  const int advance = 6 * scale;
  int x = (kWidth - static_cast<int>(text.size()) * advance + scale) / 2;
  for (char c : text) {
    if (const Glyph* g = Find(c)) {
      for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 5; ++col) {
          if (!(g->rows[r] & (0x10 >> col))) continue;
          for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx) {
              const int tx = x + col * scale + dx, ty = y + r * scale + dy;
              if (shadow) Plot(px, tx + scale / 2 + 1, ty + scale / 2 + 1, kShadow);
              Plot(px, tx, ty, colour);
            }
        }
    }
    x += advance;
  }
}

}  // namespace

std::vector<std::uint8_t> Tim8File(int x, int y, int words, int rows, const std::vector<std::uint8_t>& texels,
                                   const std::vector<std::uint16_t>& clut) {
  std::vector<std::uint8_t> out;
  PutLe32(out, 0x10);
  PutLe32(out, 0x9);  // 8-bit texels with a colour table
  PutLe32(out, 12 + 256 * 2);
  for (int v : {768, 248, 256, 1}) PutLe16(out, static_cast<std::uint32_t>(v));
  for (int i = 0; i < 256; ++i) PutLe16(out, i < static_cast<int>(clut.size()) ? clut[i] : 0);
  PutLe32(out, static_cast<std::uint32_t>(12 + words * rows * 2));
  for (int v : {x, y, words, rows}) PutLe16(out, static_cast<std::uint32_t>(v));
  const std::size_t bytes = static_cast<std::size_t>(words) * rows * 2;
  for (std::size_t i = 0; i < bytes; ++i) out.push_back(i < texels.size() ? texels[i] : 0);
  return out;
}

std::vector<std::uint8_t> DemoPicture(const std::vector<std::string>& lines, int hue) {
  std::vector<std::uint16_t> clut(256);
  for (int i = 0; i < 128; ++i) {
    const int a = 20 + i, b = 10 + i / 2, c = 40 + i / 3;
    clut[i] = hue == 0 ? Colour(b, c, a) : hue == 1 ? Colour(a, b, c) : Colour(c, a, b);
  }
  clut[kShadow] = Colour(8, 8, 8);
  clut[kLetter] = Colour(248, 232, 160);
  clut[kLabel] = Colour(200, 200, 200);

  std::vector<std::uint8_t> px(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) px[static_cast<std::size_t>(y) * kWidth + x] = ((y / 2 + x / 16) & 127);
  const int scale = 4, lineHeight = 7 * scale + 10;
  int y = (kHeight - static_cast<int>(lines.size()) * lineHeight) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i, y += lineHeight)
    Write(px, lines[i], y, i == 0 ? scale : scale / 2, kLetter, true);
  Write(px, "SYNTHETIC TEST DATA - NOT THE GAME", kHeight - 14, 1, kLabel, false);
  return Tim8File(320, 256, kWidth / 2, kHeight, px, clut);
}

std::vector<StageFile> DemoPictureFiles(int edition) {
  const bool jp = edition == 2;
  return {{kTitleFile, DemoPicture({"KESTRUNE", jp ? "DEMO TITLE - JP" : "DEMO TITLE - US"}, jp ? 1 : 0), kLoadBuffer}};
}

}  // namespace ksdisc
