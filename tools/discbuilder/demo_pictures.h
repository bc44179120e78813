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

// Where a picture's words stand, clear of what its screen puts over it: in
// the middle (a picture shown alone), across the top (the title, whose menu
// takes the middle), small at the bottom left (a travel map: the camp menu
// stands at the left above it, the travel lists at the right, top or
// bottom) or at the bottom right (the dojo: its speech panel takes the top,
// its lists the middle and the left).
enum class Lettering { kMiddle, kTop, kBottomLeft, kBottomRight };

// A 320 x 240 picture of a banded backdrop with `lines` of text written on it
// in block letters (A-Z, 0-9, space, '-' and '.'), the first line large,
// every line centred where `where` puts them, and the synthetic label along
// the bottom. `hue` 0..2 chooses its colours.
std::vector<std::uint8_t> DemoPicture(const std::vector<std::string>& lines, int hue,
                                      Lettering where = Lettering::kMiddle);

// `text` in the pictures' block letters into an RGB24 picture of w x h,
// each font pixel `scale` pixels square, centred on column centreX from row
// top, in `ink` over a dark shadow.
void DemoPictureWords(std::vector<std::uint8_t>* rgb, int w, int h, const std::string& text, int centreX, int top,
                      int scale, const std::uint8_t ink[3]);

// A 320 x 240 picture of a made-up place: a street of houses, a shop's
// shelves or a tavern's tables, drawn in colours chosen by `seed`, with its
// name (A-Z, 0-9, space, '-' and '.') and a caption along the top (a
// street's on the ground below the houses, clear of the town's menus, its
// speech panel and the Japanese town-name box; a shop shows only its name,
// at the right, where its lists leave room) and the synthetic label along
// the bottom.
enum class PlaceScene { kStreet, kShop, kTavern };
std::vector<std::uint8_t> DemoPlacePicture(const std::string& name, const std::string& caption, PlaceScene scene,
                                           int seed);

// The pictures both demo discs carry: file 355 (the title and the debug
// start), distinct for each edition (1 USA/Asia, 2 Japan).
std::vector<StageFile> DemoPictureFiles(int edition);

}  // namespace ksdisc
