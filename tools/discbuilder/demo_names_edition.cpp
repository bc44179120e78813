// One edition's side of the demo's name check (demo_name_check.h), compiled
// once per edition: the data file's name records put into the edition's
// tables, then printed by its own printers, panels and list builders, with
// every glyph they draw followed and read back.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/sjis_text.h"
#include "logic/core/battle_units.h"
#include "logic/flow/initial_data_table.h"
#include "logic/text/pickers.h"
#include "logic/text/printing.h"
#include "logic/text/text_boxes.h"
#include "logic/text/text_tables.h"
#include "logic/text/unit_panels.h"
#include "logic/town/dojo.h"
#include "logic/town/item_lists.h"
#include "logic/town/screen_common.h"
#include "logic/town/shop_screen.h"
#include "logic/town/tavern.h"
#include "logic/town/town_menu.h"
#include "logic/units/party_roster.h"
#include "tools/common/member_items.h"
#include "tools/discbuilder/demo_name_check.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kPrintY = 11;       // the first line of a print, well inside video memory
constexpr int kLineStep = 17;     // a line and the line gap of 2 the lists are printed with
constexpr int kFrameCell = 8;     // a frame's right-hand piece: the box's last 8 pixels
constexpr u8 kRowBlank = 0x01;    // a glyph row's empty cell
constexpr u8 kLabelColon = 0x60;  // the ':' after a slot letter (the Japanese window blanks it)
constexpr int kStatusItemRows[3] = {95, 97, 99};
constexpr u8 kSlotLetters[3] = {0xD9, 0xDA, 0xDB};  // the rows' captions: W, H, B
constexpr int kStatusNameRow = 104, kPanelNameRow = 83;

// A glyph the printers drew: its place (video-memory word and line), its
// width in pixels, the character it shows and whether it leaves ink.
struct Drawn {
  int vx, vy, width;
  char shows;
  bool blank;
};
std::vector<Drawn> gDrawn;

// The one-byte font's slots as characters: the demo's font sheet draws each
// slot with the built-in font's glyph, so a slot shows the character the
// built-in map gives it (capitals for the letters); slot 0, the solid block
// of the characters without one, shows none.
char SlotCharacter(int slot) {
  static char shows[256];
  static bool built = false;
  if (!built) {
    built = true;
    for (int c = 0x7E; c >= 0x20; --c) shows[BuildGlyphMap(c)] = static_cast<char>(c);
    for (int c = 'A'; c <= 'Z'; ++c) shows[BuildGlyphMap(c)] = static_cast<char>(c);
    shows[0] = 0;  // the solid block of the characters without a glyph
    shows[kRowBlank] = ' ';
  }
  return slot >= 0 && slot < 256 && shows[slot] ? shows[slot] : '?';
}

void FollowFontGlyph(int slot, int vx, int vy, const u16* words) {
  bool blank = true;
  for (int i = 0; i < ks::kGlyphRows * 2; ++i) blank = blank && words[i] == 0;
  gDrawn.push_back({vx, vy, 8, SlotCharacter(slot), blank});
}

void FollowKromGlyph(int code, int vx, int vy) {
  const char shows = kssjis::FullWidthAscii(code);
  gDrawn.push_back({vx, vy, 12, shows ? shows : '?', code == 0x8140});
}

// The video-memory word where a box's text place begins (OpenTextBox's pages
// 8 and 9 side by side from word 512, page 15 from word 960).
int BoxWord(int textX) { return textX >= 1024 ? 960 + (textX - 1024) / 4 : 512 + textX / 4; }

// Runs `print` with every glyph followed; the glyphs as lines (by their
// video-memory line) measured from the box's left edge.
template <typename Print>
std::vector<ksdisc::DrawnLine> Follow(const ksdisc::NameBox& box, Print print) {
  gDrawn.clear();
  const FontGlyphObserver font = gFontGlyphObserver;
  const KromGlyphObserver krom = gKromGlyphObserver;
  gFontGlyphObserver = FollowFontGlyph;
  gKromGlyphObserver = FollowKromGlyph;
  print();
  gFontGlyphObserver = font;
  gKromGlyphObserver = krom;
  std::vector<ksdisc::DrawnLine> lines;
  for (const Drawn& d : gDrawn) {
    const std::size_t line = static_cast<std::size_t>(std::max(0, d.vy - kPrintY) / kLineStep);
    while (lines.size() <= line) lines.push_back({"", 0, box.width - kFrameCell});
    lines[line].text += d.shows;
    if (!d.blank) lines[line].right = std::max(lines[line].right, (d.vx - BoxWord(box.textX)) * 4 + d.width);
  }
  return lines;
}

