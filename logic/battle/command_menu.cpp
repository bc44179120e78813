/*
 * Runs the command menu of one unit as an object stepping through step and step2. MenuStart finds
 * the unit on the origin tile, whose row and column sit in the high bytes of z and x, floods its
 * move range and opens the five-row menu. Each frame, the answer is read from WindowAnswer for the
 * focused window. Move, Done, Examine, Push, Attack, Magic and Item each run as a step. Most spawn
 * a child (facing selector, targeting, picker, push chooser) and wait for its answer in
 * actionDone: 1 cancelled, 2 confirmed, 99 finished. A finished action passes through ACTION_END
 * and TURN_END, and FREE releases the unit and the input. The file also holds the table of the
 * maps' hidden items that Examine finds.
 */
#include "logic/battle/command_menu.h"

#include <iterator>

#include "host/lang/langpack.h"
#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/terrain_window.h"
#include "logic/combat/item_messages.h"
#include "logic/stage/range_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/facing_selector.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_effects.h"
#include "logic/render/picture.h"
#include "logic/render/roster_sprites.h"
#include "logic/sound/sound_driver.h"
#include "logic/story/map_objects.h"
#include "logic/story/push_objects.h"
#include "logic/text/pickers.h"
#include "logic/text/unit_panels.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {
constexpr HiddenItemRow kNoHidden{HIDDEN_ITEM_NONE, HIDDEN_ITEM_NONE, 0};
}  // namespace

// Two hidden items per map, each with the item as its third value. Whether each was found is kept
// in mapEventBytes[11 + slot], so each can be found only once.
const HiddenItemRow HiddenItemTable[HIDDEN_ITEM_MAPS][2] = {
    {kNoHidden, kNoHidden},                     // 0
    {kNoHidden, kNoHidden},                     // 1
    {kNoHidden, kNoHidden},                     // 2
    {kNoHidden, kNoHidden},                     // 3
    {kNoHidden, kNoHidden},                     // 4
    {kNoHidden, kNoHidden},                     // 5
    {kNoHidden, kNoHidden},                     // 6
    {kNoHidden, kNoHidden},                     // 7
    {kNoHidden, kNoHidden},                     // 8
    {kNoHidden, kNoHidden},                     // 9
    {{0, 1, 88}, {14, 0, 13}},                  // 10
    {{11, 11, 89}, {8, 19, 20}},                // 11
    {{17, 3, 8}, kNoHidden},                    // 12
    {kNoHidden, kNoHidden},                     // 13
    {kNoHidden, kNoHidden},                     // 14
    {kNoHidden, kNoHidden},                     // 15
    {{0, 12, 89}, {9, 13, 90}},                 // 16
    {{17, 22, 88}, {0, 22, 98}},                // 17
    {{26, 5, 97}, kNoHidden},                   // 18
    {{8, 24, 91}, {0, 8, 60}},                  // 19
    {kNoHidden, kNoHidden},                     // 20
    {{2, 0, 85}, {19, 0, 4}},                   // 21
    {kNoHidden, kNoHidden},                     // 22
    {kNoHidden, kNoHidden},                     // 23
    {{1, 10, 85}, {10, 23, 92}},                // 24
    {{3, 8, 91}, {17, 1, 99}},                  // 25
    {{6, 1, 29}, kNoHidden},                    // 26
    {kNoHidden, kNoHidden},                     // 27
    {{20, 7, 85}, {6, 16, 72}},                 // 28
    {{1, 6, 87}, kNoHidden},                    // 29
    {{1, 2, 93}, {18, 8, 10}},                  // 30
    {kNoHidden, kNoHidden},                     // 31
    {{4, 52, 100}, kNoHidden},                  // 32
    {{1, 13, 93}, {21, 4, 86}},                 // 33
    {kNoHidden, kNoHidden},                     // 34
    {{3, 2, 94}, {8, 31, 86}},                  // 35
    {kNoHidden, kNoHidden},                     // 36
    {{6, 8, 74}, kNoHidden},                    // 37
    {{10, 0, 95}, {14, 21, 86}},                // 38
    {kNoHidden, kNoHidden},                     // 39
    {{5, 3, 96}, kNoHidden},                    // 40
    {kNoHidden, kNoHidden},                     // 41
    {{12, 5, 87}, {9, 18, 69}},                 // 42
    {kNoHidden, kNoHidden},                     // 43
};
// The item the current examine found, 0 for none; it decides whether the nothing-found message can
// show.
u8 examineItem;
// 1 when both hands were full and the found item went to the stock instead.
u8 examineItemStored;

