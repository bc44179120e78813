// The demo discs' full-screen pictures: 320 x 240 8-bit TIM images with a
// 256-colour palette, made up and labelled as synthetic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discbuilder/demo_stage.h"

namespace ksdisc {

// An 8-bit TIM: `texels` (words x 2 per row, `rows` rows) stored for
// video-memory (x, y), and its 256 console colours stored for (768, 248).
std::vector<std::uint8_t> Tim8File(int x, int y, int words, int rows, const std::vector<std::uint8_t>& texels,
                                   const std::vector<std::uint16_t>& clut);

// A rectangle of the 320 x 240 screen: its top-left corner and its size.
struct ScreenRect {
  int x, y, w, h;
};
bool Overlaps(const ScreenRect& a, const ScreenRect& b);

// How a line of block letters stands out from the picture: over its shadow
// (down and right of each font pixel by half a font pixel and one more), on
// a dark plaque as high as the letters where there is no room for a shadow
// below them, or plain, in grey (the synthetic label).
enum class Ink { kShadowed, kPlaque, kPlain };

// One line of the pictures' block letters (A-Z, 0-9, space, '-' and '.'):
// centred on column centreX from row `top`, each font pixel `scale` pixels
// square.
struct PictureLine {
  std::string text;
  int centreX, top, scale;
  Ink ink;
};
// Row r (0..6) of a block letter's 5 x 7 pixels, bit 4 the left column; 0
// for a character the pictures do not draw.
int PictureGlyphRow(char c, int r);
// What the line's letters, with their shadow or plaque, cover.
ScreenRect PictureLineRect(const PictureLine& line);
// "SYNTHETIC TEST DATA - NOT THE GAME" along the foot of every picture, below
// the lowest window of any screen that shows one.
PictureLine SyntheticLabel();
// Lines in the middle of a picture shown alone, the first large; the label
// at the foot.
std::vector<PictureLine> MiddleLetters(const std::vector<std::string>& lines);
// One line in the strip above a screen's windows, `rows` rows high (7 or
// more): at twice the size with its shadow from 16 rows on, with its shadow
// from 8, on a plaque in 7; the label at the foot, or, on a screen whose
// windows leave no room there, after the words in the strip.
std::vector<PictureLine> TopStripLetters(const std::string& text, int rows, bool footLabel = true);

// A picture file's lettering, as its builder draws it.
struct PictureLettering {
  int file;
  std::vector<PictureLine> lines;
};

// A 320 x 240 picture of a banded backdrop with `lines` written on it;
// `hue` 0..2 chooses its colours.
std::vector<std::uint8_t> DemoPicture(const std::vector<PictureLine>& lines, int hue);

// `text` in the pictures' block letters into an RGB24 picture of w x h,
// each font pixel `scale` pixels square, centred on column centreX from row
// top, in `ink` over a dark shadow.
void DemoPictureWords(std::vector<std::uint8_t>* rgb, int w, int h, const std::string& text, int centreX, int top,
                      int scale, const std::uint8_t ink[3]);

// A 320 x 240 picture of a made-up place: a street of houses, a shop's
// shelves or a tavern's tables, drawn in colours chosen by `seed`, with
// `lines` written on it.
enum class PlaceScene { kStreet, kShop, kTavern };
std::vector<std::uint8_t> DemoPlacePicture(PlaceScene scene, int seed, const std::vector<PictureLine>& lines);
// The tavern's wall lamps: bright boxes on the back wall, right of where its
// menu is parked and above its people lists, for a translucent list window's
// highlighted line over a lamp reads as a text cursor on the line's words.
std::vector<ScreenRect> DemoTavernLamps();

// The pictures both demo discs carry: file 355 (the title and the debug
// start), distinct for each edition (1 USA/Asia, 2 Japan); and its lettering:
// the name and the edition above the title's boxes.
std::vector<StageFile> DemoPictureFiles(int edition);
std::vector<PictureLettering> DemoTitleLettering(int edition);

}  // namespace ksdisc