// A glyph row's cells as the characters they show; in the Japanese edition
// a cell whose mark (the cell above, in `marks`) is set shows a kana.
std::string RowCells(const u8* row, const u8* marks, int from, int to) {
  std::string out;
  for (int c = from; c < to; ++c) {
    const bool marked = kJapanese && marks && marks[1 + c] != kRowBlank;
    out += marked ? '?' : SlotCharacter(row[1 + c]);
  }
  return out;
}

int RowLength(const u8* row) {
  int n = 0;
  while (n < BOX_ROW_BYTES - 1 && row[1 + n] != GLYPH_ROW_END) ++n;
  return n;
}

// Rows as the window's fixed rows hold them, put back after a print: a name
// written over a row's frame stays out of the next one.
struct KeptRows {
  std::vector<std::pair<int, std::vector<u8>>> rows;
  explicit KeptRows(std::initializer_list<int> ids) {
    for (int id : ids) rows.push_back({id, std::vector<u8>(gGlyphRows[id], gGlyphRows[id] + BOX_ROW_BYTES)});
  }
  ~KeptRows() {
    for (const auto& [id, bytes] : rows) std::copy(bytes.begin(), bytes.end(), gGlyphRows[id]);
  }
  // The code row `id` held in its last cell, its right-hand frame piece.
  u8 Frame(int id) const {
    for (const auto& [kept, bytes] : rows)
      if (kept == id) return bytes[static_cast<std::size_t>(RowLength(bytes.data()))];
    return 0;
  }
};

// The cells of row `id` from `from` up to its frame, as a line: what they
// show (spaces trimmed), where the last that is not blank ends and where
// the frame's cell begins; a frame cell that no longer holds its piece
// counts as written.
ksdisc::DrawnLine RowLine(int id, int from, u8 frame) {
  const u8* row = gGlyphRows[id];
  const int length = RowLength(row);
  const int last = length - 1;  // the right-hand frame piece
  ksdisc::DrawnLine line{RowCells(row, gGlyphRows[id - 1], from, row[1 + last] == frame ? last : length), 0,
                         last * 8};
  for (int c = from; c < length; ++c)
    if (row[1 + c] != kRowBlank && !(c == last && row[1 + c] == frame)) line.right = (c + 1) * 8;
  while (!line.text.empty() && line.text.back() == ' ') line.text.pop_back();
  while (!line.text.empty() && line.text.front() == ' ') line.text.erase(line.text.begin());
  return line;
}

BattleUnit UnitOf(int character, int tag, int level) {
  BattleUnit u{};
  u.characterId = static_cast<u8>(character);
  u.unitTag = static_cast<u8>(tag);
  u.level = static_cast<u8>(level);
  return u;
}

ksdisc::NameBox BoxOf(const TextBoxPlace& p) { return {p.textX, p.width, p.printX}; }

}  // namespace

void DemoLoadNameRecord(const std::string& id, const std::vector<std::uint8_t>& bytes) {
  std::size_t count = 0;
  const ks::InitialDataGlobal* g = InitialDataGlobals(&count);
  for (std::size_t i = 0; i < count; ++i)
    if (g[i].id == id) std::memcpy(g[i].data, bytes.data(), std::min(bytes.size(), g[i].size));
  if (id == "gStringTable") SetUpStringTable();
}

std::vector<ksdisc::DrawnLine> DemoPrintLines(const ksdisc::NameBox& box, const std::string& text) {
  return Follow(box, [&] { PrintWindowText(box.printX, kPrintY, 20, 2, 0, text.c_str()); });
}

ksdisc::DrawnLine DemoItemNameLine(const ksdisc::NameBox& box, int item) {
  const std::vector<ksdisc::DrawnLine> lines = Follow(box, [&] { PrintItemName(box.printX, kPrintY, 0, item); });
  return lines.empty() ? ksdisc::DrawnLine{"", 0, box.width - kFrameCell} : lines[0];
}

std::vector<ksdisc::DrawnLine> DemoStatusItems(int first, int second, int third) {
  const KeptRows kept{94, 95, 96, 97, 98, 99, 101, 102, 103, 104};
  BattleUnit u = UnitOf(0, 0, 1);
  u.equipment[2] = static_cast<u16>(first);
  u.equipment[0] = static_cast<u16>(second);
  u.equipment[1] = static_cast<u16>(third);
  BuildStatusWindowText(&u);
  RemoveIconSprites();
  std::vector<ksdisc::DrawnLine> lines;
  for (int k = 0; k < 3; ++k) {
    const int id = kStatusItemRows[k];
    const u8* row = gGlyphRows[id];
    int from = 0;
    while (from < RowLength(row) && row[1 + from] != kSlotLetters[k]) ++from;
    if (row[1 + ++from] == kLabelColon) ++from;
    lines.push_back(RowLine(id, from, kept.Frame(id)));
  }
  return lines;
}