// Spawns a child at the row and column in the high bytes of z and x. When the kind has no handler
// or no object can be spawned, actionDone is set at once to `unanswered`, so the waiting menu
// still gets an answer.
GameObject* SpawnMenuChild(u16 kind, bool top, int row, int column, s32 unanswered) {
  GameObject* o = KindHasHandler(kind) ? (top ? SpawnObjectTop() : SpawnObject()) : &gDummyObject;
  if (IsDummyObject(o)) {
    actionDone = unanswered;
    return o;
  }
  o->kind = kind;
  o->x = static_cast<s16>(column << 8);
  o->z = static_cast<s16>(row << 8);
  return o;
}

// Items outside the table are ignored, and a count stops at 0xFFFF.
void AddToItemStock(int item) {
  if (item >= 0 && item < ITEM_TABLE_SIZE && gState.itemTable[item] < 0xFFFF) ++gState.itemTable[item];
}

namespace {

// Hidden-item progress of the map: mapEventBytes[11] and [12].
constexpr int kHiddenFoundByte = 11;
constexpr int kMenuVileBog = 5;
constexpr int kStageFlagMap = 26;
constexpr int kStageFlagByte = 19;
constexpr u8 kAnswerCancel = 0xFF;
constexpr u8 kAnswerNone = 0;
constexpr s32 kMenuCancelled = 1;
constexpr s32 kMenuConfirmed = 2;
constexpr s32 kMenuFinished = 99;
constexpr s32 kFacingCancelled = 2;   // the facing selector answers 1 for a choice
constexpr s32 kPushCancelled = 2;
constexpr int kItemPicturePause = 80;
constexpr int kItemMessageFrames = 50;
constexpr int kNothingFoundFrames = 30;
constexpr int kQuickExamineFrames = 19;  // a slower answer came from a scene: no message
constexpr u16 kFoundSound = 0x0374;
constexpr int kPickerAsideY = 268;
constexpr int kPickerHomeY = 188;

// The boxes as the menu opens them (CommandMenuBox). The menus' words are
// printed from the box's text place 316 (the Japanese two characters a row,
// from 320); the USA/Asia words pass through the language pack.
constexpr int kMenuWidth = kJapanese ? 48 : 80;
// Each row gives the window, its rectangle, its words and the number of rows passed to
// OpenTextBox.
constexpr CommandBox kCommandBoxes[] = {
    {COMMAND_MAIN_WINDOW, {115, 60, kMenuWidth, 108},
     kJapanese ? "\x88\xda\x93\xae\x8d\x73\x93\xae\x8f\x49\x97\xb9\x92\x54\x8d\xf5\x89\x9f\x82\xb7"
               : "Move\nAction\nDone\nExamine\nPush",
     5},
    {COMMAND_MAIN_WINDOW, {115, 80, kMenuWidth, 90},
     kJapanese ? "\x8d\x73\x93\xae\x8f\x49\x97\xb9\x92\x54\x8d\xf5\x89\x9f\x82\xb7" : "Action\nDone\nExamine\nPush",
     4},
    {ACTION_MENU_WINDOW, {115, 80, kMenuWidth, 72},
     kJapanese ? "\x8d\x55\x8c\x82\x96\x82\x96\x40\x8e\x9d\x95\xa8" : "Attack\nMagic\nItem", 3},
    {ACTION_MENU_SHORT_WINDOW, {150, 100, kMenuWidth, 54},
     kJapanese ? "\x8d\x55\x8c\x82\x8e\x9d\x95\xa8" : "Attack\nItem", 2},
    {MOVE_CAPTION_WINDOW, {10, 152, kJapanese ? 48 : 56, 36}, kJapanese ? "\x88\xda\x93\xae" : "Move", 0},
    {COMMAND_MESSAGE_WINDOW, {kJapanese ? 72 : 44, 90, kJapanese ? 176 : 232, 36},
     kJapanese ? "\x89\xbd\x82\xe0\x94\xad\x8c\xa9\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42"
               : "you didn't find anything!",
     0},
};
// These indices follow the order of kCommandBoxes.
enum CommandBoxIndex { kFullMenu, kShortMenu, kActionMenu, kActionShortMenu, kMoveCaption, kNothingFound };

void OpenCommandBox(const CommandBox& b) {
  OpenTextBox(b.window, 316, 0, b.box.width, b.box.height, b.box.x, b.box.y, 0, b.lines);
}

void OpenMenuBox(CommandBoxIndex n) {
  const CommandBox& b = kCommandBoxes[n];
  gWindowLinePitch = 17;
  gWindowCursorTop = 10;
  OpenCommandBox(b);
  if constexpr (kJapanese) PrintWindowText(320, 11, 2, 2, 0, b.words);
  else PrintWindowText(316, 11, 20, 2, 0, PC_LangLiteral(b.words));
  OpenWindowDefault(b.window);
  // The box gets the focus so that its answers arrive through MenuAnswer; input stays locked while
  // the menu is up.
  focusWindow = static_cast<u16>(b.window);
  gInputLocked = 1;
}

void OpenMoveCaption() {
  const CommandBox& b = kCommandBoxes[kMoveCaption];
  OpenCommandBox(b);
  if constexpr (kJapanese) PrintWindowText(320, 11, 2, 2, 0, b.words);
  else PrintWindowText(316, 11, 25, 0, 0, PC_LangLiteral(b.words));
  OpenWindowEx(b.window, 2, 1, 0, 0, 0);
}

void OpenNothingFound() {
  const CommandBox& b = kCommandBoxes[kNothingFound];
  OpenTextBox(b.window, 0, 0, b.box.width, b.box.height, b.box.x, b.box.y, 0, 0);
  PrintWindowText(12, 11, 25, 2, 0, kJapanese ? b.words : PC_LangLiteral(b.words));
  OpenWindowEx(b.window, 0, 1, 0, 0, 0);
}

// The line the player chose in `window` this frame (1-based), kAnswerCancel,
// or kAnswerNone.
u8 MenuAnswer(int window) {
  // WindowAnswer holds the window in its high byte and the line in its low byte; an answer for
  // another window reads as none.
  if ((WindowAnswer >> 8) != window) return kAnswerNone;
  return static_cast<u8>(WindowAnswer & 0xFF);
}

// Cast to u16 before the shift, so a row of 128 or more is not sign-extended.
int MenuOriginRow(const CommandMenu* m) { return static_cast<u16>(m->z) >> 8; }
int MenuOriginColumn(const CommandMenu* m) { return static_cast<u16>(m->x) >> 8; }
bool MenuOnOrigin(const CommandMenu* m) {
  return m->currentRow == MenuOriginRow(m) && m->currentColumn == MenuOriginColumn(m);
}
void SetOriginToCurrent(CommandMenu* m) {
  m->x = static_cast<s16>(m->currentColumn << 8);
  m->z = static_cast<s16>(m->currentRow << 8);
}
// The move layer's value at the cursor: 0 out of range, 255 the unit's own tile, any other value
// reachable.
u8 CursorLayerValue() { return *LayerCell(RangeLayer(MOVE_LAYER_ID), mapCursorZ, mapCursorX); }
// Two bytes per column; byte 0 is the id of the unit on the tile.
const u8* CommandCursorCell() { return gTileUnitMap + mapCursorZ * TILE_UNIT_ROW_BYTES + mapCursorX * 2; }
int MenuTerrainAt(int row, int column) { return gTileHeightMap[row * TILE_UNIT_ROW_BYTES + column * 2 + 1]; }

void MenuGoStep(CommandMenu* m, u16 step, u16 substep = 0) {
  m->step = step;
  m->step2 = substep;
}

// Back to the menu: five rows while the unit stands on the origin with a
// move left, else four.
void BackToMenu(CommandMenu* m) {
  MenuGoStep(m, MenuOnOrigin(m) && m->moveLeft != 0 ? COMMAND_FULL_ANSWERS : COMMAND_OPEN_SHORT);
}

// A unit with a first spell gets the three-line action menu, any other the two-line one.
u16 MenuActionStep(const CommandMenu* m) { return m->unit->spells[0] ? COMMAND_ACTIONS : COMMAND_ACTIONS_SHORT; }

GameObject* MenuSpawnWithUnit(CommandMenu* m, u16 kind, s32 unanswered) {
  GameObject* o = SpawnMenuChild(kind, false, m->currentRow, m->currentColumn, unanswered);
  // The facing selector, the pickers and the push chooser keep the unit in
  // the same place of their records.
  if (!IsDummyObject(o)) ObjectView<FacingSelector>(o)->unit = m->unit;
  return o;
}
// Backs the FacingSelector view used for all three kinds of child.
static_assert(offsetof(FacingSelector, unit) == offsetof(Picker, unit) &&
              offsetof(FacingSelector, unit) == offsetof(PushChooser, unit));

void MenuStart(CommandMenu* m) {
  gState.itemReceived = 0;
  m->currentColumn = static_cast<u8>(MenuOriginColumn(m));
  m->currentRow = static_cast<u8>(MenuOriginRow(m));
  const int id = gTileUnitMap[MenuOriginRow(m) * TILE_UNIT_ROW_BYTES + MenuOriginColumn(m) * 2];
  if (id == 0) {  // nobody to command (the unit left the tile): give the keys back
    MenuGoStep(m, COMMAND_FREE);
    return;
  }
  BattleUnit* u = &gBattleUnits[id];
  m->unit = u;
  // Cleared again in FreeMenu; conditionPage shows the unit's character.
  u->commandActive = 1;
  gState.conditionPage = static_cast<u8>(u->characterId + 1);
  // Both start at the full range; moveLeft changes only when a walk is committed by Examine or
  // Push.
  m->moveLeft = m->moveLeftAfterPath = u->moveRange;
  DrawUnitPanelWithGauge(u);
  OpenWindowDefault(INSPECT_PANEL_WINDOW);
  FloodMoveRangeMenu(MenuOriginRow(m), MenuOriginColumn(m), u->moveRange);
  showBlue = 0;
  if (u->spriteObject) StartSpriteSheetDecode(ObjectView<SpriteDrawFields>(u->spriteObject)->colourSet);
  gState.cursorOffRange = 0;
  OpenMenuBox(kFullMenu);
  // step2 is 1 because the box is already open, so MenuFullAnswers does not open it twice.
  MenuGoStep(m, COMMAND_FULL_ANSWERS, 1);
}

void MenuShortAnswers(CommandMenu* m) {
  const u8 a = MenuAnswer(COMMAND_MAIN_WINDOW);
  if (a == kAnswerNone) return;
  if (a == kAnswerCancel) {
    // Cancel works only with a move left; it sends a walked unit back to the origin and reopens
    // the move.
    if (m->moveLeft == 0) return;
    CloseWindow(COMMAND_MAIN_WINDOW);
    if (!MenuOnOrigin(m)) {
      PostTileCommand(m->currentRow, m->currentColumn, REQUEST_RETURN);
      m->currentColumn = static_cast<u8>(MenuOriginColumn(m));
      m->currentRow = static_cast<u8>(MenuOriginRow(m));
    }
    MenuGoStep(m, COMMAND_MOVE);
    return;
  }
  // Indexed by the answer: 2 Done, 3 Examine, 4 Push. Answer 1 is Action, which depends on the
  // unit's spells.
  constexpr u16 kSteps[] = {0, 0, COMMAND_DONE, COMMAND_EXAMINE, COMMAND_PUSH};
  if (a > 4) return;
  CloseWindow(COMMAND_MAIN_WINDOW);
  MenuGoStep(m, a == 1 ? MenuActionStep(m) : kSteps[a]);
}

void MenuFullAnswers(CommandMenu* m) {
  if (m->step2 == 0) {
    DrawUnitPanelWithGauge(m->unit);
    OpenWindowDefault(INSPECT_PANEL_WINDOW);
    OpenMenuBox(kFullMenu);
    m->step2 = 1;
    return;
  }
  gState.cursorOffRange = 0;
  const u8 a = MenuAnswer(COMMAND_MAIN_WINDOW);
  // Full menu lines: 1 Move, 2 Action, 3 Done, 4 Examine, 5 Push. Cancel ends the turn, but is
  // ignored once the unit has examined or pushed.
  if (a == kAnswerNone || (a > 5 && a != kAnswerCancel)) return;
  if (a == kAnswerCancel && m->acted) return;
  CloseWindow(INSPECT_PANEL_WINDOW);
  CloseWindow(COMMAND_MAIN_WINDOW);
  constexpr u16 kSteps[] = {0, COMMAND_MOVE, 0, COMMAND_DONE, COMMAND_EXAMINE, COMMAND_PUSH};
  if (a == kAnswerCancel) MenuGoStep(m, COMMAND_TURN_END);
  else MenuGoStep(m, a == 2 ? MenuActionStep(m) : kSteps[a]);
}

void MenuEndMove(CommandMenu* m, u16 step) {
  m->moveLeftAfterPath = m->moveLeft;
  CloseWindow(MOVE_CAPTION_WINDOW);
  showBlue = 0;
  gState.cursorOffRange = 0;
  MenuGoStep(m, step);
}

void MenuMove(CommandMenu* m) {
  gState.cursorOffRange = CursorLayerValue() == 0;
  if (m->step2 == 0) {
    OpenMoveCaption();
    m->step2 = 1;
  }
  if (m->step2 == 1) {
    showBlue = 1;
    gInputLocked = 0;
    const u32 pressed = gGatedPadPressed;
    if (pressed & PAD_CIRCLE) {
      const u8 v = CursorLayerValue();
      if (v == 255) {  // its own tile: the unit stays
        MenuEndMove(m, COMMAND_OPEN_SHORT);
        return;
      }
      // A walk is taken only to a reachable tile with no unit on it, and only while the sprite
      // decoder is idle.
      if (v != 0 && gDecoderBusy == 0 && CommandCursorCell()[0] == 0) {
        ClearRangeGrid(2);  // the distance fill enters only cleared cells
        FillMoveRange(MenuOriginRow(m), MenuOriginColumn(m), m->moveLeft, 2);
        m->currentColumn = static_cast<u8>(mapCursorX);
        m->currentRow = static_cast<u8>(mapCursorZ);
        // The cost is layer 2's distance at the cursor. Example: moveLeft 5 and cost 3 leave
        // moveLeftAfterPath 2; moveLeft itself is kept so the walk can still be undone.
        const int cost = *LayerCell(RangeLayer(2), mapCursorZ, mapCursorX);
        m->moveLeftAfterPath = static_cast<u8>(cost < m->moveLeft ? m->moveLeft - cost : 0);
        TraceMovePath(mapCursorZ, mapCursorX);
        // The walk is asked of the unit standing on the origin tile; the menu waits until
        // effectDone is set.
        PostTileCommand(MenuOriginRow(m), MenuOriginColumn(m), REQUEST_WALK);
        effectDone = 0;
        gInputLocked = 1;
        m->step2 = 2;
      }
      return;
    }
    if (pressed & PAD_CROSS) MenuEndMove(m, COMMAND_FULL_ANSWERS);
    return;
  }
  // The unit now stands on the current tile while the origin stays, so the short menu follows, and
  // its cancel sends REQUEST_RETURN.
  if (effectDone != 0) {  // the walk has ended
    CloseWindow(MOVE_CAPTION_WINDOW);
    gState.cursorOffRange = 0;
    showBlue = 0;
    MenuGoStep(m, COMMAND_OPEN_SHORT);
  }
}

void MenuDone(CommandMenu* m) {
  if (m->step2 == 0) {
    // The selector answers 1 for a choice and 2 for cancel, and a failed spawn also answers 2.
    PostTileCommand(m->currentRow, m->currentColumn, REQUEST_CHOOSE_FACING);
    effectDone = 0;
    actionDone = 0;
    MenuSpawnWithUnit(m, KIND_FACING_SELECTOR, kFacingCancelled);
    m->step2 = 1;
    return;
  }
  if (actionDone == 1) {
    MenuGoStep(m, COMMAND_ACTION_END);
  } else if (actionDone == kFacingCancelled) {
    // After a cancel, the full menu returns only when the unit is on its origin with a move left.
    if (MenuOnOrigin(m) && m->moveLeft != 0) MenuGoStep(m, COMMAND_FULL_ANSWERS);
    else MenuGoStep(m, COMMAND_OPEN_SHORT);
  }
}

// The map's hidden item on the current tile that is still there, 0 or 1;
// -1 for none.
int HiddenItemHere(const CommandMenu* m) {
  // Maps at or past HIDDEN_ITEM_MAPS have no hidden items.
  const int map = gState.mapNum;
  if (map >= HIDDEN_ITEM_MAPS) return -1;
  for (int k = 0; k < 2; ++k) {
    const HiddenItemRow& h = HiddenItemTable[map][k];
    if (gState.mapEventBytes[kHiddenFoundByte + k] == 0 && h.row == m->currentRow && h.column == m->currentColumn)
      return k;
  }
  return -1;
}

// Counts down to 0 and stays there; true whenever it is 0, even if it was 0 already.
bool MenuTimerRunsOut(CommandMenu* m) {
  if (m->timer) --m->timer;
  return m->timer == 0;
}

void MenuExamine(CommandMenu* m) {
  BattleUnit* u = m->unit;
  switch (m->step2) {
    case 0: {
      CloseWindow(CURSOR_PANEL_WINDOW);
      gState.examinedColumn = m->currentColumn;
      gState.examinedRow = m->currentRow;
      // Marks the unit as having acted, which stops the full menu's cancel and adds one to
      // actedThisTurn in FreeMenu.
      m->acted = 1;
      examineItem = 0;
      const int k = HiddenItemHere(m);
      if (k < 0) {
        m->step2 = 4;
        return;
      }
      const u8 item = HiddenItemTable[gState.mapNum][k].item;
      examineItem = item;
      examineItemStored = 0;
      // The first free hand takes the item; with both hands full it goes to the stock.
      if (u->carriedItems[0] == 0) {
        u->carriedItems[0] = item;
      } else if (u->carriedItems[1] == 0) {
        u->carriedItems[1] = item;
      } else {
        AddToItemStock(item);
        examineItemStored = 1;
      }
      // Marked as found before the picture shows, so examining the tile again finds nothing.
      gState.mapEventBytes[kHiddenFoundByte + k] = 1;
      m->step2 = 1;
      return;
    }
    case 1: {
      IssueSoundCommand(kFoundSound);
      effectDone = 0;
      GameObject* flare = SpawnObject();
      if (!IsDummyObject(flare) && u->spriteObject) {
        flare->kind = KIND_ITEM_FLARE;
        flare->x = u->spriteObject->x;
        flare->y = u->spriteObject->y;
        flare->z = u->spriteObject->z;
        ObjectView<MapEffect>(flare)->childSprite = static_cast<s16>(ITEM_ICON_SPRITE + examineItem);
      }
      m->timer = kItemPicturePause;
      m->step2 = 2;
      return;
    }
    case 2:
      if (!MenuTimerRunsOut(m)) return;
      if (examineItemStored) ShowItemReceivedOrStored(examineItem, COMMAND_MESSAGE_WINDOW, 1);
      else ShowItemReceived(examineItem, COMMAND_MESSAGE_WINDOW, 1);
      m->timer = kItemPicturePause;
      effectDone = 1;
      m->step2 = 3;
      return;
    case 3:
      if (PadAnswerPressed2() || MenuTimerRunsOut(m)) {
        CloseWindow(COMMAND_MESSAGE_WINDOW);
        m->step2 = 4;
      }
      return;
    case 4:
      // Hands the examined tile to the stage conditions, then waits until they clear
      // examinePending.
      gState.turnEnded = 1;
      gState.examinePending = 1;
      m->timer = 0;
      m->step2 = 5;
      return;
    case 5:
      // The stage conditions answer at once when the tile holds no trigger;
      // a trigger's scene holds the answer longer, and then no message.
      if (m->timer < 100) ++m->timer;
      if (gState.examinePending) return;
      // Example: with no item, an answer within 19 frames shows the nothing-found message; a
      // longer one came from a scene, so none shows.
      if (examineItem || m->timer > kQuickExamineFrames) {
        m->step2 = 7;
        return;
      }
      gInputLocked = 1;
      OpenNothingFound();
      m->timer = kNothingFoundFrames;
      m->step2 = 6;
      return;
    case 6:
      if (PadAnswerPressed2() || MenuTimerRunsOut(m)) {
        CloseWindow(COMMAND_MESSAGE_WINDOW);
        m->step2 = 7;
      }
      return;
    case 7:
      // Commits the walk: moveLeft becomes what is left and the origin moves to the current tile,
      // so the unit can no longer be sent back.
      m->moveLeft = m->moveLeftAfterPath;
      SetOriginToCurrent(m);
      FloodMoveRangeMenu(m->currentRow, m->currentColumn, m->moveLeftAfterPath);
      m->step2 = 8;
      return;
    default:
      MenuGoStep(m, m->moveLeft == 0 ? COMMAND_OPEN_SHORT : COMMAND_FULL_ANSWERS);
      return;
  }
}

void MenuActions(CommandMenu* m, CommandBoxIndex menu) {
  if (m->step2 == 0) {
    OpenMenuBox(menu);
    m->step2 = 1;
    return;
  }
  const CommandBox& box = kCommandBoxes[menu];
  const bool full = box.window == ACTION_MENU_WINDOW;
  const u8 a = MenuAnswer(box.window);
  if (a == kAnswerNone) return;
  if (a == kAnswerCancel) {
    CloseWindow(box.window);
    BackToMenu(m);
    return;
  }
  // Full menu: 1 Attack, 2 Magic, 3 Item; short menu: 1 Attack, 2 Item. Any other answer is
  // ignored.
  const u16 chosen = a == 1 ? COMMAND_ATTACK : full && a == 2 ? COMMAND_MAGIC : a == (full ? 3 : 2) ? COMMAND_ITEM : 0;
  if (chosen == 0) return;
  if (chosen != COMMAND_ATTACK) CloseWindow(CURSOR_PANEL_WINDOW);
  CloseWindow(box.window);
  // The cursor panel stays for Attack, and input is unlocked so the targeting can move the cursor.
  if (chosen == COMMAND_ATTACK) gInputLocked = 0;
  MenuGoStep(m, chosen);
}

void MenuAttack(CommandMenu* m) {
  switch (m->step2) {
    case 0:
      actionDone = 0;
      // The targeting answers 1 for cancel, 2 when an action has started and 99 when that action
      // has finished.
      SpawnMenuChild(KIND_ATTACK_TARGETING, false, m->currentRow, m->currentColumn, kMenuCancelled);
      m->step2 = 1;
      return;
    case 1:
      if (actionDone == kMenuCancelled) {
        gState.cursorOffRange = 0;
        BackToMenu(m);
      } else if (actionDone == kMenuConfirmed || actionDone == kMenuFinished) {
        ClearPathLayer();
        m->step2 = 2;
        if (actionDone == kMenuFinished) MenuGoStep(m, COMMAND_ACTION_END);  // an action that could not run
      }
      return;
    default:
      // After a start, waits for the action to finish.
      if (actionDone == kMenuFinished) MenuGoStep(m, COMMAND_ACTION_END);
      return;
  }
}

// Magic (13) and Item (17): the picker, then the target selection.
void MenuPickAndTarget(CommandMenu* m, bool item) {
  switch (m->step2) {
    case 0:
      // The terrain label moves aside while the picker is open and comes back on cancel.
      MoveWindow(TERRAIN_LABEL_WINDOW, 8, kPickerAsideY);
      actionDone = 0;
      MenuSpawnWithUnit(m, item ? KIND_ITEM_PICKER : KIND_SPELL_PICKER, kMenuCancelled);
      m->step2 = 1;
      return;
    case 1:
      if (actionDone == kMenuCancelled) {
        gState.cursorOffRange = 0;
        MoveWindow(TERRAIN_LABEL_WINDOW, 8, kPickerHomeY);
        BackToMenu(m);
      } else if (actionDone == kMenuConfirmed) {
        gState.cursorOffRange = 0;
        m->step2 = 2;
      }
      return;
    case 2:
      actionDone = 0;
      SpawnMenuChild(KIND_SPELL_TARGETING, true, m->currentRow, m->currentColumn, kMenuCancelled);
      m->step2 = 3;
      return;
    case 3:
      if (actionDone == kMenuCancelled) {
        // The item goes back into the hand it was taken from.
        if (item && gState.pickedItemSlot < 2) m->unit->carriedItems[gState.pickedItemSlot] = gState.pickedItem;
        // Step 1 sees actionDone still 1 on the next frame and goes back to the menu.
        m->step2 = 1;
      } else if (actionDone == kMenuConfirmed || actionDone == kMenuFinished) {
        gInputLocked = 1;
        // The unit keeps the facing its sprite has after the target selection.
        if (m->unit->spriteObject) m->unit->facing = ObjectView<SpriteDrawFields>(m->unit->spriteObject)->facing;
        ClearPathLayer();
        m->step2 = 4;
        if (actionDone == kMenuFinished) MenuGoStep(m, COMMAND_ACTION_END);  // an action that could not run
      }
      return;
    default:
      if (actionDone == kMenuFinished) MenuGoStep(m, COMMAND_ACTION_END);
      return;
  }
}

void MenuPush(CommandMenu* m) {
  switch (m->step2) {
    case 0:
      PostTileCommand(m->currentRow, m->currentColumn, REQUEST_CHOOSE_FACING);
      m->step2 = 1;
      // Outside the Japanese edition, the chooser is spawned a frame after the facing request; in
      // it, in the same frame.
      if constexpr (!kJapanese) return;
      [[fallthrough]];
    case 1:
      effectDone = 0;
      actionDone = 0;
      MenuSpawnWithUnit(m, KIND_PUSH_CHOOSER, kPushCancelled);
      m->step2 = 2;
      return;
    default:
      // A finished push commits the walk just as Examine does.
      if (actionDone == kMenuFinished) {
        m->acted = 1;
        m->moveLeft = m->moveLeftAfterPath;
        FloodMoveRangeMenu(m->currentRow, m->currentColumn, m->moveLeft);
        SetOriginToCurrent(m);
        MenuGoStep(m, m->moveLeft == 0 ? COMMAND_OPEN_SHORT : COMMAND_FULL_ANSWERS);
      } else if (actionDone == kPushCancelled) {
        BackToMenu(m);
      }
      return;
  }
}

void MenuActionEnd(CommandMenu* m) {
  BattleUnit* u = m->unit;
  switch (m->step2) {
    case 0: {
      gState.cursorOffRange = 0;
      gInputLocked = 1;
      // Ending an action on terrain 5 sets the unit's poison counter to 1.
      if (MenuTerrainAt(m->currentRow, m->currentColumn) == kMenuVileBog) u->poisonCounter = 1;
      // An item the action set in itemReceived (cleared in MenuStart) is shown and added to the
      // stock.
      const u8 item = gState.itemReceived;
      if (item) {
        ShowItemReceived(item, COMMAND_MESSAGE_WINDOW, 1);
        AddToItemStock(item);
        m->timer = kItemMessageFrames;
        m->step2 = 1;
      } else {
        m->step2 = 2;
      }
      return;
    }
    case 1:
      if (PadAnswerPressed2() || MenuTimerRunsOut(m)) {
        CloseWindow(COMMAND_MESSAGE_WINDOW);
        m->step2 = 2;
      }
      return;
    default:
      ++u->actedThisTurn;
      // On map 26, the first action to end sets event byte 19.
      if (gState.mapNum == kStageFlagMap && gState.mapEventBytes[kStageFlagByte] == 0)
        gState.mapEventBytes[kStageFlagByte] = 1;
      MenuGoStep(m, COMMAND_TURN_END);
      return;
  }
}

// Clears commandActive, counts an examine or push as an action, frees input and the UI and clears
// the path layer. kind 0 then frees the object.
void FreeMenu(CommandMenu* m) {
  if (m->unit) {
    m->unit->commandActive = 0;
    if (m->acted) ++m->unit->actedThisTurn;
  }
  gInputLocked = 0;
  uiBusy = 0;
  ClearPathLayer();
  m->kind = 0;
  CloseWindow(CURSOR_PANEL_WINDOW);
}

// Window 30 as the terrain window runs it, except that it starts hidden
// while the cursor stays on the acting unit.
void CommandCursorPanel(CommandMenu* m) {
  // While in state 0 the panel stays hidden as long as the cursor is on the acting unit; an empty
  // tile moves it to state 1.
  if (m->panelState == 0) {
    const int u = CommandCursorCell()[0];
    if (m->unit && u == m->unit - gBattleUnits) return;
    if (u == 0) {
      m->panelState = 1;
      return;
    }
  }
  UpdateCursorPanel(&m->panelState, &m->panelUnit);
}

}  // namespace

