// One edition's side of the demo pictures' window check
// (demo_window_check.h), compiled once per edition: where the screens that
// show the demo's pictures put their windows, faces, panels and sprites,
// from the game's own places. Where the game names a place in a header it is
// used here; the places its screens write as numbers in their code are
// copied, each with the function it comes from. The shop's and the item
// screen's pages, each with the boxes it shows at once. And the widths of
// the preset windows' frames, from the rows the game composes. And the
// battle's boxes that show together, where its code opens them.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/edition.h"
#include "logic/battle/command_menu.h"
#include "logic/battle/terrain_window.h"
#include "logic/core/battle_units.h"
#include "logic/render/sprite_tables.h"
#include "logic/text/text_boxes.h"
#include "logic/text/windows.h"
#include "logic/town/camp_menu.h"
#include "logic/town/destination_menu.h"
#include "logic/town/dojo.h"
#include "logic/town/item_lists.h"
#include "logic/town/shop_screen.h"
#include "logic/town/speech_panels.h"
#include "logic/town/tavern.h"
#include "logic/town/town_menu.h"
#include "tools/discbuilder/demo_text.h"
#include "tools/discbuilder/demo_window_check.h"

namespace KS_EDITION_NS {

namespace {

using ksdisc::DemoScreen;
using ksdisc::ScreenRect;
using ksdisc::ScreenPage;
using ksdisc::ScreenWindow;

constexpr int kScreenWidth = 320, kScreenHeight = 240;

// How a window reaches its place: opened there, or gliding there from the
// left, from above or both (it may then stop short on that axis).
enum Glide : int { kInPlace = 0, kFromLeft = 1, kFromAbove = 2, kFromAboveLeft = 3 };

ScreenRect Rest(const ScreenBox& b, int glide = kInPlace) {
  ScreenRect r{b.x, b.y, b.width, b.height};
  if (glide & kFromLeft) r.x -= WINDOW_GLIDE_SHORTFALL, r.w += WINDOW_GLIDE_SHORTFALL;
  if (glide & kFromAbove) r.y -= WINDOW_GLIDE_SHORTFALL, r.h += WINDOW_GLIDE_SHORTFALL;
  return r;
}

// A box centred on the screen as wide as its words: the check takes the
// whole row (save_boxes.cpp centres the title's and the save screens' boxes).
ScreenRect Row(int y, int height) { return {0, y, kScreenWidth, height}; }

// A preset window (WINDOW_PRESETS) at `x`, `y` (its preset place when
// negative), as large as its sprite in the demo's data.
ScreenRect Preset(const std::vector<std::uint8_t>& spriteRects, int id, int x = -1, int y = -1) {
  for (const WindowPreset& p : WINDOW_PRESETS)
    if (p.id == id) {
      const std::size_t at = 4 * static_cast<std::size_t>(WINDOW_SPRITE_BASE + id);
      const int w = at + 3 < spriteRects.size() ? spriteRects[at + 2] : 0;
      const int h = at + 3 < spriteRects.size() ? spriteRects[at + 3] : 0;
      return {x < 0 ? p.x : x, y < 0 ? p.y : y, w, h};
    }
  return {};
}

void Add(DemoScreen* s, const std::string& name, const ScreenRect& r, int picture = 0) {
  s->windows.push_back({name, r, picture});
}

// The two speech panels (speech_panels.h), at a screen's y.
ScreenRect Panel(int y, int glide) { return Rest({PANEL_BOX_X, y, PANEL_WIDTH, PANEL_HEIGHT}, glide); }

// The camp menu's pages over the travel map and the town: its list, the
// status page (status_screens.cpp) and the options' lists (option_lists.cpp).
void AddCampPages(DemoScreen* s, const std::vector<std::uint8_t>& spriteRects) {
  Add(s, "the camp menu (window 52)", Rest(CAMP_BOX));
  Add(s, "the status window (window 32)", Preset(spriteRects, 32));
  // SetUpStatus: window 60 at (241, 90), 64 wide (the Japanese 242, 48),
  // two or three lines.
  Add(s, "the status page's menu (window 60)", {kJapanese ? 242 : 241, 90, kJapanese ? 48 : 64, 72});
  // ShowSpellListWindow, ShowCarriedItemsWindow: 144 wide at x 70, from y
  // 9 x (10 - n) + 10, 18 a line and 18, for up to a unit's ten spells.
  const int most = static_cast<int>(std::size(BattleUnit{}.spells));
  Add(s, "the status page's spell and item list (window 61)", {70, 9 * (10 - most) + 10, 144, 18 * (most + 1)});
  // RunStatusChooser: the paging arrows, wobbling three pixels.
  Add(s, "the status page's left arrow", {7, 123, 27, 27});
  Add(s, "the status page's right arrow", {287, 123, 27, 27});
  // kOptions, kTextSpeed, kSound, kCamera: OpenTextBox's place and size.
  Add(s, "the options list (window 52)", {100, 80, 104, 74});
  Add(s, "the text speed list (window 52)", {kJapanese ? 120 : 112, 80, kJapanese ? 48 : 80, 74});
  Add(s, "the sound list (window 52)", {115, 80, 80, 54});
  Add(s, "the camera list (window 52)", {100, 80, 104, 54});
}

DemoScreen TitleScreen() {
  // title_menu.cpp: the boxes stand at y0 108 (the menu, its option lists
  // and the card's messages), the no-card question at y0 - 50 and its
  // YES/NO at y0 + 30, the formatting question's at y0 + 50; a centred
  // message of three lines starts 20 higher (save_boxes.cpp).
  DemoScreen s{"the title", 355, 355, {51}, {}};
  Add(&s, "the title menu and its lists (ShowTitleList)", Row(108, 18 * 3 + 36));
  Add(&s, "a title message (ShowMessageBox)", Row(88, 18 * 3 + 18));
  Add(&s, "the no-card question (ShowMessageBox)", Row(58, 18 * 2 + 18));
  Add(&s, "the no-card YES/NO (ShowYesNoBox)", Row(138, 54));
  Add(&s, "the formatting YES/NO (ShowYesNoBox)", Row(158, 54));
  return s;
}

DemoScreen SaveScreens() {
  // save_screen.cpp and load_screen.cpp: x0 = y0 = 50. The messages stand
  // at y0 and end at most three lines below (y0 + 72); the load screen's
  // unformatted card starts at y0 - 20 less 20 for its three lines (y 10).
  // The slot and entry lists at y0 + 50, at most four entries (y0 + 140);
  // the load choice at y0 + 30 or y0 + 76, two lines; the YES/NO boxes at
  // (x0, y0 + 50), centred at y0 + 50 and beside a message at (x0 + 180, y0).
  DemoScreen s{"the save and load screens", 308, 308, {22, 24, 52}, {}};
  Add(&s, "a save or load message (ShowMessageBox)", Row(10, 122 - 10));
  Add(&s, "the slot and entry lists (ShowSlotList, ShowEntryList)", Row(100, 18 * 4 + 18));
  Add(&s, "the load choice (ShowChoiceList)", Row(80, 126 + 54 - 80));
  Add(&s, "the YES/NO boxes (ShowYesNoBox)", Row(100, 54));
  Add(&s, "the save YES/NO beside a message (ShowYesNoBox)", {230, 50, 48, 54});
  return s;
}

DemoScreen TravelMaps(const std::vector<std::uint8_t>& spriteRects) {
  DemoScreen s{"the travel map", 310, 334, {6, 28}, {}};
  AddCampPages(&s, spriteRects);
  for (int scene = 0; scene < 256; ++scene) {
    PlaceList l;
    const int picture = DestinationPicture(scene);
    if (!picture || !PlaceListOf(scene, &l)) continue;
    const std::string list = "scene " + std::to_string(scene) + "'s place list (window 52)";
    // A list that moves comes back to its place from the left edge.
    Add(&s, list, Rest(l.box, l.moves ? kFromLeft : kInPlace), picture);
    if (l.moves) Add(&s, list + " moved up", Rest({DESTINATION_LEFT_X, DESTINATION_MOVED_Y, l.box.width, l.box.height}), picture);
    for (int line = 0; line < l.lines && l.base + line < DESTINATION_MARKERS; ++line) {
      const MarkerPoint& m = DestinationMarkerTable[l.base + line];
      Add(&s, "the marker (sprite 227) of place " + std::to_string(l.base + line),
          {m.x - DESTINATION_MARKER_HALF, m.y - DESTINATION_MARKER_HALF, 2 * DESTINATION_MARKER_HALF + 1,
           2 * DESTINATION_MARKER_HALF + 1},
          picture);
    }
  }
  return s;
}

DemoScreen TownStreets(const std::vector<std::uint8_t>& spriteRects) {
  DemoScreen s{"the town", 340, 349, {7, 20}, {}};
  AddCampPages(&s, spriteRects);
  // The tallest of the town menu's lists; it slides back from the left edge.
  ScreenBox menu{};
  for (int list = 1; TownMenuBox(list).width; ++list)
    if (TownMenuBox(list).height > menu.height) menu = TownMenuBox(list);
  Add(&s, "the town menu (window 61)", Rest(menu, kFromLeft));
  if (kJapanese)
    for (int row = 0; row < TOWN_RECORD_ROWS; ++row)
      Add(&s, "the town-name box (window 64)", Rest(TownNameBox(row)), 340 + row);
  Add(&s, "the top speech panel shown (windows 65, 66)", Panel(PANEL_SHOWN_Y, kFromAbove));
  Add(&s, "the top speech panel beside the town menu (windows 65, 66)", Panel(TOP_PANEL_PAIRED_Y_TOWN, kFromAbove));
  Add(&s, "the bottom speech panel (windows 67, 68)", Panel(BOTTOM_PANEL_PAIRED_Y, kInPlace));
  return s;
}

// The scroll arrows a list shows at its top and bottom edges while more of
// it lies above or below (shop_screen.cpp ScrollList; shop_icons.cpp
// DrawScrollArrow: centred on the edge, up to 7 + 3 pixels each way), for a
// list of `box`'s size resting within `rest`.
void AddScrollArrows(DemoScreen* s, const std::string& list, const ScreenRect& rest, const ScreenBox& box) {
  constexpr int kReach = 7 + 3;
  const int left = rest.x + box.width / 2 - kReach, wide = rest.w - box.width + 2 * kReach + 1;
  const int high = rest.h - box.height + 2 * kReach + 1;
  Add(s, list + "'s up arrow (sprite 344)", {left, rest.y - kReach, wide, high});
  Add(s, list + "'s down arrow (sprite 344)", {left, rest.y + box.height - kReach, wide, high});
}

// The frames of the demo's font sheet (demo_text.cpp): a plain box's lines
// run a pixel in from its edges; the ornate box's a cell in, 9 and 10 pixels
// from its left and top, 10 and 11 from its right and bottom (its last
// column and row hold only the corner's flourish).
ScreenRect PlainFrame(const ScreenRect& r) { return {r.x + 1, r.y + 1, r.w - 2, r.h - 2}; }
ScreenRect OrnateFrame(const ScreenRect& r) { return {r.x + 9, r.y + 10, r.w - 18, r.h - 20}; }

// Where the shop's and the item screen's boxes come to rest, each with its
// name (shop_screen.cpp, shop_trade.cpp, camp_items.cpp).
struct ShopBox {
  std::string name;
  ScreenRect rest;
  bool ornate = false;
};
struct ShopBoxes {
  ShopBox message, gold, oneByteGold, panel, yesNo, sellingYesNo, chosenItem, comparison, face, faceAside,
      categories, itemCategories, memberItems, depot, members, membersBeside, menu, menuAside, stock, oneByteStock;
};

ShopBoxes ShopPlaces(const std::vector<std::uint8_t>& spriteRects) {
  ShopBoxes b;
  b.message = {"the message box (windows 52, 53)", Rest(SHOP_MESSAGE_PLACE, kFromAboveLeft), true};
  // RunGoldBox: 104 wide at (208, 90); 80 wide at (233, 90) while a
  // language pack's item names print one-byte lines.
  b.gold = {"the gold box (window 54)", {208, 90, 104, 36}};
  b.oneByteGold = {"the one-byte gold box (window 54)", {233, 90, 80, 36}};
  // HighlightMember: the member panel at (108, 90).
  b.panel = {"the member panel (window 1)", Preset(spriteRects, SHOP_MEMBER_PANEL, 108, 90)};
  // OpenYesNo: at (210, 126), while selling at (240, 160).
  b.yesNo = {"the YES/NO box (window 55)", {210, 126, SHOP_YES_NO_BOX.width, 54}};
  b.sellingYesNo = {"the selling YES/NO box (window 55)", {240, 160, SHOP_YES_NO_BOX.width, 54}};
  // OpenChosenItem: the item's name and its icon inside; the comparison.
  b.chosenItem = {"the chosen item's box (window 60)", {108, 188, SHOP_ITEM_NAME_BOX.width, 36}};
  b.comparison = {"the comparison (window 61)", {240, 170, 64, 54}};
  // HighlightMember, ReceiverStep: the face box at (210, 128), and aside
  // at (240, 168), where it glides down and right.
  b.face = {"the face box (window 62)", {210, 128, 64, 63}};
  b.faceAside = {"the face box aside (window 62)", Rest({240, 168, 64, 63}, kFromAboveLeft)};
  // OpenCategoryBox: at (110, 110), four lines when buying or selling,
  // three in the item screen.
  b.categories = {"the category box (window 57)", {110, 110, SHOP_BUY_CATEGORY_BOX.width, 90}};
  b.itemCategories = {"the item screen's category box (window 57)", {110, 110, SHOP_BUY_CATEGORY_BOX.width, 72}};
  // OpenMemberItems, OpenDepotList: at (10, 90); the depot list scrolls.
  b.memberItems = {"a member's items (window 63)", {10, 90, ITEM_LIST_BOX.width, 108}};
  b.depot = {"the depot list (window 64)", {10, 90, ITEM_LIST_BOX.width, 136}};
  // OpenMemberList: at (10, 90) and (90, 90); it scrolls.
  b.members = {"the member list (window 59)", {10, 90, MEMBER_LIST_BOX.width, 136}};
  b.membersBeside = {"the member list beside (window 59)", {90, 90, MEMBER_LIST_BOX.width, 136}};
  // shop_trade.cpp: the menu at (110, 110), then at (12, 90), back from
  // the left edge; the stock list at (10, 90), back from the left edge, 208
  // wide while a language pack's item names print one-byte lines.
  b.menu = {"the shop menu (window 56)", {110, 110, SHOP_MENU_BOX.width, 72}};
  b.menuAside = {"the shop menu aside (window 56)", Rest({12, 90, SHOP_MENU_BOX.width, 72}, kFromLeft)};
  b.stock = {"the stock list (window 58)", Rest({10, 90, ITEM_LIST_BOX.width, 136}, kFromLeft)};
  b.oneByteStock = {"the one-byte stock list (window 58)", Rest({10, 90, 208, 136}, kFromLeft)};
  return b;
}

void Add(DemoScreen* s, const ShopBox& b) { Add(s, b.name, b.rest); }

// A list's scroll arrows where it rests in place.
void AddScrollArrows(DemoScreen* s, const std::string& list, const ShopBox& b) {
  AddScrollArrows(s, list, b.rest, {b.rest.x, b.rest.y, b.rest.w, b.rest.h});
}

// The windows the shop and the item screen share.
void AddShopWindows(DemoScreen* s, const ShopBoxes& b) {
  for (const ShopBox* box : {&b.message, &b.gold, &b.panel, &b.yesNo, &b.sellingYesNo, &b.chosenItem, &b.comparison,
                             &b.face, &b.faceAside, &b.categories, &b.memberItems, &b.depot})
    Add(s, *box);
  if (!kJapanese) Add(s, b.oneByteGold);
  AddScrollArrows(s, "the depot list", b.depot);
  Add(s, b.members);
  AddScrollArrows(s, "the member list", b.members);
  Add(s, b.membersBeside);
  AddScrollArrows(s, "the member list beside", b.membersBeside);
}

// A page of the shop or the item screen: its boxes by their frames, and
// the pairs of them the game's places lay one over the other.
ScreenPage Page(const std::string& name, std::initializer_list<const ShopBox*> boxes,
                std::initializer_list<std::pair<const ShopBox*, const ShopBox*>> overlaps = {}) {
  ScreenPage p{name, {}};
  for (const ShopBox* b : boxes) p.boxes.push_back({b->name, b->ornate ? OrnateFrame(b->rest) : PlainFrame(b->rest)});
  for (const auto& [a, b] : overlaps) p.overlaps.emplace_back(a->name, b->name);
  return p;
}

// The pages where a member takes or is given an item, and its YES/NO to
// wear (or exchange) it. The screen's own places lay the face box over the
// comparison (its bottom frame across the comparison's first line) and over
// the chosen item's box, and the face box aside under the YES/NO box.
void AddTakerPages(DemoScreen* s, const ShopBoxes& b, const std::string& taker, const std::string& yesNo) {
  s->pages.push_back(Page(taker, {&b.message, &b.gold, &b.members, &b.panel, &b.chosenItem, &b.face, &b.comparison},
                          {{&b.face, &b.comparison}, {&b.face, &b.chosenItem}}));
  s->pages.push_back(Page(yesNo, {&b.message, &b.gold, &b.members, &b.panel, &b.chosenItem, &b.faceAside, &b.yesNo},
                          {{&b.faceAside, &b.yesNo}}));
}

DemoScreen Shops(const std::vector<std::uint8_t>& spriteRects) {
  DemoScreen s{"the shop", SHOP_PICTURE_FIRST, SHOP_PICTURE_FIRST + 9, {static_cast<int>(SHOP_STATE)}, {}};
  const ShopBoxes b = ShopPlaces(spriteRects);
  AddShopWindows(&s, b);
  Add(&s, b.menu);
  Add(&s, b.menuAside);
  const ShopBox& stock = kJapanese ? b.stock : b.oneByteStock;  // the wider
  Add(&s, b.stock.name, stock.rest);
  AddScrollArrows(&s, "the stock list", stock.rest, {10, 90, stock.rest.w - WINDOW_GLIDE_SHORTFALL, 136});
  // Its pages (shop_trade.cpp), buying and selling. The screen's own places
  // also lay the selling YES/NO box over the face box while a member's items
  // are for sale (the face box's frame through a Japanese YES), and the
  // one-byte stock list under the YES/NO box of a purchase.
  s.pages.push_back(Page("the shop menu", {&b.message, &b.gold, &b.menu}));
  s.pages.push_back(Page("the categories to buy", {&b.message, &b.gold, &b.menuAside, &b.categories}));
  s.pages.push_back(Page("the purchase's YES/NO", {&b.message, &b.gold, &b.stock, &b.yesNo}));
  if (!kJapanese)
    s.pages.push_back(Page("the purchase's YES/NO over one-byte lists",
                           {&b.message, &b.oneByteGold, &b.oneByteStock, &b.yesNo}, {{&b.oneByteStock, &b.yesNo}}));
  AddTakerPages(&s, b, "who takes it", "the YES/NO to wear or carry it");
  s.pages.push_back(Page("the sellers", {&b.message, &b.gold, &b.menuAside, &b.membersBeside, &b.face}));
  s.pages.push_back(Page("the sale of a member's item", {&b.message, &b.gold, &b.memberItems, &b.face, &b.sellingYesNo},
                         {{&b.face, &b.sellingYesNo}}));
  s.pages.push_back(Page("the categories to sell", {&b.message, &b.gold, &b.categories}));
  s.pages.push_back(Page("the sale of a depot item", {&b.message, &b.gold, &b.depot, &b.sellingYesNo}));
  return s;
}

DemoScreen ItemScreen(const std::vector<std::uint8_t>& spriteRects) {
  DemoScreen s{"the item screen", ITEM_SCREEN_PICTURE, ITEM_SCREEN_PICTURE, {static_cast<int>(ITEM_SCREEN_STATE)}, {}};
  const ShopBoxes b = ShopPlaces(spriteRects);
  AddShopWindows(&s, b);
  // Its pages (camp_items.cpp).
  s.pages.push_back(Page("whose items", {&b.message, &b.gold, &b.membersBeside, &b.face}));
  s.pages.push_back(Page("a member's items", {&b.message, &b.gold, &b.memberItems, &b.face}));
  s.pages.push_back(Page("the depot's categories", {&b.message, &b.gold, &b.itemCategories}));
  s.pages.push_back(Page("the depot list", {&b.message, &b.gold, &b.depot}));
  AddTakerPages(&s, b, "to whom", "the YES/NO to exchange or wear it");
  return s;
}

DemoScreen Taverns() {
  DemoScreen s{"the tavern", 366, 375, {8}, {}};
  // The menu comes back from its parked place at the top left.
  Add(&s, "the tavern menu (window 56)", Rest(TAVERN_MENU_PLACE, kFromAboveLeft));
  Add(&s, "the tavern menu beside the people (window 56)", Rest(TAVERN_MENU_TALKING_PLACE));
  for (int set = 0; set < TAVERN_COUNT; ++set)
    Add(&s, "tavern " + std::to_string(set) + "'s people list (window 57)", Rest(TavernPeopleBox(set)));
  Add(&s, "the gift's box (window 60)", Rest(TAVERN_GIFT_PLACE));
  Add(&s, "the top speech panel shown (windows 65, 66)", Panel(PANEL_SHOWN_Y, kFromAbove));
  Add(&s, "the top speech panel paired (windows 65, 66)", Panel(TOP_PANEL_PAIRED_Y, kFromAbove));
  Add(&s, "the bottom speech panel (windows 67, 68)", Panel(BOTTOM_PANEL_PAIRED_Y, kInPlace));
  return s;
}

DemoScreen DojoScreen(const std::vector<std::uint8_t>& spriteRects) {
  DemoScreen s{"the dojo", 302, 302, {9, 29}, {}};
  Add(&s, "the top speech panel (windows 65, 66)", Panel(TOP_PANEL_PAIRED_Y, kFromAbove));
  // dojo.cpp OpenMainList: 112 wide (the Japanese 88), three lines; aside
  // at (12, 90) during the guidance, back from there and from the left edge.
  const int mainWidth = kJapanese ? 88 : 112;
  Add(&s, "the dojo's main list (window 54)", Rest({DOJO_LIST_X, DOJO_LIST_Y, mainWidth, 72}, kFromAboveLeft));
  Add(&s, "the dojo's main list aside (window 54)", {12, 90, mainWidth, 72});
  // OpenGuidanceList: beside the main list, five lines, gliding down.
  Add(&s, "the guidance topics (window 55)",
      Rest({kJapanese ? 110 : 130, DOJO_LIST_Y, kJapanese ? 72 : 88, 108}, kFromAbove));
  // OpenTrialOffer.
  Add(&s, "the trial offer (window 59)", {DOJO_LIST_X, DOJO_LIST_Y, kJapanese ? 96 : 104, 54});
  // class_advance.cpp: the member list at (8, 90), back from the left
  // edge; the face box at (220, 96), gliding right; the member's unit
  // panel and picture at their places, the picture's frame at (130, 108);
  // the class offer at (8, 118) and its confirmation at (28, 175).
  Add(&s, "the member list (window 56)", Rest({8, 90, 96, 136}, kFromLeft));
  Add(&s, "the face box (window 62)", Rest({220, 96, 64, 63}, kFromLeft));
  Add(&s, "the unit panel (window 2)", Preset(spriteRects, DOJO_STATS_WINDOW));
  Add(&s, "the member's picture (window 3)", Preset(spriteRects, DOJO_MEMBER_PICTURE_WINDOW));
  Add(&s, "the picture's frame (window 63)", {130, 108, 72, 72});
  Add(&s, "the class offer (window 64)", {8, 118, 120, 54});
  Add(&s, "the class change's YES/NO (window 57)", {28, 175, 64, 54});
  return s;
}

}  // namespace

std::vector<ksdisc::PresetFrame> PresetFrames() {
  // The fixed row lists (text_boxes.cpp) of the ids below the run-time boxes.
  std::vector<ksdisc::PresetFrame> frames;
  for (int id = 0; id < FIRST_BOX_WINDOW; ++id) {
    const u8* list = gWindowTexts[id];
    if (!list) continue;
    int cells = 0;
    for (const u8* row = list + 1; *row; ++row) {
      const u8* codes = gGlyphRows[*row];
      int n = 0;
      while (codes && n < BOX_ROW_BYTES - 1 && codes[1 + n] != GLYPH_ROW_END) ++n;
      cells = std::max(cells, n);
    }
    frames.push_back({id, WINDOW_SPRITE_BASE + id, 8 * cells});
  }
  return frames;
}

std::vector<ksdisc::BoxGroup> DemoBoxGroups() {
  std::vector<std::uint8_t> spriteRects(sizeof SpriteRect, 0);
  ksdisc::DemoTextRecord("SpriteRect", kJapanese ? 2 : 1, &spriteRects);
  auto command = [](const char* name, int n) { return ksdisc::PageBox{name, Rest(CommandMenuBox(n).box)}; };
  const ksdisc::PageBox label{"the terrain label (window 57)", Rest(TerrainLabelBox())};
  const ksdisc::PageBox cursorPanel{"the cursor's unit panel (window 30)", Preset(spriteRects, CURSOR_PANEL_WINDOW)};
  const ksdisc::PageBox panel{"the unit panel (window 31)", Preset(spriteRects, INSPECT_PANEL_WINDOW)};
  // terrain_window.cpp: circle on a unit that may not be commanded shows
  // its panel (window 31) and leaves the terrain label open, input free.
  // The USA/Asia label, 112 wide from x 8, reaches 18 pixels under the
  // panel's left end at x 102: the game places them so. The Japanese label
  // is 88 wide and ends clear of it.
  std::vector<std::pair<std::string, std::string>> inspection;
  if (!kJapanese) inspection.push_back({panel.name, label.name});
  // command_menu.cpp: the acting unit's panel stays with the five-row menu;
  // the cursor's panel follows the map cursor under every menu; the label
  // shows again while the unit is moved (the map keys free).
  return {
      {"the map", {label, cursorPanel}, {}},
      {"the inspection", {label, panel}, inspection},
      {"the command menu", {command("its five rows (window 53)", 0), panel, cursorPanel}, {}},
      {"the command menu's four rows", {command("its four rows (window 53)", 1), cursorPanel}, {}},
      {"the action menu", {command("the action menu (window 54)", 2), cursorPanel}, {}},
      {"the action menu without Magic", {command("the action menu without Magic (window 55)", 3), cursorPanel}, {}},
      {"a move", {command("the Move caption (window 52)", 4), label, cursorPanel}, {}},
      {"Examine", {command("the message that nothing was found (window 60)", 5), cursorPanel}, {}},
  };
}

std::vector<DemoScreen> DemoScreens() {
  std::vector<std::uint8_t> spriteRects(sizeof SpriteRect, 0);
  ksdisc::DemoTextRecord("SpriteRect", kJapanese ? 2 : 1, &spriteRects);
  std::vector<DemoScreen> screens = {TitleScreen(),       SaveScreens(),         TravelMaps(spriteRects),
                                     TownStreets(spriteRects), Shops(spriteRects), ItemScreen(spriteRects),
                                     Taverns(),           DojoScreen(spriteRects)};
  // The ending pictures are shown alone (the ending state, 14).
  screens.push_back({"the ending", 304, 304, {14}, {}});
  screens.push_back({"the other ending", 397, 398, {14}, {}});
  // Nothing of a window that rests off the screen covers a picture.
  for (DemoScreen& s : screens)
    s.windows.erase(std::remove_if(s.windows.begin(), s.windows.end(),
                                   [](const ScreenWindow& w) {
                                     const ScreenRect screen{0, 0, kScreenWidth, kScreenHeight};
                                     return !ksdisc::Overlaps(w.rect, screen);
                                   }),
                    s.windows.end());
  return screens;
}

}  // namespace KS_EDITION_NS
