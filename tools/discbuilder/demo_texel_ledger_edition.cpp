// One edition's side of the demo's texel ledger (demo_texel_ledger.h),
// compiled once per edition: the places of video memory the game fills at
// run time from the demo's files, as the edition's own code lays them out,
// with the sprites or quads that show them.
#include <algorithm>
#include <string>
#include <vector>

#include "base/edition.h"
#include "logic/render/picture.h"
#include "logic/render/roster_sprites.h"
#include "logic/render/sliced_decoder.h"
#include "logic/render/unit_sprites.h"
#include "tools/discbuilder/demo_texel_ledger.h"

namespace KS_EDITION_NS {

namespace {

using ksdisc::FilledCell;
using ksdisc::TexelCell;
using ksdisc::TexelUser;

constexpr int kPageWords = 64, kPageRows = 256;

// The 4-bit cells a rectangle of video memory covers, one for each page it
// crosses.
void AddRect(std::vector<TexelCell>* cells, const RECT& r, TexelUser user, const std::vector<int>& sprites,
             const std::string& what, const std::string& filledBy) {
  for (int y = r.y; y < r.y + r.h;) {
    const int yEnd = std::min<int>(r.y + r.h, (y / kPageRows + 1) * kPageRows);
    for (int x = r.x; x < r.x + r.w;) {
      const int xEnd = std::min<int>(r.x + r.w, (x / kPageWords + 1) * kPageWords);
      cells->push_back(FilledCell(x / kPageWords + 16 * (y / kPageRows), 4, x % kPageWords * 4, y % kPageRows,
                                  (xEnd - x) * 4, yEnd - y, user, sprites, what, filledBy));
      x = xEnd;
    }
    y = yEnd;
  }
}

}  // namespace

void DemoGameFilledLedger(std::vector<TexelCell>* cells) {
  // The portrait boxes' faces (sprites 17 and 21) and their mouths and eyes
  // (18..20, 22..24) point at the sprite slot whose face they show.
  const std::string fromBanks = "the game, which uploads each sprite slot's face and its small pictures from the sprite banks";
  for (int s = 0; s < UNIT_SPRITE_SLOTS; ++s) {
    AddRect(cells, SlotPictureRect(s), TexelUser::kSprite, {17, 21}, "sprite slot " + std::to_string(s) + "'s face",
            fromBanks);
    for (int k = 0; k < 3; ++k)
      AddRect(cells, SlotSmallRect(s, k), TexelUser::kSprite, {18, 19, 20, 22, 23, 24},
              "sprite slot " + std::to_string(s) + "'s mouth or eyes", fromBanks);
  }
  // The units' frames: the line-up slots' sheets and the party's.
  const std::string fromGroups = "the game, which decodes the line-up's and the party's sprite sets from the sprite "
                                 "group files into the unit sheets";
  for (const RECT& r : LineupSlotRects)
    AddRect(cells, r, TexelUser::kUnitFrame, {}, "a line-up slot's unit sheet", fromGroups);
  AddRect(cells, {SHEET_X, 0, SHEET_WORDS, SHEET_ROWS}, TexelUser::kUnitFrame, {}, "the party's unit sheet",
          fromGroups);
  // The full-screen picture, 8 bits a texel, in two pages' halves.
  const std::string fromPicture = "the picture the screen loads";
  cells->push_back(FilledCell(PICTURE_X / kPageWords + 16 * (PICTURE_Y / kPageRows), 8, 0, 0, 256, PICTURE_ROWS,
                              TexelUser::kPicture, {}, "a full-screen picture's left part", fromPicture));
  cells->push_back(FilledCell((PICTURE_X + 128) / kPageWords + 16 * (PICTURE_Y / kPageRows), 8, 0, 0,
                              2 * PICTURE_WORDS - 256, PICTURE_ROWS, TexelUser::kPicture, {},
                              "a full-screen picture's right part", fromPicture));
}

}  // namespace KS_EDITION_NS
