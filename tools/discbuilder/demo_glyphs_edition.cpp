// One edition's side of the demo text check (demo_text_check.h), compiled
// once per edition: its text window's columns, whether its printers and its
// subtitle drawer have a glyph for a character, where a drawn cue leaves ink,
// its own message-file decoder, the lists its town screens print and the
// battle's words.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/edition.h"
#include "base/sjis_text.h"
#include "host/movie/movie_subs.h"
#include "host/present/present_buffer.h"
#include "host/present/subtitle_draw.h"
#include "host/lang/lang_glyphs.h"
#include "host/start/krom.h"
#include "logic/battle/command_menu.h"
#include "logic/battle/terrain_window.h"
#include "logic/text/messages.h"
#include "logic/text/printing.h"
#include "logic/text/text_window.h"
#include "logic/town/dojo.h"
#include "logic/town/shop_screen.h"
#include "logic/town/tavern.h"
#include "logic/town/town_menu.h"
#include "tools/discbuilder/demo_name_check.h"
#include "tools/discbuilder/demo_text_check.h"

namespace KS_EDITION_NS {

namespace {

bool Inked(const u8* rows, int bytes) {
  for (int i = 0; i < bytes; ++i)
    if (rows[i]) return true;
  return false;
}

constexpr u16 kWideSpace = 0x8140;
constexpr u8 kBackground = 1;  // no ink of the cue drawer

}  // namespace

int DemoSpeechColumns() { return TEXT_WINDOW_COLUMNS; }

ksdisc::DemoBoxSize DemoShopWordsSize(ksdisc::DemoBox box) {
  // The boxes as the screen opens them: the menu of three lines
  // (shop_trade.cpp TradeMenu), the category box of four when buying or
  // selling and of three in the item screen (OpenCategoryBox's callers), the
  // yes/no box of two (OpenYesNo).
  struct Row {
    ksdisc::DemoBox box;
    TextBoxPlace place;
    int lines;
  };
  constexpr Row kRows[] = {
      {ksdisc::DemoBox::kShopMenu, SHOP_MENU_BOX, 3},
      {ksdisc::DemoBox::kShopCategories, SHOP_BUY_CATEGORY_BOX, 4},
      {ksdisc::DemoBox::kShopCategories, SHOP_SELL_CATEGORY_BOX, 4},
      {ksdisc::DemoBox::kItemCategories, SHOP_SELL_CATEGORY_BOX, 3},
      {ksdisc::DemoBox::kShopYesNo, SHOP_YES_NO_BOX, 2},
  };
  constexpr int kPrinterWrap = 20;  // DemoPrintLines' wrap: no word box holds as many
  ksdisc::DemoBoxSize size{0, 0};
  // The characters the printer draws from the box's print x before its
  // right-hand frame piece (the narrowest of the box's places): a row of
  // the widest letter, one longer each time, until it reaches the frame.
  const std::string letter = kJapanese ? kssjis::FullWidth("W") : "W";
  for (const Row& r : kRows) {
    if (r.box != box) continue;
    int columns = 0;
    std::string row = letter;
    for (; columns < kPrinterWrap; ++columns, row += letter) {
      const std::vector<ksdisc::DrawnLine> drawn = DemoPrintLines({r.place.textX, r.place.width, r.place.printX}, row);
      if (drawn.empty() || drawn[0].right > drawn[0].frame) break;
    }
    size.columns = size.lines ? std::min(size.columns, columns) : columns;
    size.lines = r.lines;
  }
  return size;
}

bool DemoWindowGlyph(unsigned code) {
  if (code > 0xff) {
    const std::uintptr_t at = Krom2RawAdd(static_cast<u16>(code));
    if (at == KROM_NO_GLYPH || at == 0) return false;
    return code == kWideSpace || Inked(reinterpret_cast<const u8*>(at), KROM_GLYPH_BYTES);
  }
  // The Japanese printers skip one-byte characters; the other edition's
  // glyph map sends a character without a glyph to the solid block.
  if (kJapanese) return false;
  const int slot = BuildGlyphMap(static_cast<int>(code));
  if (slot == 0) return false;
  return code == ' ' || Inked(BuiltinFont[slot], ks::kGlyphRows);
}

bool DemoSubtitleGlyph(unsigned code) {
  return code == ' ' || PC_LangWideTextGlyph(code) || PC_LangTextGlyph(code);
}

int DemoCueOverflow(const int box[4], const std::vector<std::string>& lines, int width, int height) {
  SubtitleCue cue{};
  cue.x = box[0];
  cue.y = box[1];
  cue.w = box[2];
  cue.h = box[3];
  const s64 bytes = static_cast<s64>(width) * height * 3;
  if (!PC_PresentBufferReserve(bytes)) return 0;
  // Lines one by one: the first that puts ink outside the box is the one
  // that overflows it.
  for (std::size_t n = 0; n < lines.size() && n < static_cast<std::size_t>(SUBTITLE_LINES); ++n) {
    std::snprintf(cue.lines[n], SUBTITLE_LINE_BYTES, "%s", lines[n].c_str());
    cue.lineCount = static_cast<s32>(n + 1);
    std::memset(gPresentBuffer.pixels, kBackground, static_cast<std::size_t>(bytes));
    PC_PresentDrawCue(&cue, width, height);
    const s64 x0 = static_cast<s64>(cue.x) * width / 320, y0 = static_cast<s64>(cue.y) * height / 240;
    const s64 x1 = static_cast<s64>(cue.x + cue.w) * width / 320, y1 = static_cast<s64>(cue.y + cue.h) * height / 240;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (x >= x0 && x < x1 && y >= y0 && y < y1) continue;
        if (gPresentBuffer.pixels[PC_PresentPixelOffset(width, height, x, y)] != kBackground)
          return static_cast<int>(n + 1);
      }
  }
  return 0;
}