CommandBox CommandMenuBox(int n) {
  // An index outside the table gives a zeroed box.
  return n >= 0 && n < static_cast<int>(std::size(kCommandBoxes)) ? kCommandBoxes[n] : CommandBox{};
}

void RunCommandMenu(GameObject* o) {
  auto* m = ObjectView<CommandMenu>(o);
  // Any outcome frees the menu at once, without the steps of FreeMenu.
  if (gState.outcome) {
    o->kind = 0;
    return;
  }
  switch (m->step) {
    case COMMAND_START: MenuStart(m); break;
    case COMMAND_OPEN_SHORT:
      gState.cursorOffRange = 0;
      OpenMenuBox(kShortMenu);
      MenuGoStep(m, COMMAND_SHORT_ANSWERS);
      break;
    case COMMAND_SHORT_ANSWERS: MenuShortAnswers(m); break;
    case COMMAND_MOVE: MenuMove(m); break;
    case COMMAND_DONE: MenuDone(m); break;
    case COMMAND_EXAMINE: MenuExamine(m); break;
    case COMMAND_ACTIONS: MenuActions(m, kActionMenu); break;
    case COMMAND_ACTIONS_SHORT: MenuActions(m, kActionShortMenu); break;
    case COMMAND_ATTACK: MenuAttack(m); break;
    case COMMAND_MAGIC: MenuPickAndTarget(m, false); break;
    case COMMAND_ITEM: MenuPickAndTarget(m, true); break;
    case COMMAND_PUSH: MenuPush(m); break;
    case COMMAND_FULL_ANSWERS: MenuFullAnswers(m); break;
    case COMMAND_ACTION_END: MenuActionEnd(m); break;
    case COMMAND_TURN_END:
      gState.turnEnded = 1;
      MenuGoStep(m, COMMAND_FREE);
      break;
    case COMMAND_FREE:
      FreeMenu(m);
      return;
    default: break;
  }
  if (o->kind) CommandCursorPanel(m);
}

}  // namespace KS_EDITION_NS
