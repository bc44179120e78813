/*
 * Runs the shop and item screen one frame at a time. EnterShop spawns the background picture, the
 * icon objects, the screen object and its icon layout. After that, RunShop drives the screen
 * object's step machine. Steps 0..2 are handled here, steps 50..91 go to RunCampStep and every
 * other step goes to RunTradeStep. After the step, unless the primary state changed, the focused
 * list scrolls, any list flagged for a redraw is reprinted and the gold box is updated. The
 * helpers below are shared by both step files, and the cursor lines of six windows persist in
 * gState.townMenuState.
 */
#include "logic/town/shop_screen.h"

#include <algorithm>
#include <cstring>

#include "host/lang/langpack.h"
#include "host/start/pad.h"
#include "logic/units/party_roster.h"
#include "logic/units/unit_types.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/render/picture.h"
#include "logic/render/screen_fade.h"
#include "logic/text/messages.h"
#include "logic/text/pickers.h"
#include "logic/text/portraits.h"
#include "logic/text/text_tables.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"
#include "logic/town/item_lists.h"
#include "logic/town/item_rules.h"
#include "logic/town/screen_common.h"
#include "logic/town/shop_icons.h"
#include "logic/town/shop_steps.h"
#include "logic/town/speech_panels.h"
#include "logic/town/town_entries.h"

