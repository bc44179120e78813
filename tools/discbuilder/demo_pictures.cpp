/*
 * Builds the demo discs' made-up 320 x 240 pictures as 8-bit TIM files. A builder fills a buffer
 * of palette indices with a backdrop (bands, or a street, shop or tavern), Write lays each
 * PictureLine over it through Letters' walk of the 5 x 7 block-letter table, and Tim8File packs
 * the texels with a 256-entry palette. Palette entries 200, 254 and 255 belong to the lettering
 * (LetteringColours), while the backdrops use indices 0..191. PictureLineRect repeats the
 * arithmetic of Letters, so callers can test a layout with Overlaps before anything is drawn.
 */
#include "tools/discbuilder/demo_pictures.h"

#include <algorithm>
#include <cstring>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/le_bytes.h"

namespace ksdisc {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The one file number that both DemoPictureFiles and DemoTitleLettering use, so the lettering they
// report is the lettering drawn into that file.
constexpr int kTitleFile = 355;

// Palette: 0..127 the backdrop's bands, 200 the letters' shadow, 255 the
// letters, 254 the label.
constexpr int kShadow = 200;
constexpr int kLetter = 255;
constexpr int kLabel = 254;

// Keeps the top 5 bits of each 8-bit channel, red in the low bits and blue in the high ones,
// leaving bit 15 clear: Colour(248, 232, 160) = 31 | 29 << 5 | 20 << 10.
std::uint16_t Colour(int r, int g, int b) {
  return static_cast<std::uint16_t>((r >> 3) | ((g >> 3) << 5) | ((b >> 3) << 10));
}

// 5 x 7 block letters, one byte a row, bit 4 the left column.
struct Glyph {
  char c;
  std::uint8_t rows[7];
};
// A character missing from this table is not drawn, but Letters still gives it its full advance.
constexpr Glyph kPictureGlyphs[] = {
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
  for (const Glyph& g : kPictureGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

// Pixels outside the 320 x 240 picture are dropped without a sign, so lines may run partly off the
// edge.
void Plot(std::vector<std::uint8_t>& px, int x, int y, int colour) {
  if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) px[static_cast<std::size_t>(y) * kWidth + x] = colour;
}

// The font pixels of one line, each `scale` pixels square, centred on
// column centreX from row y: plot(x, y, shadow) for each, its shadow first.
template <typename PlotFn>
void Letters(const std::string& text, int y, int scale, int centreX, PlotFn plot) {
  const int advance = 6 * scale;
  // Centres the text's span without its last gap: "AB" at scale 2 about column 160 starts at (320
  // - 24 + 2) / 2 = 149 and ends at 170.
  int x = (2 * centreX - static_cast<int>(text.size()) * advance + scale) / 2;
  for (char c : text) {
    if (const Glyph* g = Find(c)) {
      for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 5; ++col) {
          if (!(g->rows[r] & (0x10 >> col))) continue;
          for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx) {
              const int tx = x + col * scale + dx, ty = y + r * scale + dy;
              // Each shadow pixel lands down and right of its letter pixel, and any letter pixel
              // there is drawn later, so letters stay on top of every shadow. The offset is the
              // same as ShadowOffset.
              plot(tx + scale / 2 + 1, ty + scale / 2 + 1, true);
              plot(tx, ty, false);
            }
        }
    }
    x += advance;
  }
}

// How far a shadow stands from its letter, down and right.
int ShadowOffset(int scale) { return scale / 2 + 1; }

// The letters' own rectangle, without shadow or plaque.
ScreenRect LetterRect(const PictureLine& line) {
  const int n = static_cast<int>(line.text.size()), s = line.scale;
  // Must match the start column in Letters; an empty line gets width 0, which Overlaps treats as
  // covering nothing.
  return {(2 * line.centreX - n * 6 * s + s) / 2, line.top, n > 0 ? 6 * s * n - s : 0, 7 * s};
}

