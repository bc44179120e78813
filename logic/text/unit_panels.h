// The unit panels and the status window: they write glyph codes into the
// fixed glyph rows (text_boxes.h) that windows 1, 2, 29-32 compose when they
// open. A caller fills a panel, then opens its window (OpenWindowDefault, or
// OpenWindowEx with palette 23 for a unit whose side is not 1).
//
// Cells count from the row's first cell, the left frame piece (cell 0).
// Names are read within their record's width; item ids past the tables
// have no name and the empty icon.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

struct BattleUnit;

inline constexpr u16 KIND_ICON_SPRITE = 574;  // RunIconSprite
inline constexpr int ITEM_ICON_SPRITE = 727;  // + item id; 727 itself is the empty icon
inline constexpr int ITEM_ICON_COUNT = 101;   // items 0..100 have icons
inline constexpr int GAUGE_CELLS = 10;
inline constexpr int CATEGORY_ICON_COUNT = 9;

// First of the four glyphs of each unitCategory's class icon.
extern const u8 gCategoryIconGlyphs[CATEGORY_ICON_COUNT];

// Ten gauge cells of a health ratio (10000 = full: 1000 a cell, eighths
// 0xC1..0xC7) and of the progress in expPercent (10 percent a cell, eighths
// 0xC9..0xCF); 0xBF is an empty cell.
void HealthGaugeCells(int healthRatio, u8* cells);
void ExperienceGaugeCells(int expPercent, u8* cells);

// The small unit panel: variant 0 rows 82-84 (windows 29 and 31), any other
// rows 87-89 (windows 2 and 30); variant 2 shows a terrain bonus of 0 (a
// unit that is not on the map).
void DrawUnitPanel(const BattleUnit* unit, int variant);
// Rows 82-85 (window 31): the variant-0 panel with the terrain bonus moved
// to row 85 beside the experience gauge.
void DrawUnitPanelWithGauge(const BattleUnit* unit);
// Rows 92-104 (window 32), and its three item icons.
void BuildStatusWindowText(const BattleUnit* unit);
// Window 1's item rows for party member 1..12, then composes window 1;
// nothing for other ids.
void DrawMemberAttributes(int memberId);

// Kind 574: a 16 x 16 item icon at (x, y) (sprite id in the drawing
// fields); it never ends by itself.
void RunIconSprite(GameObject* o);
// A kind-574 icon of `item` from the top of the pool (SpawnObject when
// `fromBottom`).
GameObject* SpawnItemIcon(int item, int x, int y, bool fromBottom);
// Frees every kind-574 object.
void RemoveIconSprites();

}  // namespace KS_EDITION_NS