ksdisc::DrawnLine DemoStatusNameLine(int character, int tag) {
  const KeptRows kept{94, 95, 96, 97, 98, 99, 101, 102, 103, 104};
  BattleUnit u = UnitOf(character, tag, 1);
  BuildStatusWindowText(&u);
  RemoveIconSprites();
  return RowLine(kStatusNameRow, 1, kept.Frame(kStatusNameRow));
}

ksdisc::DrawnLine DemoPanelNameLine(int character, int tag, int level) {
  const KeptRows kept{82, 83, 84};
  const BattleUnit u = UnitOf(character, tag, level);
  DrawUnitPanel(&u, 0);
  return RowLine(kPanelNameRow, 1, kept.Frame(kPanelNameRow));
}

std::vector<ksdisc::DrawnLine> DemoMemberList() {
  for (int id = 1; id <= DEPOT_MEMBER; ++id) gListMembers[id - 1] = static_cast<u8>(id);
  gListMembers[DEPOT_MEMBER] = 0;
  BuildMemberNameLines(0, DEPOT_MEMBER);
  const ksdisc::NameBox box = BoxOf(MEMBER_LIST_BOX);
  return Follow(box, [&] { PrintFullWidthText(box.printX, kPrintY, 19, 2, 0, gMemberNamesText); });
}

std::vector<ksdisc::DrawnLine> DemoMemberItemLines(const int items[5]) {
  PartyMember& m = PartyRoster[1];
  const PartyMember kept = m;
  PutMemberItems(&m, items);
  BuildMemberItemLines(1, 1);
  m = kept;
  const ksdisc::NameBox box = BoxOf(ITEM_LIST_BOX);
  return Follow(box, [&] { PrintFullWidthText(box.printX, kPrintY, 19, 2, 0, gShopListText); });
}

int DemoTypeClass(int type) {
  for (int m = 1; m <= PARTY_MEMBER_COUNT; ++m)
    for (int path = 0; path < 2; ++path)
      for (int change = 1; change <= 2; ++change) {
        // Member 1's path 1 passes through its path-0 class: the class that
        // names the type is the one an advancement offers.
        const int k = AdvancementClass(m, path, change == 2);
        if (k && ClassChangeTable[m][path][change] == type) return k;
      }
  return 0;
}

ksdisc::NameBox DemoSpellListBox() { return BoxOf(SPELL_LIST_BOX); }
ksdisc::NameBox DemoClassBox() { return BoxOf(DOJO_CLASS_BOX); }
ksdisc::NameBox DemoItemPickerBox() { return BoxOf(ITEM_PICKER_BOX); }
ksdisc::NameBox DemoChosenItemBox() { return BoxOf(SHOP_ITEM_NAME_BOX); }

std::vector<ksdisc::NameList> DemoNameLists() {
  std::vector<ksdisc::NameList> lists;
  for (int n = 1; const char* text = TownMenuListText(n); ++n)
    lists.push_back({"town menu list " + std::to_string(n), BoxOf(TOWN_MENU_BOX), text});
  // Only the Japanese edition shows the town's name in a box of its own.
  for (int row = 0; kJapanese && row < TOWN_RECORD_ROWS; ++row)
    lists.push_back(
        {"the town-name box of town row " + std::to_string(row), BoxOf(TownNamePrintBox(row)), TownNameText(row)});
  lists.push_back({"the tavern's menu", BoxOf(TAVERN_MENU_BOX), TavernMenuText()});
  for (int set = 0; set < TAVERN_COUNT; ++set)
    lists.push_back(
        {"the people list of tavern " + std::to_string(set), BoxOf(TAVERN_PEOPLE_BOX), TavernPeopleText(set)});
  for (int n = 0; const char* text = DojoListText(n); ++n)
    lists.push_back({"the dojo's list " + std::to_string(n), BoxOf(DojoListBox(n)), text});
  return lists;
}

std::string DemoGlyphRowText(int row) {
  if (row < 1 || row >= GLYPH_ROW_COUNT || !gGlyphRows[row]) return "";
  return RowCells(gGlyphRows[row], gGlyphRows[row - 1], 0, RowLength(gGlyphRows[row]));
}

}  // namespace KS_EDITION_NS
