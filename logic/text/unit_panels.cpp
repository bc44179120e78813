/*
 * Writes glyph codes for the unit panels, the status window and a party member's item list
 * directly into entries of gGlyphRows, and spawns the item icons shown beside them. Every write
 * goes through Row, which measures its row once up to the end code and drops any cell outside it,
 * so a long name or a large number cannot spill into the next row. Each drawer blanks the cells it
 * owns before writing, so no digit or letter of an earlier, longer value stays. The icons are
 * kind-574 objects that redraw themselves every frame until RemoveIconSprites frees them.
 */
#include "logic/text/unit_panels.h"

#include <algorithm>

#include "logic/units/party_roster.h"
#include "logic/stage/stage_grids.h"
#include "logic/units/strike.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_routines.h"
#include "logic/core/service_trace.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/sprites.h"
#include "logic/text/printing.h"
#include "logic/text/text_boxes.h"
#include "logic/text/text_tables.h"

namespace KS_EDITION_NS {

// Indexed by unitCategory; PutIcon draws entry b as a 2 x 2 block: b and b + 1 on the upper row, b
// + 2 and b + 3 on the lower.
const u8 gCategoryIconGlyphs[CATEGORY_ICON_COUNT] = {0xDC, 0xE4, 0xF4, 0xE0, 0xE8, 0xEC, 0xF0, 0x6F, 0xF8};

namespace {

constexpr u8 kBlank = 0x01;
constexpr u8 kPercent = 0x63, kPlus = 0x66, kLetterL = 0x4F, kLetterV = 0x59;
// kHealthFull equals kHealthEighths + 7, so seven eighths and a full health cell share one code;
// the experience gauge's full code comes after its seven eighths.
constexpr u8 kGaugeEmpty = 0xBF, kHealthFull = 0xC7, kHealthEighths = 0xC0, kExpFull = 0xD0, kExpEighths = 0xC8;
constexpr int kItemNameCells = 8;
// Window 32's icons: the third, first and second equipment slots.
constexpr int kIconX = kJapanese ? 141 : 117;
constexpr int kIconY[3] = {128, 146, 164};
constexpr int kItemNameCell = kJapanese ? 18 : 15;
constexpr int kEquipOrder[3] = {2, 0, 1};  // third, first, second slot

// The cells of a glyph row, bounded by its end code: writes past the row's
// last cell go nowhere.
struct Row {
  u8* bytes;
  int length;
  // Counts the cells from bytes[1] up to the end code, at most BOX_ROW_BYTES - 1; a null row gets
  // length 0, so every write to it is dropped.
  explicit Row(int id) : bytes(gGlyphRows[id]), length(0) {
    if (!bytes) return;
    while (length < BOX_ROW_BYTES - 1 && bytes[1 + length] != GLYPH_ROW_END) ++length;
  }
  void Set(int cell, u8 code) const {
    // Refusing GLYPH_ROW_END keeps a write from shortening the row that later Row objects measure.
    if (cell >= 0 && cell < length && code != GLYPH_ROW_END) bytes[1 + cell] = code;
  }
  void Blank(int from, int to) const {
    for (int c = from; c <= to; ++c) Set(c, kBlank);
  }
};

// Always writes the three codes NumberToTextDigits gives, from cell to cell + 2; a caller that
// wants fewer overwrites the first one afterwards.
void PutDigits(const Row& row, int cell, int value) {
  u16 d[3];
  NumberToTextDigits(value, d);
  for (int i = 0; i < 3; ++i) row.Set(cell + i, static_cast<u8>(d[i]));
}

// Writes only as many digits as the trimmed form has and answers that count, so a caller can put a
// mark right after them.
int PutTrimmed(const Row& row, int cell, int value) {
  u16 d[4];
  const int n = NumberToTextDigitsTrimmed(value, d);
  for (int i = 0; i < n; ++i) row.Set(cell + i, static_cast<u8>(d[i]));
  return n;
}

void PutIcon(const Row& upper, const Row& lower, int cell, int category) {
  if (category < 0 || category >= CATEGORY_ICON_COUNT) {
    upper.Blank(cell, cell + 1);
    lower.Blank(cell, cell + 1);
    return;
  }
  const u8 b = gCategoryIconGlyphs[category];
  upper.Set(cell, b);
  upper.Set(cell + 1, static_cast<u8>(b + 1));
  lower.Set(cell, static_cast<u8>(b + 2));
  lower.Set(cell + 1, static_cast<u8>(b + 3));
}

// A name record of `width` bytes: one-byte text (USA/Asia), or kana codes
// ended by 0xFF (Japanese, each with its mark in `marks`, the half row
// above). A name without its end stops at the record's width.
bool NameEnds(u8 c) { return c == 0 || (kJapanese && c == 0xFF); }
bool NameEmpty(const char* record) { return !record || NameEnds(static_cast<u8>(record[0])); }

// Writes at most min(width, maxCells) characters and answers the cell after the last one written;
// a null record writes nothing and answers cell. In Japanese each written cell also overwrites its
// cell in marks, with a blank when the code has no mark.
int PutName(const Row& row, const Row* marks, int cell, const char* record, int width, int maxCells = 64) {
  if (!record) return cell;
  for (int i = 0; i < width && i < maxCells; ++i, ++cell) {
    const u8 c = static_cast<u8>(record[i]);
    if (NameEnds(c)) break;
    if (!kJapanese) {
      row.Set(cell, static_cast<u8>(BuildGlyphMap(c)));
      continue;
    }
    u8 glyph = c, mark = kBlank;
    // The 170..174 range is tested before the general c > 154 case, so those codes get the 0x9B
    // mark.
    if (c == 154) glyph = 15, mark = 0x9A;
    else if (c >= 170 && c <= 174) glyph = static_cast<u8>(c + 124), mark = 0x9B;
    else if (c > 154) glyph = static_cast<u8>(c + 119), mark = 0x9A;
    row.Set(cell, glyph);
    if (marks) marks->Set(cell, mark);
  }
  return cell;
}

const char* CharacterName(const BattleUnit* u) {
  return u->characterId < CHARACTER_NAME_COUNT ? gCharacterNames[u->characterId] : nullptr;
}
const char* ClassName(const BattleUnit* u) {
  return u->unitTag < UNIT_TYPE_NAME_COUNT ? gUnitTypeNames[u->unitTag] : nullptr;
}
const char* ItemName(int item) { return item >= 0 && item < ITEM_NAME_COUNT ? gItemNames[item] : nullptr; }
int StatBonus(int item) { return item >= 0 && item < ITEM_STAT_BONUS_COUNT ? gItemStatBonus[item] : 0; }

// Name, a blank, the class name (in the name's place when it is empty);
// answers the cell after the class name.
int PutNameLine(const Row& row, const Row* marks, int cell, const BattleUnit* u) {
  const char* name = CharacterName(u);
  // An empty character name skips both the name and the blank after it, so the class starts at
  // cell itself; a two-letter name at cell 4 answers 6 and puts the class at 7.
  if (!NameEmpty(name)) cell = PutName(row, marks, cell, name, CHARACTER_NAME_SIZE) + 1;
  return PutName(row, marks, cell, ClassName(u), UNIT_TYPE_NAME_SIZE);
}

int TerrainBonus(const BattleUnit* u) {
  const GameObject* s = u->spriteObject;
  if (!s) return 0;
  // The tile is the high byte of the sprite's z (row) and x (column), read as signed 16-bit so
  // that a negative position falls off the map and gives 0.
  const int row = static_cast<s16>(s->z) >> 8, column = static_cast<s16>(s->x) >> 8;
  if (row < 0 || row > TILE_MAP_LAST_ROW || column < 0 || column >= TILE_MAP_COLUMNS) return 0;
  return TerrainDefenceOf(HeightCell(row, column)[1]) / 100;
}

// The rows of the small panel: U (a half row: icon tops, Japanese marks),
// M (icon, name line), S (terrain bonus, gauge, hit points).
void FillPanel(const BattleUnit* u, int upperId, int middleId, int lowerId, int terrain) {
  const Row U(upperId), M(middleId), S(lowerId);
  U.Blank(1, 24);
  M.Blank(1, 24);
  PutIcon(U, M, 1, u->unitCategory);
  PutDigits(S, 1, terrain);
  // Blanks the first of the three terrain digits, so the bonus shows in cells 2 and 3 before the
  // percent sign at 4.
  S.Set(1, kBlank);
  S.Set(4, kPercent);
  PutDigits(S, 18, u->shownStats[0]);
  // Cleared before the trimmed maximum is written from 22: a three-digit maximum overwrites it
  // again, and a two-digit one leaves it blank instead of leaving an old third digit there.
  S.Set(24, kBlank);
  PutTrimmed(S, 22, u->shownStats[1]);
  const int after = PutNameLine(M, kJapanese ? &U : nullptr, 4, u);
  // A blank, the "L" ("LV"), then the level's digits right after it.
  const int at = after + 1;
  // Example, USA edition, with the name line answering 10: L at 11, level 7 at 12 as code 2 + 7;
  // level 12 fills 11..13 and the L then overwrites 11, so the letters must be set after the
  // digits. In Japanese the digits start one cell later, after the V.
  const int digitsAt = at + (kJapanese ? 2 : 1);
  if (u->level < 10) {
    M.Set(digitsAt, static_cast<u8>(2 + u->level));
  } else {
    PutDigits(M, digitsAt - 1, u->level);  // its leading blank goes under the letter
  }
  M.Set(at, kLetterL);
  if (kJapanese) M.Set(at + 1, kLetterV);
  u8 gauge[GAUGE_CELLS];
  HealthGaugeCells(u->healthRatio, gauge);
  for (int i = 0; i < GAUGE_CELLS; ++i) S.Set(8 + i, gauge[i]);
}

}  // namespace

// g / 1000 full cells, then one cell of g / 125 % 8 eighths: 3400 gives three full cells and three
// eighths in the fourth. Any value below 125, zero included, still shows one eighth; 10000 gives
// ten full cells and k = 0, so nothing is written past the tenth.
void HealthGaugeCells(int g, u8* cells) {
  g = std::clamp(g, 0, UNIT_FULL_HEALTH);
  std::fill(cells, cells + GAUGE_CELLS, kGaugeEmpty);
  const int full = g / 1000, k = g / 125 % 8;
  std::fill(cells, cells + full, kHealthFull);
  if (k != 0) cells[full] = static_cast<u8>(kHealthEighths + k);
  if (g / 125 == 0) cells[0] = kHealthEighths + 1;
}

void ExperienceGaugeCells(int expPercent, u8* cells) {
  std::fill(cells, cells + GAUGE_CELLS, kGaugeEmpty);
  // Only the progress within the current hundred counts, folded into 0..99 for negative values
  // too; a whole hundred shows an empty gauge.
  const int p = (expPercent % 100 + 100) % 100;
  if (p == 0) return;
  // In eighths out of 80: 37 percent gives e = 29, three full cells and five eighths in the
  // fourth; 1 percent gives e = 0 and one eighth. e is at most 79, so every write stays within the
  // ten cells.
  const int e = p * 80 / 100;
  std::fill(cells, cells + e / 8, kExpFull);
  if (e % 8 != 0) cells[e / 8] = static_cast<u8>(kExpEighths + e % 8);
  if (e == 0) cells[0] = kExpEighths + 1;
}

void DrawUnitPanel(const BattleUnit* unit, int variant) {
  TraceService("DrawUnitPanel", {variant});
  if (!unit) return;
  const int first = variant == 0 ? 82 : 87;
  FillPanel(unit, first, first + 1, first + 2, variant == 2 ? 0 : TerrainBonus(unit));
}

void DrawUnitPanelWithGauge(const BattleUnit* unit) {
  TraceService("DrawUnitPanelWithGauge", {});
  if (!unit) return;
  FillPanel(unit, 82, 83, 84, 0);
  const Row S(84), E(85);
  // Clears the terrain digits and the percent sign that FillPanel left in row 84; the bonus moves
  // to row 85, again with its first digit blanked.
  S.Blank(2, 4);
  PutDigits(E, 1, TerrainBonus(unit));
  E.Set(1, kBlank);
  u8 gauge[GAUGE_CELLS];
  ExperienceGaugeCells(unit->expPercent, gauge);
  for (int i = 0; i < GAUGE_CELLS; ++i) E.Set(8 + i, gauge[i]);
  PutDigits(E, 18, unit->expPercent % 100);
}

void BuildStatusWindowText(const BattleUnit* unit) {
  TraceService("BuildStatusWindowText", {});
  if (!unit) return;
  for (int id = 101; id <= 104; ++id) Row(id).Blank(1, 24);
  for (int id : {95, 97, 99}) Row(id).Blank(15, 26);
  PutIcon(Row(101), Row(102), 8, unit->unitCategory);
  const Row nameMarks(103);
  PutNameLine(Row(104), kJapanese ? &nameMarks : nullptr, 8, unit);

  // Only side 1 adds item stat bonuses: the third slot's to shownStats[2], the first and second
  // slots' to shownStats[3]. For example, 40 with a bonus of 5 shows 45.
  const bool party = unit->side == 1;
  const int third = unit->equipment[2], first = unit->equipment[0], second = unit->equipment[1];
  const int itemRows[3] = {95, 97, 99};
  for (int k = 0; k < 3; ++k) {
    const Row marks(itemRows[k] - 1);
    PutName(Row(itemRows[k]), kJapanese ? &marks : nullptr, kItemNameCell, ItemName(unit->equipment[kEquipOrder[k]]),
            ITEM_NAME_SIZE);
  }

  const Row hp(93), mp(94);
  PutDigits(hp, 5, unit->shownStats[0]);
  hp.Set(11, kBlank);
  PutTrimmed(hp, 9, unit->shownStats[1]);
  PutDigits(mp, 5, unit->mp);
  mp.Set(10, kBlank);
  PutTrimmed(mp, 9, unit->maxMp);

  struct Stat {
    int row, value;
    bool raised;
  };
  const Stat stats[3] = {
      {97, unit->shownStats[2] + (party ? StatBonus(third) : 0), unit->levelBonus[0] != 0},
      {98, unit->shownStats[3] + (party ? StatBonus(first) + StatBonus(second) : 0), unit->levelBonus[1] != 0},
      {99, unit->shownStats[4], unit->guard != 0},
  };
  for (const Stat& s : stats) {
    const Row row(s.row);
    row.Blank(6, 8);
    const int n = PutTrimmed(row, 5, s.value);
    // The plus follows the digits directly: 45 fills cells 5 and 6 and the plus lands at 7, inside
    // the blanked 6..8.
    if (s.raised) row.Set(5 + n, kPlus);
  }
  const Row exp(95), toNext(96), level(92);
  exp.Blank(6, 8);
  PutTrimmed(exp, 5, unit->expPercent);
  toNext.Blank(6, 7);
  // What is left to the next hundred: 37 gives 63, and a whole hundred gives 100, which fills
  // cells 5..7.
  PutTrimmed(toNext, 5, 100 - unit->expPercent % 100);
  level.Set(15, kBlank);
  PutTrimmed(level, 14, unit->level);

  for (int k = 0; k < 3; ++k) SpawnItemIcon(unit->equipment[kEquipOrder[k]], kIconX, kIconY[k], false);
}

void DrawMemberAttributes(int memberId) {
  TraceService("DrawMemberAttributes", {memberId});
  if (memberId < 1 || memberId > PARTY_MEMBER_COUNT) return;
  for (int id = 2; id <= 11; ++id) Row(id).Blank(1, 10);
  const u8 captions[3] = {0xD9, 0xDA, 0xDB};
  for (int k = 0; k < 3; ++k) {
    const Row row(3 + 2 * k);
    row.Set(1, captions[k]);
    row.Set(2, 0x60);
  }
  const PartyMember& m = PartyRoster[memberId];
  // The equipment in status-window order, then the two carried items; entry k goes to row 3 + 2k,
  // with its marks in row 2 + 2k, in at most 8 cells from cell 3.
  const int items[5] = {m.equipment[2], m.equipment[0], m.equipment[1], m.carriedItems[0], m.carriedItems[1]};
  for (int k = 0; k < 5; ++k) {
    const Row marks(2 + 2 * k);
    PutName(Row(3 + 2 * k), kJapanese ? &marks : nullptr, 3, ItemName(items[k]), ITEM_NAME_SIZE, kItemNameCells);
  }
  ComposeWindowText(gWindowTexts[1], WINDOW_SPRITE_BASE + 1);
}

GameObject* SpawnItemIcon(int item, int x, int y, bool fromBottom) {
  GameObject* o = fromBottom ? SpawnObject() : SpawnObjectTop();
  // A full pool gives back the dummy object untouched, so callers can test the result with
  // IsDummyObject.
  if (IsDummyObject(o)) return o;
  o->kind = KIND_ICON_SPRITE;
  o->x = static_cast<s16>(x);
  o->y = static_cast<s16>(y);
  // An item past the icon table shows the empty icon.
  Drawn(o)->spriteId = static_cast<s16>(ITEM_ICON_SPRITE + (item > 0 && item < ITEM_ICON_COUNT ? item : 0));
  return o;
}

void RunIconSprite(GameObject* o) {
  SpriteDrawFields* d = Drawn(o);
  d->right = static_cast<s16>(d->x + 15);
  d->bottom = static_cast<s16>(d->y + 15);
  if (gPrimBuffer) DrawFlatSprite(gPrimBuffer->ot, o);
}

void RemoveIconSprites() { KillKind(KIND_ICON_SPRITE); }

}  // namespace KS_EDITION_NS
