/*
 * Checks the unit panel, status window and member panel builders by reading back the glyph rows
 * they fill and comparing cell codes. The fixture gives unit 1 a name, a class, level 7, full
 * health, shown stats 45 and 120, and a sprite on column 2, row 3 of a tile whose height cell
 * marks terrain; each test changes a few fields and redraws. RowCells and Slice turn a row into
 * comparable vectors, Gauge and Cells build expected gauges, and SetName and Glyphs write and
 * predict names in the edition's encoding. Digits are expected as code 2 plus the digit, and
 * blanks as 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "logic/units/party_roster.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/render/sprite_tables.h"
#include "logic/text/printing.h"
#include "logic/text/text_boxes.h"
#include "logic/text/text_tables.h"
#include "logic/text/unit_panels.h"
#include "tests/logic/render/ot_capture.h"

// The fixture class and every TEST_F below take the name KS_EDITION_NAME builds from UnitPanels.
#define UnitPanels KS_EDITION_NAME(UnitPanels)

namespace KS_EDITION_NS {
namespace {

// Skips byte 0 of the row and collects codes up to the GLYPH_ROW_END marker, so result index n is
// the row's byte n + 1; the tests' cell numbers are these indices.
std::vector<int> RowCells(int row) {
  std::vector<int> out;
  for (const u8* p = gGlyphRows[row] + 1; *p != GLYPH_ROW_END; ++p) out.push_back(*p);
  return out;
}

// There is no bounds check: from + count must stay within RowCells(row).
std::vector<int> Slice(int row, int from, int count) {
  const std::vector<int> cells = RowCells(row);
  return std::vector<int>(cells.begin() + from, cells.begin() + from + count);
}

// Fills GAUGE_CELLS codes from the experience or health builder, so a panel can be compared
// against the builder's own output for the same value.
std::vector<int> Gauge(bool exp, int value) {
  u8 cells[GAUGE_CELLS];
  if (exp) ExperienceGaugeCells(value, cells);
  else HealthGaugeCells(value, cells);
  return std::vector<int>(cells, cells + GAUGE_CELLS);
}

// Expands (code, count) runs: {{0xC7, 1}, {0xBF, 9}} gives one 0xC7 followed by nine 0xBF.
std::vector<int> Cells(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> out;
  for (const auto& [code, count] : runs) out.insert(out.end(), static_cast<std::size_t>(count), code);
  return out;
}

// A name in the edition's own record form: one-byte text, or the font's
// glyph codes ended by 0xFF (kana codes below 154 are their own glyphs).
void SetName(char* record, int width, const char* text) {
  std::memset(record, 0, static_cast<std::size_t>(width));
  int i = 0;
  // In the Japanese edition each letter is stored as its BuildGlyphMap code; the loop stops at
  // width, so a longer text is cut to the record.
  for (; text[i] && i < width; ++i) record[i] = kJapanese ? static_cast<char>(BuildGlyphMap(text[i])) : text[i];
  // The 0xFF end is written only when the name is shorter than the record; a name that fills it
  // has no end mark.
  if (kJapanese && i < width) record[i] = static_cast<char>(0xFF);
}

// The glyphs a name shows.
std::vector<int> Glyphs(const char* text) {
  std::vector<int> out;
  for (; *text; ++text) out.push_back(BuildGlyphMap(*text));
  return out;
}

class UnitPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearAllObjects();
    ClearUnits();
    std::memset(&gState, 0, sizeof gState);
    std::memset(gTileHeightMapBuffer, 0, sizeof gTileHeightMapBuffer);
    SetName(gCharacterNames[4], CHARACTER_NAME_SIZE, "ALAN");
    SetName(gUnitTypeNames[9], UNIT_TYPE_NAME_SIZE, "KNIGHT");
    u = &gBattleUnits[1];
    u->id = 1;
    u->side = 1;
    u->level = 7;
    u->characterId = 4;
    u->unitTag = 9;
    u->unitCategory = 3;
    u->healthRatio = 10000;
    u->shownStats[0] = 45;
    u->shownStats[1] = 120;
    GameObject* sprite = SpawnObject();
    sprite->kind = KIND_SPRITE_OBJECT;
    // Tiles are 256 units wide, so 2 * 256 + 128 is the middle of column 2, the same tile
    // HeightCell(3, 2) marks below.
    sprite->x = 2 * 256 + 128;  // column 2
    sprite->z = 3 * 256 + 128;  // row 3
    u->spriteObject = sprite;
    HeightCell(3, 2)[1] = 2;    // a tile of 15 percent defence
  }
  BattleUnit* u = nullptr;
};

TEST_F(UnitPanels, GaugesFillByTenthsAndEighths) {
  struct Case {
    bool exp;
    int value;
    std::vector<int> cells;
  };
  // 0xBF is the empty cell. Traced from the table: health 1250 gives one 0xC7 then 0xC2; 0 and 124
  // both still put 0xC1 in the first cell; experience counts within 600..699, so 650 fills five
  // cells with 0xD0 and 613 gives one 0xD0 then 0xCA.
  const int E = 0xBF;
  const Case cases[] = {
      {false, 10000, Cells({{0xC7, 10}})},
      {false, 999, Cells({{0xC7, 1}, {E, 9}})},
      {false, 0, Cells({{0xC1, 1}, {E, 9}})},
      {false, 124, Cells({{0xC1, 1}, {E, 9}})},
      {false, 1000, Cells({{0xC7, 1}, {E, 9}})},
      {false, 1250, Cells({{0xC7, 1}, {0xC2, 1}, {E, 8}})},
      {false, 9999, Cells({{0xC7, 10}})},
      {false, -40, Cells({{0xC1, 1}, {E, 9}})},       // below empty reads as empty
      {false, 32000, Cells({{0xC7, 10}})},            // never past the ten cells
      {true, 600, Cells({{E, 10}})},                  // a fresh level
      {true, 601, Cells({{0xC9, 1}, {E, 9}})},
      {true, 699, Cells({{0xD0, 9}, {0xCF, 1}})},
      {true, 650, Cells({{0xD0, 5}, {E, 5}})},
      {true, 613, Cells({{0xD0, 1}, {0xCA, 1}, {E, 8}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.exp ? "exp " : "health ") + std::to_string(c.value));
    EXPECT_EQ(Gauge(c.exp, c.value), c.cells);
  }
}

TEST_F(UnitPanels, ThePanelShowsIconNameClassLevelTerrainAndHealth) {
  struct Case {
    int variant, level, healthRatio;
    int upper, middle, lower;
    std::vector<int> terrain;  // cells 1..4 of the lower row
  };
  // Variant 0 fills rows 82 to 84, variants 1 and 2 rows 87 to 89; terrain {1, 3, 7, 0x63} reads
  // blank, 1, 5, then 0x63, while variant 2 shows blank, blank, 0.
  const Case cases[] = {
      {0, 7, 10000, 82, 83, 84, {1, 3, 7, 0x63}},   // 15 percent
      {1, 12, 999, 87, 88, 89, {1, 3, 7, 0x63}},
      {2, 12, 999, 87, 88, 89, {1, 1, 2, 0x63}},    // not on the map: 0 percent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    u->level = static_cast<u8>(c.level);
    u->healthRatio = static_cast<s16>(c.healthRatio);
    DrawUnitPanel(u, c.variant);
    EXPECT_EQ(Slice(c.upper, 1, 2), (std::vector<int>{0xE0, 0xE1})) << "category 3's icon, top";
    EXPECT_EQ(Slice(c.middle, 1, 2), (std::vector<int>{0xE2, 0xE3}));
    // From cell 4 the middle row holds the name, a blank, the class, a blank, 0x4F, 0x59 in the
    // Japanese edition, then the level: 7 is code 9, 12 is codes 3 and 4.
    std::vector<int> line = Glyphs("ALAN");
    line.push_back(1);
    for (int g : Glyphs("KNIGHT")) line.push_back(g);
    line.push_back(1);
    line.push_back(0x4F);
    if (kJapanese) line.push_back(0x59);
    if (c.level < 10) line.push_back(2 + c.level);
    else line.insert(line.end(), {3, 4});
    EXPECT_EQ(Slice(c.middle, 4, static_cast<int>(line.size())), line);
    EXPECT_EQ(Slice(c.lower, 1, 4), c.terrain);
    EXPECT_EQ(Slice(c.lower, 8, 10), Gauge(false, c.healthRatio));
    // Cells 18 to 20 hold the current value right-aligned (blank, 4, 5), then 0x65, then the
    // maximum from cell 22.
    EXPECT_EQ(Slice(c.lower, 18, 7), (std::vector<int>{1, 6, 7, 0x65, 3, 4, 2})) << "45 / 120";
  }
}

TEST_F(UnitPanels, NamesKeepToTheirRecordsAndTheClassTakesAnEmptyNamesPlace) {
  // A language pack's name may fill its record without an end.
  std::memset(gCharacterNames[4], 'B', CHARACTER_NAME_SIZE);
  // Japanese records hold glyph codes, so the fill uses B's glyph.
  if (kJapanese) std::memset(gCharacterNames[4], BuildGlyphMap('B'), CHARACTER_NAME_SIZE);
  // Record 5 follows record 4; a Z in the drawn name would mean a read past record 4's width.
  SetName(gCharacterNames[5], CHARACTER_NAME_SIZE, "ZZ");
  DrawUnitPanel(u, 0);
  std::vector<int> line(CHARACTER_NAME_SIZE, BuildGlyphMap('B'));
  line.push_back(1);
  for (int g : Glyphs("KNIGHT")) line.push_back(g);
  EXPECT_EQ(Slice(83, 4, static_cast<int>(line.size())), line);

  u->characterId = 0;  // no name
  DrawUnitPanel(u, 0);
  // With id 0 the class starts at cell 4, where the name would be, followed by a blank and 0x4F.
  std::vector<int> classFirst = Glyphs("KNIGHT");
  classFirst.push_back(1);
  classFirst.push_back(0x4F);
  EXPECT_EQ(Slice(83, 4, static_cast<int>(classFirst.size())), classFirst);

  // Ids past the tables, a category past the icons: blanks, nothing read beyond.
  u->characterId = 200;
  u->unitTag = 250;
  u->unitCategory = 40;
  DrawUnitPanel(u, 0);
  // Cells 1 to 4 stay blank for both missing names, then 0x4F and the level, where 9 is the digit
  // 7 in the one-byte edition.
  EXPECT_EQ(Slice(83, 1, 6), (std::vector<int>{1, 1, 1, 1, 0x4F, kJapanese ? 0x59 : 9}));
}

TEST_F(UnitPanels, FourDigitMaximaReachTheLastCell) {
  // A four-digit maximum, 1234, fills cells 22 to 25 as codes 3, 4, 5, 6.
  u->shownStats[1] = 1234;
  DrawUnitPanel(u, 0);
  EXPECT_EQ(Slice(84, 22, 4), (std::vector<int>{3, 4, 5, 6}));
  // 80 is written as 10 and 2 from cell 22, and cell 24, which held the 4 of 1234, must be
  // blanked.
  u->shownStats[1] = 80;
  DrawUnitPanel(u, 0);
  EXPECT_EQ(Slice(84, 22, 3), (std::vector<int>{10, 2, 1})) << "a shorter maximum blanks cell 24";
}

TEST_F(UnitPanels, TheGaugePanelMovesTheTerrainBesideTheExperience) {
  // 613 gives the gauge one full cell and 0xCA, and row 85 shows it as 13.
  u->expPercent = 613;
  DrawUnitPanelWithGauge(u);
  EXPECT_EQ(Slice(84, 1, 4), (std::vector<int>{1, 1, 1, 1})) << "no terrain bonus in row 84";
  EXPECT_EQ(Slice(85, 1, 4), (std::vector<int>{1, 3, 7, 0x63}));
  EXPECT_EQ(Slice(85, 8, 10), Gauge(true, 613));
  EXPECT_EQ(Slice(85, 18, 3), (std::vector<int>{1, 3, 5})) << "13 of /100";
  EXPECT_EQ(Slice(84, 18, 3), (std::vector<int>{1, 6, 7}));
}

TEST_F(UnitPanels, TheStatusWindowListsStatsItemsAndIcons) {
  SetName(gItemNames[5], ITEM_NAME_SIZE, "SWORD");
  SetName(gItemNames[6], ITEM_NAME_SIZE, "SHIELD");
  // For side 1 the expected attack adds 7, item 5's bonus, and defence adds 3, items 6 and 9
  // together; side 2 expects no bonus.
  gItemStatBonus[5] = 7;
  gItemStatBonus[6] = 2;
  gItemStatBonus[9] = 1;
  u->equipment[0] = 6;  // first slot
  u->equipment[1] = 9;  // second slot: no name
  u->equipment[2] = 5;  // third slot
  u->shownStats[2] = 30;
  u->shownStats[3] = 20;
  u->shownStats[4] = 9;
  u->mp = 8;
  u->maxMp = 12;
  u->expPercent = 613;
  u->levelBonus[0] = 1;  // attack raised
  u->guard = 1;
  for (int side : {1, 2}) {
    SCOPED_TRACE(side);
    u->side = static_cast<u8>(side);
    // Clears the previous pass's icons so the pool holds only the three this build spawns.
    RemoveIconSprites();
    BuildStatusWindowText(u);
    const int bonusA = side == 1 ? 7 : 0, bonusD = side == 1 ? 3 : 0;
    auto trimmed = [](int v) {
      std::vector<int> d;
      for (char ch : std::to_string(v)) d.push_back(2 + ch - '0');
      return d;
    };
    std::vector<int> attack = trimmed(30 + bonusA);
    // levelBonus[0] puts 0x66 after the attack value.
    attack.push_back(0x66);
    EXPECT_EQ(Slice(97, 5, static_cast<int>(attack.size())), attack);
    EXPECT_EQ(Slice(98, 5, 3), (std::vector<int>{trimmed(20 + bonusD)[0], trimmed(20 + bonusD)[1], 1}))
        << "defence not raised";
    EXPECT_EQ(Slice(99, 5, 2), (std::vector<int>{11, 0x66}));
    // Rows 93 and 94 show health 45 over 120 and mp 8 over 12, each value right-aligned in cells 5
    // to 7 and its maximum from cell 9.
    EXPECT_EQ(Slice(93, 5, 3), (std::vector<int>{1, 6, 7}));
    EXPECT_EQ(Slice(93, 9, 3), (std::vector<int>{3, 4, 2}));
    // Experience 613 appears whole in row 95, and row 96 shows 700 - 613 = 87.
    EXPECT_EQ(Slice(94, 5, 3), (std::vector<int>{1, 1, 10}));
    EXPECT_EQ(Slice(94, 9, 2), (std::vector<int>{3, 4}));
    EXPECT_EQ(Slice(95, 5, 3), (std::vector<int>{8, 3, 5}));
    EXPECT_EQ(Slice(96, 5, 2), (std::vector<int>{10, 9})) << "87 to the next level";
    EXPECT_EQ(Slice(92, 14, 2), (std::vector<int>{9, 1}));
    EXPECT_EQ(Slice(101, 8, 2), (std::vector<int>{0xE0, 0xE1}));
    EXPECT_EQ(Slice(102, 8, 2), (std::vector<int>{0xE2, 0xE3}));
    const int itemCell = kJapanese ? 18 : 15;
    // Rows 95, 97 and 99 name the third, first and second slots; item 9 has no name, so its row
    // stays blank.
    EXPECT_EQ(Slice(95, itemCell, 5), Glyphs("SWORD"));
    EXPECT_EQ(Slice(97, itemCell, 6), Glyphs("SHIELD"));
    EXPECT_EQ(Slice(99, itemCell, 3), (std::vector<int>{1, 1, 1}));
    std::vector<int> name = Glyphs("ALAN");
    name.push_back(1);
    for (int g : Glyphs("KNIGHT")) name.push_back(g);
    EXPECT_EQ(Slice(104, 8, static_cast<int>(name.size())), name);
    // The icons of the third, first and second slots, from the top of the pool.
    std::vector<std::vector<int>> icons;
    // Walks the pool from its top index down, the order the icons are expected in.
    for (int i = OBJECT_POOL_SIZE - 1; i >= 0; --i) {
      const GameObject& o = ObjectPool[i];
      if (o.kind == KIND_ICON_SPRITE)
        icons.push_back({o.x, o.y, ObjectView<SpriteDrawFields>(&o)->spriteId});
    }
    const int x = kJapanese ? 141 : 117;
    // One icon per slot, 18 pixels apart from y 128, at a column that depends on the edition.
    EXPECT_EQ(icons, (std::vector<std::vector<int>>{{x, 128, 732}, {x, 146, 733}, {x, 164, 736}}));
  }
}

TEST_F(UnitPanels, ItemsPastTheTablesHaveNoNameAndTheEmptyIcon) {
  u->equipment[2] = 5000;
  BuildStatusWindowText(u);
  EXPECT_EQ(Slice(95, kJapanese ? 18 : 15, 3), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(ObjectView<SpriteDrawFields>(&ObjectPool[OBJECT_POOL_SIZE - 1])->spriteId, ITEM_ICON_SPRITE);
  EXPECT_EQ(Slice(97, 5, 2), (std::vector<int>{2, 1})) << "no bonus read past the table";
}

TEST_F(UnitPanels, TheMemberPanelListsEachItemInItsOwnRow) {
  // LONGNAMEXX has ten letters; the panel shows eight.
  const char* names[5] = {"AXE", "MAIL", "HELM", "HERB", "LONGNAMEXX"};
  for (int i = 0; i < 5; ++i) SetName(gItemNames[10 + i], ITEM_NAME_SIZE, names[i]);
  PartyMember& m = PartyRoster[3];
  m.equipment[0] = 11;
  m.equipment[1] = 12;
  m.equipment[2] = 10;
  m.carriedItems[0] = 13;
  m.carriedItems[1] = 14;
  std::vector<std::vector<int>> before;
  for (int row = 1; row <= 12; ++row) before.push_back(RowCells(row));
  // Ids 0, 13 and -1 must leave rows 1 to 12 exactly as they were.
  for (int id : {0, 13, -1}) {
    DrawMemberAttributes(id);
    for (int row = 1; row <= 12; ++row) EXPECT_EQ(RowCells(row), before[static_cast<std::size_t>(row - 1)]) << id;
  }
  // The window is composed from the font sheet: mark the top-left corner's cell.
  SpriteRect[WINDOW_SPRITE_BASE + 1] = {0, 0, 96, 84};
  gSpriteTpageIndex[WINDOW_SPRITE_BASE + 1] = 14;
  // 0x9C lies at column 0x9C & 31 = 28 and row 0x9C >> 5 = 4 of the font sheet, so the marker goes
  // to word 640 + 56 of VRAM row 256 + 36.
  gVram[256 * 1024 + 640 + 2 * (0x9C & 31) + 9 * (0x9C >> 5) * 1024] = 0x4321;
  DrawMemberAttributes(3);
  // Rows list slot 2, slot 0, slot 1, then the two carried items: AXE (item 10) first, then MAIL
  // (11) and HELM (12).
  const int expected[5][2] = {{3, 0}, {5, 1}, {7, 2}, {9, 3}, {11, 4}};
  for (const auto& [row, k] : expected) {
    SCOPED_TRACE(row);
    std::vector<int> glyphs = Glyphs(names[k]);
    if (glyphs.size() > 8) glyphs.resize(8);
    EXPECT_EQ(Slice(row, 3, static_cast<int>(glyphs.size())), glyphs);
  }
  // The three equipment rows start with 0xD9, 0xDA or 0xDB, then 0x60.
  EXPECT_EQ(Slice(3, 1, 2), (std::vector<int>{0xD9, 0x60}));
  EXPECT_EQ(Slice(5, 1, 2), (std::vector<int>{0xDA, 0x60}));
  EXPECT_EQ(Slice(7, 1, 2), (std::vector<int>{0xDB, 0x60}));
  EXPECT_EQ(Slice(11, 11, 1), (std::vector<int>{0xA0})) << "eight cells at most";
  // Word 896 of VRAM row 0 holding the marker shows window 1 was composed from the marked font
  // cell.
  EXPECT_EQ(gVram[896], 0x4321) << "window 1 composed at its place";
}

TEST_F(UnitPanels, IconsDrawAt16By16UntilRemoved) {
  StartCaptureFrame();
  SpawnItemIcon(7, 79, 103, true);
  SpawnItemIcon(0, 79, 121, true);
  RunObjects();
  std::vector<std::vector<int>> rects;
  for (const LinkedQuad& q : CaptureOt(PrimBuffer[0].ot))
    rects.push_back({q.quad->x0, q.quad->y0, q.quad->x1, q.quad->y2});
  EXPECT_EQ(rects.size(), 2u);
  // The first icon's quad spans 79..94 by 103..118: 16 pixels each way, corners inclusive.
  EXPECT_NE(std::find(rects.begin(), rects.end(), std::vector<int>{79, 103, 94, 118}), rects.end());
  RemoveIconSprites();
  for (const GameObject& o : ObjectPool) EXPECT_NE(o.kind, KIND_ICON_SPRITE);
}

TEST_F(UnitPanels, JapaneseNamesTakeTwoRowsOfGlyphsAndMarks) {
  if (!kJapanese) GTEST_SKIP() << "kana names";
  // Kana codes: below 154 their own glyph without a mark; 154 is glyph 15;
  // 170..174 add 124 under mark 0x9B; the others above 154 add 119 under 0x9A.
  const char kana[] = {60, static_cast<char>(154), static_cast<char>(170), static_cast<char>(200), static_cast<char>(0xFF)};
  std::memcpy(gCharacterNames[4], kana, sizeof kana);
  DrawUnitPanel(u, 0);
  // 60 shows as itself; 154 is 15; 170 + 124 = 294 wraps to 38 and 200 + 119 = 319 wraps to 63 in
  // a byte.
  EXPECT_EQ(Slice(83, 4, 4), (std::vector<int>{60, 15, 38, 63}));
  // The marks go in row 82 above the name, with a blank over the unmarked 60.
  EXPECT_EQ(Slice(82, 4, 4), (std::vector<int>{1, 0x9A, 0x9B, 0x9A}));
  std::memcpy(gItemNames[5], kana, sizeof kana);
  u->equipment[2] = 5;
  BuildStatusWindowText(u);
  EXPECT_EQ(Slice(95, 18, 4), (std::vector<int>{60, 15, 38, 63}));
  EXPECT_EQ(Slice(94, 18, 4), (std::vector<int>{1, 0x9A, 0x9B, 0x9A})) << "the marks in the row above";
  EXPECT_EQ(Slice(103, 8, 4), (std::vector<int>{1, 0x9A, 0x9B, 0x9A}));
}

}  // namespace
}  // namespace KS_EDITION_NS