// The line drawn into the picture: its plaque or shadow, then its letters.
void Write(std::vector<std::uint8_t>& px, const PictureLine& line) {
  // The plaque is filled in shadow colour over PictureLineRect before the letters, so the letters
  // sit on it.
  if (line.ink == Ink::kPlaque) {
    const ScreenRect r = PictureLineRect(line);
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) Plot(px, x, y, kShadow);
  }
  // Plain lines are grey and plaque lines are bright, and neither draws a shadow; only kShadowed
  // lines plot the shadow calls.
  const int colour = line.ink == Ink::kPlain ? kLabel : kLetter;
  Letters(line.text, line.top, line.scale, line.centreX, [&](int x, int y, bool isShadow) {
    if (!isShadow || line.ink == Ink::kShadowed) Plot(px, x, y, isShadow ? kShadow : colour);
  });
}

// A picture's palette entries of its lettering.
void LetteringColours(std::vector<std::uint16_t>* clut) {
  (*clut)[kShadow] = Colour(8, 8, 8);
  (*clut)[kLetter] = Colour(248, 232, 160);
  (*clut)[kLabel] = Colour(200, 200, 200);
}

}  // namespace

// Writes a TIM header with flag 9, a palette block of 12 + 512 bytes stored for (768, 248), then
// the image block. `words` counts 16-bit units of two texels each, so a picture 320 wide passes
// 160. Missing palette entries and texels are written as 0, and anything past the stated size is
// left out.
std::vector<std::uint8_t> Tim8File(int x, int y, int words, int rows, const std::vector<std::uint8_t>& texels,
                                   const std::vector<std::uint16_t>& clut) {
  std::vector<std::uint8_t> out;
  AppendLe32(out, 0x10);
  AppendLe32(out, 0x9);  // 8-bit texels with a colour table
  AppendLe32(out, 12 + 256 * 2);
  for (int v : {768, 248, 256, 1}) AppendLe16(out, static_cast<std::uint32_t>(v));
  for (int i = 0; i < 256; ++i) AppendLe16(out, i < static_cast<int>(clut.size()) ? clut[i] : 0);
  AppendLe32(out, static_cast<std::uint32_t>(12 + words * rows * 2));
  for (int v : {x, y, words, rows}) AppendLe16(out, static_cast<std::uint32_t>(v));
  const std::size_t bytes = static_cast<std::size_t>(words) * rows * 2;
  for (std::size_t i = 0; i < bytes; ++i) out.push_back(i < texels.size() ? texels[i] : 0);
  return out;
}

void DemoPictureWords(std::vector<std::uint8_t>* rgb, int w, int h, const std::string& text, int centreX, int top,
                      int scale, const std::uint8_t ink[3]) {
  // Unlike Write, this always draws the shadow in a fixed near-black, and it clips to the caller's
  // w x h rather than to the 320 x 240 picture.
  static constexpr std::uint8_t kShade[3] = {10, 10, 10};
  Letters(text, top, scale, centreX, [&](int x, int y, bool shadow) {
    if (x < 0 || x >= w || y < 0 || y >= h) return;
    std::uint8_t* p = rgb->data() + (static_cast<std::size_t>(y) * w + x) * 3;
    for (int k = 0; k < 3; ++k) p[k] = shadow ? kShade[k] : ink[k];
  });
}

