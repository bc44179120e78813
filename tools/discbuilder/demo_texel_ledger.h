// The demo's texel ledger: every cell of video memory the demo's pictures
// lie in once the game has loaded them, with the sprites (or the screen's
// quads: the full-screen pictures, the units' frames) each is painted for,
// and the places the game fills at run time with what it puts there and for
// whom. Each painter adds its cells from the same code that paints them and
// sets the sprites' rows, so a row that points elsewhere, or a picture
// painted for another sprite, shows against it. The demo campaign's texel
// sweep (tests/logic/flow/texel_sweep.h) holds every textured quad a road
// draws to it; docs/testing.md, "The texel sweep".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ksdisc {

// Who draws a cell: sprites of the sprite tables (by id), the full-screen
// picture's two halves, or the units' frames from the unit sheets.
enum class TexelUser { kSprite, kPicture, kUnitFrame };

struct TexelCell {
  int page;        // texture-page column: x / 64 + 16 * (y / 256) of video memory
  int depth;       // bits a texel: 4, 8 or 16
  int u, v, w, h;  // the cell's texels in its page; w and h its size
  TexelUser user;
  std::vector<int> sprites;  // kSprite: the ids it is painted for
  std::string what;          // what it shows
  // Empty: the demo's own texels, fixed, in `texels`. Else what fills the
  // cell and when (the game at run time, or a picture that changes from
  // screen to screen): its texels are not compared.
  std::string filledBy;
  std::vector<std::uint8_t> texels;  // w x h inks, row by row (when filledBy is empty)
  int ground = -1;  // the ink of the texels the picture leaves see-through; -1: none
};

// The ledger of an edition's demo disc (1 USA/Asia, 2 Japan).
std::vector<TexelCell> DemoTexelLedger(int edition);

// A painter's cell of a 4-bit page held in `bytes` from byte `pageAt` (128
// bytes a texel row), its texels read back from the painted bytes.
TexelCell PaintedCell4(const std::vector<std::uint8_t>& bytes, std::size_t pageAt, int page, int u, int v, int w,
                       int h, std::vector<int> sprites, std::string what, int ground);
// A cell whose texels the game fills (or a picture that changes from screen
// to screen), for `user` (the ids when it is kSprite).
TexelCell FilledCell(int page, int depth, int u, int v, int w, int h, TexelUser user, std::vector<int> sprites,
                     std::string what, std::string filledBy);
// The ids first..last.
std::vector<int> SpriteRange(int first, int last);

// The painters' parts of the ledger (each in its painter's file) and the
// places the game fills, as each edition's code puts them there
// (demo_texel_ledger_edition.cpp).
void DemoEffectLedger(std::vector<TexelCell>* cells);
void DemoCursorLedger(std::vector<TexelCell>* cells);
void DemoSkyLedger(std::vector<TexelCell>* cells);
void DemoShopLedger(std::vector<TexelCell>* cells);
void DemoStageLedger(std::vector<TexelCell>* cells);
void DemoTextLedger(int edition, std::vector<TexelCell>* cells);
void DemoBattleMarkLedger(std::vector<TexelCell>* cells);

}  // namespace ksdisc

namespace us {
void DemoGameFilledLedger(std::vector<ksdisc::TexelCell>* cells);
}  // namespace us
namespace jp {
void DemoGameFilledLedger(std::vector<ksdisc::TexelCell>* cells);
}  // namespace jp
