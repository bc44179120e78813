// Inside the shop and item screen: what its step files share (the view,
// messages, boxes, answers and the member list's rules). shop_screen.cpp
// runs the frame and the opening steps, shop_trade.cpp the shop's steps,
// camp_items.cpp the item screen's.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/saves/save_boxes.h"  // CrossPressed
#include "logic/town/shop_screen.h"

namespace KS_EDITION_NS {

inline constexpr int ANSWER_NONE = 0;
inline constexpr int ANSWER_CANCEL = 0xFF;
inline constexpr int YES = 1;
inline constexpr int NO = 2;
// Frames from the exit's fade to the next state.
inline constexpr u8 SHOP_FADE_FRAMES = 50;

inline ShopScreen* ShopView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<ShopScreen>(o, where); }
// The shop's chosen item as the byte it is (ids above 127 come from saves).
inline int ShopItem(const ShopScreen* s) { return static_cast<u8>(s->item); }

// The lists print one-byte lines while a language pack's item names are
// one-byte text (USA/Asia edition).
bool OneByteLists();

// ---- messages ----------------------------------------------------------------------

// Opens box 52 anew and prints message line `line` as a prompt; lines 12,
// 18 and 19 name `member` through string-table entry 32.
void ShowLine(int line, int member = 0);
// Opens box 52 anew with an item's description.
void ShowDescription(int item);
// The words of a window: message line `line` at (x, y).
void PrintWords(int line, int x, int y);

// ---- windows and answers -------------------------------------------------------------

// Pitch 17 and highlight 10, before every list opens.
void SetListDefaults();
// Moves a window to (x, y), then closes it.
void CloseFrom(int window, int x, int y);
// Box 55 with message line `line` as its words, opened at (210, 126), or
// (240, 160) while selling; focused.
void OpenYesNo(int line, bool selling = false);
// The line window `window` answered this frame (1-based, ANSWER_CANCEL), or
// ANSWER_NONE.
int AnswerOf(int window);
bool UpOrDownPressed();
// Prints the list text in gShopListText at (28, 110).
void PrintListText();
// Entry `index` of the stock list being bought from; 0 past its end.
int StockEntry(const ShopScreen* s, int index);
// Each list built and printed in the form the item names ask for: the
// stock list from stockTop (full prices), a member's five items (the
// equipment lines marked '#' in the one-byte form) and the depot list from
// depotTop, both with halved prices when `showPrices`.
void PrintStockText(const ShopScreen* s);
void PrintMemberItems(int member, int showPrices);
void PrintDepotText(const ShopScreen* s, int showPrices);

// ---- the member list (window 59) -----------------------------------------------------

// Box 59 at (x, y) with the member names from memberTop, and window 59 on
// `line`.
void OpenMemberList(ShopScreen* s, int x, int y, int line);
// The entry at memberTop + the cursor line.
int HighlightedMember(const ShopScreen* s);
// The member chosen by an answer of window 59 on `line`; 0 for none.
int MemberOnLine(const ShopScreen* s, int line);
// The portrait of the highlighted member (and, `withPanel`, the attribute
// panel's place).
void HighlightMember(ShopScreen* s, bool withPanel);
// The attribute panel follows the cursor.
void FollowAttributes(ShopScreen* s);
// Box 61 anew with the comparison of `item` on member m, when the
// highlighted member 1..12 changed.
void CompareOnMember(ShopScreen* s, int item);
// Box 62, the portrait frame.
void OpenPortraitFrame();
// Box 60 at (108, 188) with the item's name and its icon at (116, 198); then
// boxes 62 and 61 (the comparison) and comparedMember := -1.
void OpenChosenItem(ShopScreen* s, int item);
// Windows 59 and 60 closed from their leaving places, the icon removed.
void ClosePurchaseWindows();

// ---- descriptions -----------------------------------------------------------------

// After the first Up or Down press in the list, the message box describes
// the item under the cursor whenever it changes.
void FollowDescriptions(ShopScreen* s, int item);

// ---- the item lists both screens choose from ----------------------------------------

// What a list's frame answers when Cross (or a cancel) closed it.
inline constexpr int LIST_CLOSED = -1;

// The category box at `place` and text line y, `height` high with `rows`
// lines and message line `words` as its lines; its window on its remembered
// line moves in to (110, 110).
void OpenCategoryBox(const TextBoxPlace& place, int y, int height, int rows, int words);
// The member-item box with member `member`'s five items (halved prices when
// `showPrices`), focused and showing icons; its window on `line` moves in to
// (10, 90).
void OpenMemberItems(int member, int showPrices, int line);
// A frame of the member-item window: its line into *rememberedLine, the descriptions
// follow the cursor; answers the line (1..5) of an item chosen this frame,
// 0 for none, or LIST_CLOSED when Cross or a cancel closed the window.
int MemberItemChoice(ShopScreen* s, u8* rememberedLine);
// The category box closed, then the depot box with its list from depotTop
// (halved prices when `showPrices`) from (fromX, 240), its window on the
// remembered line, focused and showing icons, and message line `prompt`.
void OpenDepotList(ShopScreen* s, const ListMemory& memory, int fromX, int showPrices, int prompt);
// A frame of the depot window: its line and top into *memory, the descriptions
// follow the cursor; answers the item chosen this frame, 0 for none, or
// LIST_CLOSED when Cross closed the window towards (closeX, closeY).
int DepotListChoice(ShopScreen* s, ListMemory* memory, int closeX, int closeY);

// ---- the step files ----------------------------------------------------------------

void RunTradeStep(GameObject* o);  // steps 3..34, 99
void RunCampStep(GameObject* o);   // steps 50..91

// Whether the depot can take one more of `item` (item 0 is never counted).
bool DepotCanTake(int item);
// Whether a member has an empty carried slot, and putting an item into the
// first one (false when both are full).
bool HasFreeCarriedSlot(int member);
bool CarryItem(int member, int item);

}  // namespace KS_EDITION_NS