std::vector<std::string> DemoDecodeMessages(const std::vector<std::uint8_t>& file) {
  static char text[MESSAGE_TEXT_SIZE];
  MessageTable table{};
  DecodeMessageFile(file.data(), file.size(), text, sizeof text, &table);
  std::vector<std::string> out;
  for (int n = 1; n < MESSAGE_ENTRIES && table.entry[n]; ++n) out.emplace_back(table.entry[n]);
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

std::vector<std::pair<std::string, std::string>> DemoMenus() {
  std::vector<std::pair<std::string, std::string>> menus;
  for (int n = 1; const char* text = TownMenuListText(n); ++n) menus.emplace_back("town menu list " + std::to_string(n), text);
  // Only the Japanese edition shows the town's name in a box of its own.
  for (int row = 0; kJapanese && row < TOWN_RECORD_ROWS; ++row)
    menus.emplace_back("the town-name box of town row " + std::to_string(row), TownNameText(row));
  menus.emplace_back("the tavern's menu", TavernMenuText());
  for (int set = 0; set < TAVERN_COUNT; ++set)
    menus.emplace_back("the people of tavern " + std::to_string(set), TavernPeopleText(set));
  return menus;
}

std::vector<std::pair<std::string, std::string>> DemoDojoLists() {
  std::vector<std::pair<std::string, std::string>> lists;
  for (int n = 0; const char* text = DojoListText(n); ++n) lists.emplace_back("the dojo's list " + std::to_string(n), text);
  return lists;
}

std::vector<ksdisc::DemoText> DemoBattleTexts() {
  using ksdisc::DemoBox;
  struct Named {
    const char* name;
    DemoBox box;
  };
  // CommandMenuBox's boxes, in its order.
  constexpr Named kCommandBoxes[] = {
      {"the command menu's five rows (window 53)", DemoBox::kCommandMenu},
      {"the command menu's four rows (window 53)", DemoBox::kCommandMenu},
      {"the action menu (window 54)", DemoBox::kCommandMenu},
      {"the action menu without Magic (window 55)", DemoBox::kCommandMenu},
      {"the Move caption (window 52)", DemoBox::kMoveCaption},
      {"the message that Examine found nothing (window 60)", DemoBox::kCommandMessage},
  };
  std::vector<ksdisc::DemoText> texts;
  for (int n = 0; CommandMenuBox(n).words; ++n)
    texts.push_back({n < static_cast<int>(std::size(kCommandBoxes)) ? kCommandBoxes[n].name : "a command box",
                     n < static_cast<int>(std::size(kCommandBoxes)) ? kCommandBoxes[n].box : DemoBox::kCommandMenu,
                     CommandMenuBox(n).words});
  for (int code = 0; code < TERRAIN_LABEL_COUNT; ++code)
    texts.push_back({"the terrain label of code " + std::to_string(code) + " (window 57)", DemoBox::kTerrainLabel,
                     TerrainLabelText(code)});
  return texts;
}

}  // namespace KS_EDITION_NS
