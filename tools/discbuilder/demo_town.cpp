#include "tools/discbuilder/demo_town.h"

#include <algorithm>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_pictures.h"
#include "tools/discbuilder/demo_texel_ledger.h"
#include "tools/discbuilder/demo_text.h"
#include "tools/discbuilder/demo_town_text.h"
#include "tools/discbuilder/demo_travel.h"
#include "tools/discbuilder/le_bytes.h"

namespace ksdisc {

namespace {

constexpr int kLines = 99;  // entries 1..99; the hundredth is always empty

// Lines the conversations read page by page: {line, page stops in the
// USA/Asia edition, in the Japanese edition}.
struct PagedLine {
  int line;
  int stops;
  int stopsJp;
};
constexpr PagedLine kPagedLines[] = {{15, 2, 1}, {28, 4, 1}, {37, 2, 1}, {56, 3, 2}};

// The shops' signs (a shop serves several towns).
constexpr const char* kShopNames[kDemoShopPictures] = {
    "ANVIL AND OAK", "THE COPPER POT", "MAPS AND MORE", "THE IRON HAND", "SALT AND CORD",
    "THE GREEN DOOR", "HIGH SHELF",     "THE LAST NAIL", "BELL AND BLADE", "THE OLD CHEST",
};

// The rows above the screens' windows: the town menu (and the camp's status
// page) stands from row 10 on; the shop's and the item screen's message box
// glides down to rest from row 7 on. Their lists' scroll arrows reach the
// foot: the label stands in the strip with the name.
constexpr int kStreetStripRows = 10;
constexpr int kShopStripRows = 7;

std::vector<PictureLine> StreetLetters(int row) {
  return TopStripLetters(DemoTownRowName(row) + " - A SYNTHETIC TOWN", kStreetStripRows);
}
std::vector<PictureLine> ShopLetters(int shop) { return TopStripLetters(kShopNames[shop], kShopStripRows, false); }
std::vector<PictureLine> ItemScreenLetters() {
  return TopStripLetters("ITEMS " + std::to_string(kDemoItemScreenPicture), kShopStripRows, false);
}

}  // namespace

// Stored complemented; lines end in CR LF; an empty line opens the next
// message, so a message of several rows has its line feeds as CR LF.
std::vector<std::uint8_t> DemoMessageFile(const char* what, int edition, std::string (*line)(int, int)) {
  std::string text = std::string("SYNTHETIC TEST DATA written by ks-mkdisc -- ") + what + "\r\n";
  for (int n = 0; n < kLines; ++n) {
    text += "\r\n";
    for (char c : line(edition, n)) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    text += "\r\n";
  }
  text += "\r\nEND\r\n";
  std::vector<std::uint8_t> bytes(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<std::uint8_t>(~text[i]);
  return bytes;
}

std::string DemoTownLine(int edition, int line) {
  for (const PagedLine& p : kPagedLines)
    if (p.line == line) return DemoTownSpeech(edition, line, p.stops, p.stopsJp);
  return DemoTownSpeech(edition, line, 0, 0);
}

std::string DemoShopLine(int edition, int line) { return DemoShopWords(edition, line); }

std::vector<StageFile> DemoTownFiles(int edition) {
  std::vector<StageFile> files;
  files.push_back({kDemoTownMessageFile, DemoMessageFile("town messages", edition, DemoTownLine), kWorkBuffer});
  for (int row = 0; row < kDemoTownPictures; ++row) {
    const int file = kDemoTownPictureFirst + row;
    files.push_back({file, DemoPlacePicture(PlaceScene::kStreet, row, StreetLetters(row)), kLoadBuffer});
  }
  files.push_back({kDemoShopMessageFile, DemoMessageFile("shop messages", edition, DemoShopLine), kWorkBuffer});
  for (int shop = 0; shop < kDemoShopPictures; ++shop) {
    const int file = kDemoShopPictureFirst + shop;
    files.push_back({file, DemoPlacePicture(PlaceScene::kShop, shop, ShopLetters(shop)), kLoadBuffer});
  }
  files.push_back({kDemoItemScreenPicture, DemoPicture(ItemScreenLetters(), 1), kLoadBuffer});
  return files;
}

std::vector<PictureLettering> DemoTownLettering() {
  std::vector<PictureLettering> out;
  for (int row = 0; row < kDemoTownPictures; ++row) out.push_back({kDemoTownPictureFirst + row, StreetLetters(row)});
  for (int shop = 0; shop < kDemoShopPictures; ++shop) out.push_back({kDemoShopPictureFirst + shop, ShopLetters(shop)});
  out.push_back({kDemoItemScreenPicture, ItemScreenLetters()});
  return out;
}

bool DemoPictureStaysNative(int row) {
  return (row >= kDemoTownPictureFirst && row < kDemoTownPictureFirst + kDemoTownPictures) ||
         (row >= kDemoShopPictureFirst && row < kDemoShopPictureFirst + kDemoShopPictures) ||
         row == kDemoItemScreenPicture || DemoTravelPictureStaysNative(row);
}

// ---- the arrow and the item icons ----------------------------------------------------

namespace {

// The travel map and the shop draw these between battles, after a stage
// load has put its pages at video memory (320, 0) and (384, 0): they live in
// the interface pictures' first rectangle (video memory (512, 256), page
// column 24, 128 bytes a row), uploaded at boot and left be by stage loads,
// beside the status view's paging arrow in its top-left cell.
constexpr int kIconPageColumn = 24;
constexpr int kTownRowBytes = 128;                // a 4-bit page row
constexpr int kTownCell = 16;
constexpr int kArrowSprite = 344, kArrowU = 128, kArrowV = 80, kArrowPalette = DemoSpriteRow(1);
constexpr int kIconSprite = 727, kIcons = 101, kIconV = 128;
constexpr int kFontSheetPage = 26;  // video memory (640, 256), where the interface pages file puts the sheet
constexpr int kMarkerSprite = 227, kMarkerU = 160, kMarkerV = 80, kTownMarkerPalette = DemoSpriteRow(2);  // the travel marker

int ArrowTexel(int, int x, int y) {
  // A triangle pointing up.
  const int dx = 2 * x - 15;
  const bool inside = y >= 3 && y <= 12 && (dx < 0 ? -dx : dx) <= 2 * (y - 2);
  return inside ? (y == 12 || (dx < 0 ? -dx : dx) >= 2 * (y - 2) - 1 ? 15 : 9) : 0;
}

// A ring with a dot: the travel map's marker.
int TownMarkerTexel(int, int x, int y) {
  const int dx = 2 * x - 15, dy = 2 * y - 15, r2 = dx * dx + dy * dy;
  return r2 <= 15 * 15 && r2 >= 11 * 11 ? 15 : r2 <= 3 * 3 ? 12 : 0;
}

// A framed square; inside, by the item's kind: a blade (weapons), a dome
// (head armour), a block (body armour) or a ring (the rest).
int IconTexel(int item, int x, int y) {
  if (x == 0 || y == 0 || x == 15 || y == 15) return 15;
  const int shade = 6 + item % 8;
  int kind = 3;
  if (item >= 12 && item <= 45) kind = 0;
  else if ((item >= 46 && item <= 57) || item == 82) kind = 1;
  else if ((item >= 58 && item <= 69) || item == 83) kind = 2;
  else if (item == 84 || item == 87) kind = 0;
  const int dx = 2 * x - 15, dy = 2 * y - 15, r2 = dx * dx + dy * dy;
  switch (kind) {
    case 0: return x + y >= 14 && x + y <= 16 && x >= 3 && x <= 12 ? shade : 0;
    case 1: return y >= 3 && y <= 9 && r2 < 11 * 11 ? shade : 0;
    case 2: return x >= 4 && x <= 11 && y >= 3 && y <= 12 ? shade : 0;
    default: return r2 <= 9 * 9 && r2 >= 5 * 5 ? shade : 0;
  }
}

void PaintCell(std::vector<std::uint8_t>& page, int u0, int v0, int (*texel)(int, int, int), int which) {
  for (int y = 0; y < kTownCell; ++y)
    for (int x = 0; x < kTownCell; x += 2) {
      const std::size_t at = static_cast<std::size_t>(v0 + y) * kTownRowBytes + (u0 + x) / 2;
      if (at >= page.size()) return;
      page[at] = static_cast<std::uint8_t>(texel(which, x, y) | texel(which, x + 1, y) << 4);
    }
}

int IconPalette(int item) {
  return DemoSpriteRow(item >= 12 && item <= 45 ? 0 : item >= 46 && item <= 69 ? 1 : 2);
}

}  // namespace

void DemoShopRecord(const std::string& id, std::vector<std::uint8_t>* bytes) {
  if (id == "gUiTextures") {
    PaintCell(*bytes, kArrowU, kArrowV, ArrowTexel, 0);
    PaintCell(*bytes, kMarkerU, kMarkerV, TownMarkerTexel, 0);
    for (int item = 1; item < kIcons; ++item)
      PaintCell(*bytes, (item % 16) * kTownCell, kIconV + (item / 16) * kTownCell, IconTexel, item);
    return;
  }
  auto row = [&](int sprite, int u, int v, int palette) {
    const std::size_t i = static_cast<std::size_t>(sprite);
    if (id == "SpriteRect" && 4 * i + 3 < bytes->size()) {
      (*bytes)[4 * i] = static_cast<std::uint8_t>(u);
      (*bytes)[4 * i + 1] = static_cast<std::uint8_t>(v);
      (*bytes)[4 * i + 2] = (*bytes)[4 * i + 3] = kTownCell - 1;
    } else if (id == "gSpriteCluts") {
      Put16(*bytes, 2 * i, palette);
    } else if (id == "gSpriteTpageIndex") {
      Put16(*bytes, 2 * i, kIconPageColumn);
    }
  };
  row(kArrowSprite, kArrowU, kArrowV, kArrowPalette);
  row(kMarkerSprite, kMarkerU, kMarkerV, kTownMarkerPalette);
  for (int item = 1; item < kIcons; ++item)
    row(kIconSprite + item, (item % 16) * kTownCell, kIconV + (item / 16) * kTownCell, IconPalette(item));
  // An empty slot's icon (the carried-items window shows one for each empty
  // slot, below a one-item window's frame) is the last window's body sprite
  // until that window opens: one texel of the font sheet's empty cell 0,
  // see-through in the window rows, so it shows nothing.
  if (id == "SpriteRect" && 4 * kIconSprite + 3 < static_cast<int>(bytes->size()))
    std::fill_n(bytes->begin() + 4 * kIconSprite, 4, 0);
  else if (id == "gSpriteTpageIndex")
    Put16(*bytes, 2 * kIconSprite, kFontSheetPage);
}

void DemoShopLedger(std::vector<TexelCell>* cells) {
  std::vector<std::uint8_t> page(static_cast<std::size_t>(kTownRowBytes) * 256);
  DemoShopRecord("gUiTextures", &page);
  cells->push_back(PaintedCell4(page, 0, kIconPageColumn, kArrowU, kArrowV, kTownCell, kTownCell, {kArrowSprite},
                                "the lists' scroll arrow", 0));
  cells->push_back(PaintedCell4(page, 0, kIconPageColumn, kMarkerU, kMarkerV, kTownCell, kTownCell, {kMarkerSprite},
                                "the travel map's marker", 0));
  for (int item = 1; item < kIcons; ++item)
    cells->push_back(PaintedCell4(page, 0, kIconPageColumn, (item % 16) * kTownCell, kIconV + (item / 16) * kTownCell,
                                  kTownCell, kTownCell, {kIconSprite + item}, "item " + std::to_string(item) + "'s icon",
                                  0));
  cells->push_back(PaintedCell4(DemoFontSheet(), 0, kFontSheetPage, 0, 0, 1, 1, {kIconSprite},
                                "an empty slot's icon: a texel of the font sheet's empty cell", kDemoSheetEmptyInk));
}

}  // namespace ksdisc