namespace KS_EDITION_NS {

// Zeroed on each screen's first frame, so every list opens at its top until the player moves in
// it.
ShopListMemory gShopListMemory;
u8 gShopDelay;
// RunGoldBox reprints only when gState.gold differs from this value.
s32 gShownGold;
CampTransfer gCampTransfer;

namespace {

// Steps 0..2 open the screen and kShopMenu is where the shop's own steps begin. The item screen
// instead leaves the opening at kShopSources, which lies inside the 50..91 range RunShop hands to
// RunCampStep.
enum OpeningStep : u16 { kShopFirstFrame = 0, kShopOpening = 1, kShopGreeting = 2, kShopMenu = 3, kShopSources = 50 };

constexpr int kShopkeeperSlot = 25;  // the town's second person
// Passed as the message box's place when it is opened; ShopGreeting then moves the window to
// SHOP_MESSAGE_PLACE.
constexpr int kHiddenBox = -400;
// RunGoldBox's first state arms this count, so the gold box opens 50 frames after the first
// RunShop that reaches it.
constexpr int kGoldDelay = 49;
// Set on the first frame and decremented by ShopOpening, which reaches zero on its 29th call.
constexpr int kOpeningFrames = 29;
// ShowLine copies the member's name into this string-table slot for the lines that name a member.
constexpr int kStringTableMemberName = 32;

// The window whose remembered line is each townMenuState byte.
constexpr int kRememberedWindows[6] = {SHOP_MENU,        SHOP_CATEGORIES,   SHOP_STOCK_LIST,
                                       SHOP_MEMBER_LIST, SHOP_MEMBER_ITEMS, SHOP_DEPOT_LIST};

// The Japanese edition wraps each prompt at its own width (message lines 1..64).
constexpr u8 kJapaneseWrap[65] = {
    0,  25, 10, 10, 20, 19, 19, 19, 10, 19, 19, 19, 20, 20, 20, 20, 10, 20, 20, 20, 10, 20,
    19, 19, 19, 10, 19, 20, 25, 25, 25, 25, 25, 10, 25, 25, 19, 10, 19, 25, 25, 10, 25, 25,
    19, 25, 25, 19, 10, 19, 19, 19, 20, 20, 20, 20, 20, 20, 10, 20, 20, 20, 10, 20, 19,
};

int WrapOf(int line) {
  if (kJapanese) return line >= 1 && line <= 64 ? kJapaneseWrap[line] : 20;
  // The words of the yes/no and menu boxes wrap at 10, a few at 30 as the prompts.
  for (int words : {2, 3, 8, 16, 33, 37, 58, 62})
    if (line == words) return 10;
  return 30;
}

// Full-width text: the Japanese edition prints every text with its one printer.
void PrintFullWidth(int x, int y, int wrap, int spacing, int colour, const char* text) {
  // kJapanese is a compile-time constant, so each edition compiles only one of the two printer
  // calls.
  if constexpr (kJapanese) PrintWindowText(x, y, wrap, spacing, colour, text);
  else PrintWindowSjisText(x, y, wrap, spacing, colour, text);
}

// False on the item screen, which shares this code; ShowLine and ShowDescription then print
// further left.
bool InShop() { return gState.primary == SHOP_STATE; }

// Every ShowLine and ShowDescription call reopens box 52 before printing into it.
void OpenMessageBox() {
  OpenTextBox(SHOP_MESSAGE_BOX, 0, 0, SHOP_MESSAGE_PLACE.width, SHOP_MESSAGE_PLACE.height, kHiddenBox, kHiddenBox, 1, 0);
}

void OpenMessageWindows() {
  OpenMessageBox();
  OpenWindowEx(SHOP_MESSAGE_BOX, 0, 1, 50, 0, 0);
  OpenWindowEx(SHOP_MESSAGE_FRAME, 0, 1, 50, 0, 0);
}

void RememberCursor() {
  for (int i = 0; i < 6; ++i) {
    if (focusWindow != kRememberedWindows[i]) continue;
    const int line = ActiveWindowLine(focusWindow);
    if (line != 0) gState.townMenuState[i] = static_cast<u8>(line - 1);
  }
}

// ---- the opening steps ---------------------------------------------------------------

void ShopFirstFrame(GameObject* o) {
  // Forgets every list's remembered line and top, and each window's cursor line, whenever the
  // screen opens.
  std::memset(&gShopListMemory, 0, sizeof gShopListMemory);
  std::memset(gState.townMenuState, 0, sizeof gState.townMenuState);
  SetListDefaults();
  FadeScreenIn(2, 10);
  SetScreenStep(o, kShopOpening);
  gShopDelay = kOpeningFrames;
}

void ShopOpening(GameObject* o) {
  // Returns until the countdown set by ShopFirstFrame runs out.
  if (--gShopDelay != 0) return;
  ShopScreen* s = ShopView(o);
  // The member list never shows more than LIST_LINES rows, however many entries BuildListMembers
  // returns.
  s->memberRows = static_cast<u8>(std::min(BuildListMembers(true), LIST_LINES));
  OpenWindowDefault(SHOP_MEMBER_PANEL);
  GameObject* face = SpawnObjectTop();
  // A dummy from the object pool is left untouched; the portrait frame is still opened below.
  if (!IsDummyObject(face)) {
    face->kind = KIND_WINDOW_PORTRAIT;
    ObjectView<WindowPortrait>(face)->windowId = SHOP_PORTRAIT_FRAME;
  }
  OpenTextBox(SHOP_PORTRAIT_FRAME, 400, 0, 64, 63, 210, 280, 0, 0);
  OpenWindowEx(SHOP_PORTRAIT_FRAME, 2, 1, 20, 0, 0);
  // The shop goes on to greet. The item screen opens its message windows here and skips to its own
  // first step.
  if (InShop()) return SetScreenStep(o, kShopGreeting);
  OpenMessageWindows();
  SetScreenStep(o, kShopSources);
}

void ShopGreeting(GameObject* o) {
  OpenMessageWindows();
  MoveWindow(SHOP_MESSAGE_BOX, SHOP_MESSAGE_PLACE.x, SHOP_MESSAGE_PLACE.y);
  MoveWindow(SHOP_MESSAGE_FRAME, SHOP_MESSAGE_FRAME_X, SHOP_MESSAGE_PLACE.y);
  // Shows the shopkeeper's portrait from the town's sprite slot 25.
  OpenPortraitBox(static_cast<s16>(gState.spriteSlots[kShopkeeperSlot]), PANEL_TOP);
  ShowLine(1);
  SetScreenStep(o, kShopMenu);
}

// ---- after the step: scrolling, redraws, the gold box ------------------------------------

// One scrolled list: Down on the last line or Up on the first moves its top;
// the arrows show while there is more above or below.
void ScrollList(int window, int count, int rows, int* top, u8* redraw) {
  const int line = focusWindowLine;
  if ((gPadPressed & PAD_DOWN) && *top < count - rows && line == rows) {
    ++*top;
    *redraw = 1;
  }
  if ((gPadPressed & PAD_UP) && *top > 0 && line == 1) {
    --*top;
    *redraw = 1;
  }
  // The Up arrow shows while entries lie above, the Down arrow while top + rows is still short of
  // count.
  if (*top > 0 && FindScrollArrowPos(window, 0)) DrawScrollArrow(0, gArrowX, gArrowY);
  if (*top + rows < count && FindScrollArrowPos(window, 1)) DrawScrollArrow(1, gArrowX, gArrowY);
}

// The three tops have different widths (s8, s8, s16). Each is copied into an int for ScrollList
// and written back afterwards.
void ScrollFocusedList(ShopScreen* s) {
  int top = 0;
  switch (focusWindow) {
    case SHOP_STOCK_LIST: {
      int count = 0;
      // Only the count is needed here; the returned ids are ignored.
      ShopStockList(s->shop, s->buyList, &count);
      top = s->stockTop;
      ScrollList(SHOP_STOCK_LIST, count, s->stockRows, &top, &s->stockRedraw);
      s->stockTop = static_cast<s8>(top);
      return;
    }
    case SHOP_MEMBER_LIST:
      top = s->memberTop;
      ScrollList(SHOP_MEMBER_LIST, ListMemberCount(), s->memberRows, &top, &s->memberRedraw);
      s->memberTop = static_cast<s8>(top);
      return;
    case SHOP_DEPOT_LIST:
      top = s->depotTop;
      ScrollList(SHOP_DEPOT_LIST, DepotListCount(), LIST_LINES, &top, &s->depotRedraw);
      s->depotTop = static_cast<s16>(top);
      return;
    default: return;
  }
}

void PrintMemberNames(const ShopScreen* s) {
  BuildMemberNameLines(s->memberTop, s->memberRows);
  PrintFullWidth(MEMBER_LIST_BOX.printX, 110, 19, 2, 0, gMemberNamesText);
}

// Each flag set during the frame causes one reprint at the frame's end and is cleared first.
void RedrawLists(ShopScreen* s) {
  if (s->depotRedraw) {
    s->depotRedraw = 0;
    // The comparison is true for every shop step and for the item screen's step 50.
    PrintDepotText(s, s->step < 51);  // prices while selling
  }
  if (s->stockRedraw) {
    s->stockRedraw = 0;
    PrintStockText(s);
  }
  if (s->memberRedraw) {
    s->memberRedraw = 0;
    // The member box is reopened before the names are printed over it.
    OpenTextBox(SHOP_MEMBER_LIST, MEMBER_LIST_BOX.textX, 100, MEMBER_LIST_BOX.width, 136, 84, 250, 0, s->memberRows);
    PrintMemberNames(s);
  }
}

void PrintGold() {
  if (OneByteLists()) {
    PrintGoldAmount(gShownGold);
    return;
  }
  BuildGoldText(gShownGold);
  PrintFullWidth(256, 109, 10, 2, 0, gGoldText);
}

// State 0 arms the countdown. State 1 opens the box once the count runs out, showing the current
// gold. State 2 reprints only when the gold has changed since it was last shown.
void RunGoldBox(ShopScreen* s) {
  switch (s->goldState) {
    case 0:
      s->goldState = 1;
      s->goldDelay = kGoldDelay;
      return;
    case 1: {
      if (--s->goldDelay != 0) return;
      // Synced before PrintGold, which prints gShownGold and not gState.gold.
      gShownGold = gState.gold;
      const bool oneByte = OneByteLists();
      OpenTextBox(SHOP_GOLD_BOX, 256, 98, oneByte ? 80 : 104, 36, 408, 90, 0, 0);
      PrintGold();
      OpenWindowEx(SHOP_GOLD_BOX, 0, 1, 49, 0, 0);
      // The one-byte box is narrower (80 against 104), so it settles further right.
      MoveWindow(SHOP_GOLD_BOX, oneByte ? 233 : 208, 90);
      s->goldState = 2;
      return;
    }
    default:
      if (gState.gold == gShownGold) return;
      gShownGold = gState.gold;
      PrintGold();
      return;
  }
}

}  // namespace

// ---- shared by the step files ----------------------------------------------------------

bool OneByteLists() { return !kJapanese && PC_LangItemNamesReplaced() != 0; }

void ShowLine(int line, int member) {
  if (line == 12 || line == 18 || line == 19) {
    // member is clamped to 0..100 before indexing the string table.
    gStringTable[kStringTableMemberName] = gStringTable[static_cast<std::size_t>(std::clamp(member, 0, 100))];
  }
  OpenMessageBox();
  // Prints at x 68 in the shop and x 20 on the item screen.
  PrintWindowText(InShop() ? 68 : 20, 20, WrapOf(line), 2, 0, MessageText(line));
}

void ShowDescription(int item) {
  OpenMessageBox();
  // Ids outside 0..ITEM_NAME_SJIS_COUNT-1 give an empty text, as does a null table entry below.
  const char* text = item >= 0 && item < ITEM_NAME_SJIS_COUNT ? gItemDescriptions2[static_cast<std::size_t>(item)] : "";
  // The Japanese edition wraps at 19, the shop at 29 and the item screen at 35.
  const int wrap = kJapanese ? 19 : InShop() ? 29 : 35;
  PrintWindowText(InShop() ? 68 : 20, 20, wrap, 2, 0, text ? text : "");
}

void PrintWords(int line, int x, int y) { PrintWindowText(x, y, WrapOf(line), 2, 0, MessageText(line)); }

void SetListDefaults() {
  gWindowLinePitch = 17;
  gWindowCursorTop = 10;
}

void CloseFrom(int window, int x, int y) {
  // The window is moved first, so it closes from (x, y).
  MoveWindow(window, x, y);
  CloseWindow(window);
}

void OpenYesNo(int line, bool selling) {
  const TextBoxPlace& box = SHOP_YES_NO_BOX;
  OpenTextBox(SHOP_YES_NO, box.textX, 140, box.width, 54, selling ? 240 : 210, selling ? 160 : 126, 0, 2);
  PrintWords(line, box.printX, 151);
  OpenWindowEx(SHOP_YES_NO, 2, 1, 5, 0, 0);
  // Taking focus is what lets AnswerOf(SHOP_YES_NO) see this box's answer.
  focusWindow = SHOP_YES_NO;
}

int AnswerOf(int window) {
  if ((WindowAnswer >> 8) != window) return ANSWER_NONE;
  return WindowAnswer & 0xFF;
}

bool UpOrDownPressed() { return (gPadPressed & (PAD_UP | PAD_DOWN)) != 0; }

void PrintListText() {
  PrintFullWidth(ITEM_LIST_BOX.printX, 110, 19, 2, 0, gShopListText);
}

int StockEntry(const ShopScreen* s, int index) {
  int count = 0;
  // The stock list is rebuilt on every call; indexes past its end, or below 0, give 0.
  const u8* ids = ShopStockList(s->shop, s->buyList, &count);
  return index >= 0 && index < count ? ids[index] : 0;
}

void PrintStockText(const ShopScreen* s) {
  BuildShopStockLines(s->shop, s->buyList, s->stockTop, s->stockRows);
  if (!OneByteLists()) return PrintListText();
  // In the one-byte form each visible row is printed on its own, and rows past the list's end
  // print entry 0.
  for (int row = 0; row < s->stockRows; ++row) PrintItemLine(row, StockEntry(s, s->stockTop + row), 1, 0, 0);
}

void PrintMemberItems(int member, int showPrices) {
  BuildMemberItemLines(member, showPrices);
  if (!OneByteLists()) return PrintListText();
  for (int row = 0; row < MEMBER_ITEM_LINES; ++row)
    PrintItemLine(row, gMemberItemList[row], showPrices, 1, row < 3 ? '#' : ' ');
}

void PrintDepotText(const ShopScreen* s, int showPrices) {
  BuildDepotList(s->depotCategory, s->depotTop, LIST_LINES, showPrices);
  if (OneByteLists()) PrintDepotLines(s->depotTop, showPrices);
  else PrintListText();
}

void OpenMemberList(ShopScreen* s, int x, int y, int line) {
  OpenTextBox(SHOP_MEMBER_LIST, MEMBER_LIST_BOX.textX, 100, MEMBER_LIST_BOX.width, 136, x, y, 0, s->memberRows);
  PrintMemberNames(s);
  SetListDefaults();
  OpenWindow(SHOP_MEMBER_LIST, 5, 1, 50, 1, 0, line);
}

int HighlightedMember(const ShopScreen* s) { return ListMemberAt(s->memberTop + focusWindowLine - 1); }

int MemberOnLine(const ShopScreen* s, int line) { return ListMemberAt(s->memberTop + line - 1); }

void HighlightMember(ShopScreen* s, bool withPanel) {
  const int m = HighlightedMember(s);
  // Members 1..PARTY_MEMBER_COUNT show their unit's portrait and the depot entry clears it; any
  // other value moves nothing.
  if (m >= 1 && m <= PARTY_MEMBER_COUNT) {
    const int type = gBattleUnits[m].unitType;
    // A unit type outside the table gives portrait 0.
    gState.selectedMember = static_cast<u16>(type >= 0 && type < UNIT_TYPE_COUNT ? UnitPortraitTable[type] : 0);
    MoveWindow(SHOP_PORTRAIT_FRAME, 210, 128);
    if (withPanel) MoveWindow(SHOP_MEMBER_PANEL, 108, 90);
  } else if (m == DEPOT_MEMBER) {
    gState.selectedMember = 0;
    MoveWindow(SHOP_PORTRAIT_FRAME, 210, 250);
    if (withPanel) MoveWindow(SHOP_MEMBER_PANEL, 350, 90);
  }
}

void FollowAttributes(ShopScreen* s) {
  const int position = s->memberTop + WindowLine(SHOP_MEMBER_LIST);
  // position is 1-based. The panel is redrawn only when the position changes, and never for
  // positions of 13 or more.
  if (position == s->attrPos || position >= 13) return;
  s->attrPos = static_cast<s8>(position);
  DrawMemberAttributes(ListMemberAt(position - 1));
}

void CompareOnMember(ShopScreen* s, int item) {
  const int m = HighlightedMember(s);
  // Only party members are compared, and only when the highlighted one changes. comparedMember -1
  // forces the first comparison.
  if (m < 1 || m > PARTY_MEMBER_COUNT || m == s->comparedMember) return;
  s->comparedMember = static_cast<s8>(m);
  OpenTextBox(SHOP_COMPARISON, 324, 140, 64, 54, 350, 170, 0, 0);
  BuildEquipCompareText(item, m);
  PrintFullWidth(328, 151, 10, 2, 0, gCompareText);
}

void OpenPortraitFrame() { OpenTextBox(SHOP_PORTRAIT_FRAME, 400, 0, 64, 63, 210, 280, 0, 0); }

void OpenChosenItem(ShopScreen* s, int item) {
  const TextBoxPlace& box = SHOP_ITEM_NAME_BOX;
  OpenTextBox(SHOP_ITEM_NAME, box.textX, 200, box.width, 36, 108, 188, 0, 0);
  // The one-byte form prints at most 11 characters of the pack's name.
  if (OneByteLists()) {
    // Ids outside 1..ITEM_NAME_SJIS_COUNT-1 print name entry 0.
    PC_LangPrintItemName(box.printX, 210, 0, gItemNamesSjis[item > 0 && item < ITEM_NAME_SJIS_COUNT ? item : 0], 11);
  } else {
    PrintItemName(box.printX, 210, 0, item);
  }
  OpenWindowEx(SHOP_ITEM_NAME, 2, 1, 50, 1, 0);
  SpawnItemIcon(item, 116, 198, false);
  OpenPortraitFrame();
  OpenTextBox(SHOP_COMPARISON, 324, 140, 64, 54, 350, 170, 0, 0);
  // Prints gCompareText as it stands. Setting comparedMember to -1 below makes the next
  // CompareOnMember rebuild it.
  PrintFullWidth(328, 151, 10, 2, 0, gCompareText);
  OpenWindowEx(SHOP_COMPARISON, 2, 1, 5, 0, 0);
  s->comparedMember = -1;
}

void ClosePurchaseWindows() {
  CloseFrom(SHOP_MEMBER_LIST, 330, 90);
  CloseFrom(SHOP_ITEM_NAME, 308, 190);
  RemoveIconSprites();
}

void FollowDescriptions(ShopScreen* s, int item) {
  if (UpOrDownPressed()) s->moved = 1;
  // describedItem is an s8, so it is compared as a byte to match ids above 127. Example: item 200
  // is stored as -56 and reads back as 200.
  if (!s->moved || item == static_cast<u8>(s->describedItem)) return;
  s->describedItem = static_cast<s8>(item);
  ShowDescription(item);
}

// ---- the item lists both screens choose from ------------------------------------------

void OpenCategoryBox(const TextBoxPlace& place, int y, int height, int rows, int words) {
  OpenTextBox(SHOP_CATEGORIES, place.textX, y, place.width, height, 400, 110, 0, rows);
  PrintWords(words, place.printX, y + 11);
  SetListDefaults();
  // The category window opens on its remembered line, townMenuState[1].
  OpenWindow(SHOP_CATEGORIES, 2, 1, 30, 0, 0, gState.townMenuState[1]);
  MoveWindow(SHOP_CATEGORIES, 110, 110);
}

void OpenMemberItems(int member, int showPrices, int line) {
  OpenTextBox(SHOP_MEMBER_ITEMS, ITEM_LIST_BOX.textX, 100, ITEM_LIST_BOX.width, 108, 10, 390, 0, MEMBER_ITEM_LINES);
  PrintMemberItems(member, showPrices);
  focusWindow = SHOP_MEMBER_ITEMS;
  gIconListWindow = SHOP_MEMBER_ITEMS;
  SetListDefaults();
  OpenWindow(SHOP_MEMBER_ITEMS, 5, 1, 40, 0, 0, line);
  MoveWindow(SHOP_MEMBER_ITEMS, 10, 90);
}

int MemberItemChoice(ShopScreen* s, u8* rememberedLine) {
  *rememberedLine = gState.townMenuState[4];
  const int cursor = focusWindowLine - 1;
  FollowDescriptions(s, cursor >= 0 && cursor < MEMBER_ITEM_LINES ? gMemberItemList[cursor] : 0);
  const int line = AnswerOf(SHOP_MEMBER_ITEMS);
  if (CrossPressed() || line == ANSWER_CANCEL) {
    CloseFrom(SHOP_MEMBER_ITEMS, 90, 240);
    gIconListWindow = 0;
    return LIST_CLOSED;
  }
  // An empty slot's line is not a choice.
  if (line < 1 || line > MEMBER_ITEM_LINES || gMemberItemList[line - 1] == 0) return 0;
  return line;
}

void OpenDepotList(ShopScreen* s, const ListMemory& memory, int fromX, int showPrices, int prompt) {
  CloseFrom(SHOP_CATEGORIES, 325, 110);
  // Copies the remembered line into townMenuState[5] so the window below opens on it.
  gState.townMenuState[5] = static_cast<u8>(memory.line);
  OpenTextBox(SHOP_DEPOT_LIST, ITEM_LIST_BOX.textX, 100, ITEM_LIST_BOX.width, 136, fromX, 240, 0, LIST_LINES);
  PrintDepotText(s, showPrices);
  SetListDefaults();
  OpenWindow(SHOP_DEPOT_LIST, 5, 1, 50, 1, 0, gState.townMenuState[5]);
  MoveWindow(SHOP_DEPOT_LIST, 10, 90);
  focusWindow = SHOP_DEPOT_LIST;
  gIconListWindow = SHOP_DEPOT_LIST;
  ShowLine(prompt);
  // Descriptions stay off until the first Up or Down press in the reopened list.
  s->moved = 0;
}

int DepotListChoice(ShopScreen* s, ListMemory* memory, int closeX, int closeY) {
  *memory = {gState.townMenuState[5], s->depotTop};
  FollowDescriptions(s, DepotEntry(s->depotTop + focusWindowLine - 1));
  if (CrossPressed()) {
    CloseFrom(SHOP_DEPOT_LIST, closeX, closeY);
    focusWindow = 0;
    gIconListWindow = 0;
    return LIST_CLOSED;
  }
  const int line = AnswerOf(SHOP_DEPOT_LIST);
  if (line == ANSWER_NONE || line == ANSWER_CANCEL) return 0;
  // The answer is 1-based and is counted from depotTop.
  return DepotEntry(s->depotTop + line - 1);
}

bool DepotCanTake(int item) {
  if (item == 0) return true;  // an empty slot counts nothing
  // The count is read as signed. Ids outside 1..ITEM_TABLE_SIZE-1 can never be taken.
  return item >= 1 && item < ITEM_TABLE_SIZE && static_cast<s16>(gState.itemTable[item]) < DEPOT_COUNT_MAX;
}

bool HasFreeCarriedSlot(int member) {
  const PartyMember* m = RosterMember(member);
  // An unknown member has no free slot.
  return m && (m->carriedItems[0] == 0 || m->carriedItems[1] == 0);
}

bool CarryItem(int member, int item) {
  PartyMember* m = RosterMember(member);
  if (!m) return false;
  // Fills the first empty carried slot only, and leaves the member unchanged when both slots are
  // full.
  for (u8& slot : m->carriedItems)
    if (slot == 0) {
      slot = static_cast<u8>(item);
      return true;
    }
  return false;
}

// ---- the screen -------------------------------------------------------------------------

void EnterShop() {
  // Runs only while secondary is 0; the increment at the end keeps it from running again.
  if (gState.secondary != 0) return;
  ClearObjects();
  // The depot list is built inside the shared work buffer.
  gDepotList = reinterpret_cast<u16*>(gWorkBuffer);
  ClearObjects();
  SetFieldDisAndRate(1);
  gInputLocked = 1;
  const bool shop = gState.primary == SHOP_STATE;
  // Each shop has its own picture, numbered from SHOP_PICTURE_FIRST; the item screen has one
  // picture.
  LoadImageFile(shop ? SHOP_PICTURE_FIRST + ShopOfTown(gState.townIndex) : ITEM_SCREEN_PICTURE);
  gLastObject = SpawnObject();
  gLastObject->kind = KIND_BACKGROUND_PICTURE;
  LoadMessageFile(SHOP_MESSAGE_FILE, gMessageText, &gMessageTable);
  PointAtScreenMessages();
  for (int i = 0; i < SHOP_ICON_COUNT; ++i) {
    gLastObject = SpawnObjectTop();
    gLastObject->kind = KIND_SHOP_ICON;
    gLastObject->param = static_cast<u16>(i);
  }
  GameObject* screen = SpawnObject();
  screen->kind = KIND_SHOP_SCREEN;
  // The screen keeps its shop index for the stock lists.
  ShopView(screen)->shop = static_cast<s8>(ShopOfTown(gState.townIndex));
  gLastObject = SpawnObjectTop();
  gLastObject->kind = KIND_SHOP_ICON_LAYOUT;
  // The icon layout object keeps a pointer to the screen object spawned above.
  ObjectView<ShopIconLayout>(gLastObject)->screen = screen;
  gState.secondary += 1;
}

void RunShop(GameObject* o) {
  ShopScreen* s = ShopView(o);
  gInputLocked = 1;
  RememberCursor();
  // Gold is clamped to GOLD_MAX before any step can read or print it.
  if (gState.gold > GOLD_MAX) gState.gold = GOLD_MAX;
  // Saved so an exit made during the step can be detected afterwards.
  const u32 primary = gState.primary;
  switch (o->step) {
    case kShopFirstFrame: ShopFirstFrame(o); break;
    case kShopOpening: ShopOpening(o); break;
    case kShopGreeting: ShopGreeting(o); break;
    default:
      // Every other step, including 3..34 and 99, goes to the shop's step file.
      if (o->step >= 50 && o->step <= 91) RunCampStep(o);
      else RunTradeStep(o);
      break;
  }
  // The exit has handed over: the rest of the frame's work is skipped.
  if (gState.primary != primary) return;
  // The list focused after the step is the one that scrolls.
  ScrollFocusedList(s);
  RedrawLists(s);
  RunGoldBox(s);
}

}  // namespace KS_EDITION_NS
