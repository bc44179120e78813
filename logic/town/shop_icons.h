// What the shop and item screen draws beside its lists: the pulsing scroll
// arrows of a scrolled list, and the 16 x 16 icon of each visible item --
// kind 9 lays the seven icon records of gState.shopIconLayout out beside the
// list gIconListWindow names, seven kind-577 objects draw them.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SHOP_ICON_LAYOUT = 9;
inline constexpr u16 KIND_SHOP_ICON = 577;
inline constexpr int SCROLL_ARROW_SPRITE = 344;
inline constexpr int SCROLL_ARROW_DEPTH = 5;  // ordering-table entry 1023 - 5

// The list whose visible lines carry icons: 58 (stock), 63 (member items),
// 64 (depot), 0 none.
extern u16 gIconListWindow;
// Where FindScrollArrowPos found the arrow last.
extern s16 gArrowX;
extern s16 gArrowY;

// 1, with gArrowX and gArrowY set, when list window `windowId` is open
// (step 2): the middle of its top edge (or, for the down arrow, the y of its
// bottom edge); 0, changing nothing, when there is no such window.
int FindScrollArrowPos(int windowId, int down);
// One arrow (sprite 344) centred on (x, y), pulsing between 4 and 10 pixels
// of half-size with the frame pulse; the down arrow upside down.
void DrawScrollArrow(int down, int x, int y);

// The sprite id of an item's icon: 727 + id for items 1..100, else 0 (none).
int ShopIconSprite(int item);

// Kind 9: its link is the screen object, which names the list's top entry
// and the shop's list. Kind 577: `param` is its record 0..6.
struct ShopIconLayout {
  KS_OBJECT_HEAD;
  GameObject* screen;
};
static_assert(IsObjectView<ShopIconLayout>());

void LayOutShopIcons(GameObject* o);
void DrawShopIcon(GameObject* o);

}  // namespace KS_EDITION_NS
