/*
 * Lays out and draws the decorations beside the shop screen's lists. LayOutShopIcons clears the
 * records in gState.shopIconLayout, then fills one record per visible line of the list that
 * gIconListWindow names. It places each record using the corners of that list window and the
 * screen object's top entries. Each DrawShopIcon object draws the record its param picks.
 * FindScrollArrowPos leaves its result in gArrowX and gArrowY for a caller to pass to
 * DrawScrollArrow.
 */
#include "logic/town/shop_icons.h"

#include "host/gte/gte.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprites.h"
#include "logic/text/unit_panels.h"
#include "logic/text/windows.h"
#include "logic/town/item_lists.h"
#include "logic/town/item_rules.h"
#include "logic/town/shop_screen.h"

namespace KS_EDITION_NS {

// Any id other than the stock, depot or member-items list leaves every icon record empty.
u16 gIconListWindow;
s16 gArrowX;
s16 gArrowY;

namespace {

enum Corner { kTopLeft, kTopRight, kBottomLeft };

// The first list window (kind 4 or 5) of that id at `step`, or with a frame.
ListWindow* FindWindowAt(int windowId, bool boxOnly, bool needFrame, int step) {
  for (GameObject& o : ObjectPool) {
    // With boxOnly set, only owned windows match; otherwise list windows also match. The pool is
    // scanned in order, and the first match wins.
    if (o.kind != KIND_OWNED_WINDOW && (boxOnly || o.kind != KIND_LIST_WINDOW)) continue;
    ListWindow* w = ObjectView<ListWindow>(&o);
    if (w->windowId != windowId) continue;
    if (needFrame && !w->frameSprite) continue;
    // A negative step skips the step test.
    if (step >= 0 && w->step != step) continue;
    return w;
  }
  return nullptr;
}

// The corner entries are offsets from the window's x and y.
int CornerX(const ListWindow* w, int c) { return w->x + w->corners[c][0]; }
int CornerY(const ListWindow* w, int c) { return w->y + w->corners[c][1]; }

// The item of visible line i of the list the icons follow.
int IconItem(const ShopScreen* s, int window, int i) {
  // Depot lines come from DepotEntry. Stock lines come from the shop's current buy list, and a
  // line past its end gives 0, which draws no icon.
  if (window == SHOP_DEPOT_LIST) return DepotEntry(s->depotTop + i);
  int count = 0;
  const u8* ids = ShopStockList(s->shop, s->buyList, &count);
  const int at = s->stockTop + i;
  return at >= 0 && at < count ? ids[at] : 0;
}

}  // namespace

// Id 0 and ids from ITEM_ICON_COUNT up get sprite 0, which means no icon.
int ShopIconSprite(int item) { return item > 0 && item < ITEM_ICON_COUNT ? ITEM_ICON_SPRITE + item : 0; }

int FindScrollArrowPos(int windowId, int down) {
  const ListWindow* w = FindWindowAt(windowId, false, false, 2);
  if (!w) return 0;
  const int left = CornerX(w, kTopLeft);
  // The arrow x is the middle of the top edge: a left corner at 100 and a right corner at 180 give
  // 140.
  gArrowX = static_cast<s16>(left + (CornerX(w, kTopRight) - left) / 2);
  gArrowY = static_cast<s16>(CornerY(w, down ? kBottomLeft : kTopLeft));
  return 1;
}

void DrawScrollArrow(int down, int x, int y) {
  if (!gPrimBuffer) return;
  // rcos returns -4096..4096 for the phase, so (rcos * 3) >> 12 runs from -3 to 3 and the
  // half-size e runs from 4 to 10.
  const int e = ((rcos(gHighlightPhase) * 3) >> 12) + 7;
  // A record drawn through and left free.
  GameObject* o = BorrowScratchRecord();
  SpriteDrawFields* d = Drawn(o);
  d->spriteId = SCROLL_ARROW_SPRITE;
  d->depthBias = SCROLL_ARROW_DEPTH;
  // For the down arrow, top and bottom trade places, which turns the sprite upside down.
  const int top = down ? y + e : y - e, bottom = down ? y - e : y + e;
  // Mirrored: the left edge at x + e.
  const s16 corners[8] = {static_cast<s16>(x + e), static_cast<s16>(top),    static_cast<s16>(x - e),
                          static_cast<s16>(top),   static_cast<s16>(x + e), static_cast<s16>(bottom),
                          static_cast<s16>(x - e), static_cast<s16>(bottom)};
  for (int i = 0; i < 8; ++i) d->corners[i] = corners[i];
  DrawFlatQuad(gPrimBuffer->ot, o);
}

void LayOutShopIcons(GameObject* o) {
  ShopIcon* icons = gState.shopIconLayout;
  // Every record is cleared first, so each early return below leaves no icon from an earlier
  // layout.
  for (int i = 0; i < SHOP_ICON_COUNT; ++i) icons[i].spriteId = 0;
  const int window = gIconListWindow;
  GameObject* screenObject = ObjectView<ShopIconLayout>(o)->screen;
  if (window != SHOP_STOCK_LIST && window != SHOP_DEPOT_LIST && window != SHOP_MEMBER_ITEMS) return;
  if (!screenObject || screenObject->kind != KIND_SHOP_SCREEN) return;
  const ListWindow* w = FindWindowAt(window, true, true, -1);
  if (!w) return;
  const ShopScreen* s = ObjectView<ShopScreen>(screenObject);
  const int x0 = CornerX(w, kTopLeft), y0 = CornerY(w, kTopLeft);
  const int x2 = CornerX(w, kBottomLeft), y2 = CornerY(w, kBottomLeft);
  const bool items = window == SHOP_MEMBER_ITEMS;
  const int lines = items ? MEMBER_ITEM_LINES : LIST_LINES;
  // The line spacing divides the distance between the top-left and bottom-left corners by the line
  // count. The member-items list takes 20 pixels off that height and the others take 16.
  const int stepX = (x2 - x0) / lines;
  const int stepY = (y2 - y0 - (items ? 20 : 16)) / lines;
  for (int i = 0; i < lines; ++i) {
    const int item = items ? gMemberItemList[i] : IconItem(s, window, i);
    // Each icon sits 9 pixels right of and 10 pixels below its line's start.
    icons[i] = {static_cast<u16>(ShopIconSprite(item)), static_cast<s16>(x0 + 9 + i * stepX),
                static_cast<s16>(y0 + 10 + i * stepY)};
  }
}

void DrawShopIcon(GameObject* o) {
  const int record = o->param;
  // param picks the record; a value outside 0..6 draws nothing.
  if (record < 0 || record >= SHOP_ICON_COUNT) return;
  const ShopIcon& icon = gState.shopIconLayout[record];
  if (icon.spriteId == 0 || !gPrimBuffer) return;
  SpriteDrawFields* d = Drawn(o);
  d->spriteId = static_cast<s16>(icon.spriteId);
  d->x = icon.x;
  d->y = icon.y;
  // The right and bottom edges are 15 pixels past the origin, which makes the icon 16 by 16.
  d->right = static_cast<s16>(icon.x + 15);
  d->bottom = static_cast<s16>(icon.y + 15);
  d->depthBias = 0;
  DrawFlatSprite(gPrimBuffer->ot, o);
}

}  // namespace KS_EDITION_NS