bool Overlaps(const ScreenRect& a, const ScreenRect& b) {
  // Empty rectangles never overlap. Edges are half-open, so two rectangles that only touch do not
  // count as overlapping.
  return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

int PictureGlyphRow(char c, int r) {
  const Glyph* g = Find(c);
  return g && r >= 0 && r < 7 ? g->rows[r] : 0;
}

ScreenRect PictureLineRect(const PictureLine& line) {
  ScreenRect r = LetterRect(line);
  // A shadow extends the box right and down by ShadowOffset. A plaque keeps the letters' height
  // and adds one pixel on each side.
  if (line.ink == Ink::kShadowed) {
    r.w += ShadowOffset(line.scale);
    r.h += ShadowOffset(line.scale);
  } else if (line.ink == Ink::kPlaque) {
    r.x -= 1;
    r.w += 2;
  }
  return r;
}

// Scale 1 from row 232 fills rows 232..238, the last rows of the picture.
PictureLine SyntheticLabel() { return {"SYNTHETIC TEST DATA - NOT THE GAME", kWidth / 2, kHeight - 8, 1, Ink::kPlain}; }

std::vector<PictureLine> MiddleLetters(const std::vector<std::string>& lines) {
  const int n = static_cast<int>(lines.size());
  std::vector<PictureLine> out;
  // The block is centred as if every line took 38 rows, the size of the large first line. With two
  // lines, y starts at (240 - 76) / 2 = 82, and the second line begins at 82 + 38 = 120.
  for (int i = 0, y = (kHeight - n * (7 * 4 + 10)) / 2; i < n; ++i) {
    const int scale = i == 0 ? 4 : 2;
    out.push_back({lines[static_cast<std::size_t>(i)], kWidth / 2, y, scale, Ink::kShadowed});
    y += 7 * scale + 10;
  }
  out.push_back(SyntheticLabel());
  return out;
}

std::vector<PictureLine> TopStripLetters(const std::string& text, int rows, bool footLabel) {
  // When there is no room for a foot label, the label's text goes after the words in the strip, so
  // the picture still carries it.
  const std::string words = footLabel ? text : text + " - " + SyntheticLabel().text;
  // Double size needs a strip of at least 16 rows (14 rows of letters and a shadow of 2) and no
  // more than 312 pixels of text at 12 per character. Otherwise scale 1 is used, with a shadow
  // from 8 rows and a plaque below that.
  const bool large = rows >= 7 * 2 + ShadowOffset(2) && static_cast<int>(words.size()) * 12 <= kWidth - 8;
  PictureLine line{words, kWidth / 2, 0, large ? 2 : 1, rows >= 8 ? Ink::kShadowed : Ink::kPlaque};
  // Centres the covered height in the strip. At 16 rows and scale 2 the height is 14 + 2 = 16, so
  // top is 0; at 10 rows and scale 1 the height is 8, so top is 1.
  line.top = (rows - PictureLineRect(line).h) / 2;
  if (!footLabel) return {line};
  return {line, SyntheticLabel()};
}

std::vector<std::uint8_t> DemoPicture(const std::vector<PictureLine>& lines, int hue) {
  std::vector<std::uint16_t> clut(256);
  for (int i = 0; i < 128; ++i) {
    const int a = 20 + i, b = 10 + i / 2, c = 40 + i / 3;
    // Every hue uses the same three ramps, only assigned to different channels.
    clut[i] = hue == 0 ? Colour(b, c, a) : hue == 1 ? Colour(a, b, c) : Colour(c, a, b);
  }
  LetteringColours(&clut);

  std::vector<std::uint8_t> px(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) px[static_cast<std::size_t>(y) * kWidth + x] = ((y / 2 + x / 16) & 127);
  for (const PictureLine& line : lines) Write(px, line);
  // The texels are stored at (320, 256) as 160 words by 240 rows.
  return Tim8File(320, 256, kWidth / 2, kHeight, px, clut);
}

std::vector<ScreenRect> DemoTavernLamps() {
  std::vector<ScreenRect> lamps;
  // Four 10 x 14 lamps at x 140, 190, 240 and 290, row 30; DemoPlacePicture paints the tavern's
  // lamps from this list.
  for (int lamp = 0; lamp < 4; ++lamp) lamps.push_back({140 + lamp * 50, 30, 10, 14});
  return lamps;
}

std::vector<std::uint8_t> DemoPlacePicture(PlaceScene scene, int seed, const std::vector<PictureLine>& lines) {
  // A sky of the seed's colours fading into its ground; then the scene.
  constexpr int kSky = 0, kGround = 64, kWall = 128, kRoof = 144, kWindow = 160, kWood = 176;
  const int r0 = 40 + seed * 53 % 120, g0 = 50 + seed * 31 % 110, b0 = 90 + seed * 71 % 120;
  std::vector<std::uint16_t> clut(256);
  for (int i = 0; i < 64; ++i) {
    // Only blue is clamped, because b0 can reach 209 and 209 + 63 passes 255, while red and green
    // stay at or below 222.
    clut[kSky + i] = Colour(r0 + i, g0 + i, std::min(255, b0 + i));
    clut[kGround + i] = Colour(30 + i / 2, 60 + i, 30 + i / 3);
  }
  for (int i = 0; i < 16; ++i) {
    clut[kWall + i] = Colour(150 + i * 5, 130 + i * 5, 100 + i * 4);
    clut[kRoof + i] = Colour(120 + (seed * 37 + i * 9) % 120, 50 + i * 3, 40 + (seed * 13) % 60);
    clut[kWindow + i] = Colour(250, 220 - i * 4, 120);
    clut[kWood + i] = Colour(110 + i * 4, 70 + i * 3, 40 + i * 2);
  }
  LetteringColours(&clut);

  std::vector<std::uint8_t> px(static_cast<std::size_t>(kWidth) * kHeight);
  const int horizon = scene == PlaceScene::kStreet ? 200 : 150;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      px[static_cast<std::size_t>(y) * kWidth + x] =
          static_cast<std::uint8_t>(y < horizon ? kSky + y * 63 / horizon : kGround + (y - horizon) * 63 / (kHeight - horizon));
  auto box = [&](int x0, int y0, int w, int h, int colour) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) Plot(px, x, y, colour);
  };
  if (scene == PlaceScene::kStreet) {
    // A row of houses of the seed's heights, each with a roof and windows.
    for (int house = 0, x = 4; x < kWidth; ++house) {
      const int w = 36 + (seed * 7 + house * 13) % 24, h = 40 + (seed * 11 + house * 29) % 50, top = horizon - h;
      box(x, top, w, h, kWall + house % 8);
      // The roof is 14 one-row strips, each 2 pixels narrower than the one below it, starting 3
      // pixels past each wall.
      for (int r = 0; r < 14; ++r) box(x - 3 + r, top - 14 + r, w + 6 - 2 * r, 1, kRoof + house % 8);
      for (int wy = top + 8; wy + 10 < horizon - 12; wy += 18)
        for (int wx = x + 6; wx + 8 < x + w - 4; wx += 14) box(wx, wy, 8, 10, kWindow + (house + wx) % 8);
      box(x + w / 2 - 5, horizon - 16, 10, 16, kWood + 2);
      x += w + 6;
    }
  } else {
    // Indoors: a back wall of planks with shelves (the shop) or tables and
    // lamps (the tavern).
    for (int y = 0; y < horizon; ++y)
      for (int x = 0; x < kWidth; ++x) Plot(px, x, y, kWood + (x / 24 + y / 60 + seed) % 2 * 3 + (x % 24 == 0 ? 6 : 0));
    if (scene == PlaceScene::kShop) {
      for (int shelf = 0; shelf < 3; ++shelf) {
        const int y = 40 + shelf * 36;
        box(10, y, 300, 4, kWood + 10);
        // Fourteen goods per shelf, with heights of 14, 12 or 10 chosen by the seed, all standing
        // on the shelf's top.
        for (int k = 0; k < 14; ++k) box(16 + k * 21, y - 14 + (k + seed) % 3 * 2, 12, 14 - (k + seed) % 3 * 2, kRoof + (k + shelf) % 16);
      }
    } else {
      int lamp = 0;
      // The lamps take window shades 0, 3, 6 and 9 in turn.
      for (const ScreenRect& r : DemoTavernLamps()) box(r.x, r.y, r.w, r.h, kWindow + 3 * lamp++);
      for (int table = 0; table < 3; ++table) {
        const int x = 30 + table * 100;
        box(x, horizon + 20, 70, 6, kWood + 12);
        box(x + 8, horizon + 26, 6, 30, kWood + 8);
        box(x + 56, horizon + 26, 6, 30, kWood + 8);
      }
    }
  }
  // The lettering is drawn last, over the whole scene.
  for (const PictureLine& line : lines) Write(px, line);
  return Tim8File(320, 256, kWidth / 2, kHeight, px, clut);
}

std::vector<PictureLettering> DemoTitleLettering(int edition) {
  // The title's boxes stand from row 58 down (the no-card question; its menu
  // at 108): the name and the edition above them.
  const bool jp = edition == 2;
  // Only edition 2 gets the JP line; every other edition gets the US line.
  return {{kTitleFile,
           {{"KESTRUNE", kWidth / 2, 8, 4, Ink::kShadowed},
            {jp ? "DEMO TITLE - JP" : "DEMO TITLE - US", kWidth / 2, 42, 2, Ink::kShadowed},
            SyntheticLabel()}}};
}

std::vector<StageFile> DemoPictureFiles(int edition) {
  // Draws the title from DemoTitleLettering's own lines, so the picture and the lettering reported
  // for it agree; hue 1 is used for Japan and 0 for any other edition.
  return {{kTitleFile, DemoPicture(DemoTitleLettering(edition)[0].lines, edition == 2 ? 1 : 0), kLoadBuffer}};
}

}  // namespace ksdisc
