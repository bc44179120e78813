/*
 * Runs the battle's system menu as a step machine that RunSystemMenu dispatches by o->step. The
 * idle step watches the pad: it toggles the threat grid, jumps the cursor between members, and
 * opens the turn box and menu on a circle press over an empty tile. The answer step turns the
 * chosen line into a sub-step. Each sub-step uses step2 0 for set-up and later frames for waiting,
 * then SYSTEM_CLOSE closes both windows, clears uiBusy and gInputLocked, and returns to idle.
 * While a menu is up, uiBusy keeps the idle step from reading the pad.
 */
#include "logic/battle/system_menu.h"

#include <algorithm>
#include <cstring>

#include "host/lang/langpack.h"
#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/battle_objects.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/combat/range_markers.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_cursor.h"
#include "logic/saves/load_screen.h"
#include "logic/saves/save_screen.h"
#include "logic/text/messages.h"
#include "logic/text/status_screens.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

// The line the menu opens on. SystemIdle resets it to 0, so it only lasts when a sub-step goes
// straight back to SYSTEM_OPEN, as zoom cancel and options do.
u8 menuLastLine;
s16 zoomTarget;
// The last ThreatChecksum value the threat area was marked for.
s32 threatChecksum;

namespace {

// The low byte of the menu window's answer on cancel.
constexpr u8 kSystemCancel = 0xFF;
constexpr u32 kChecksumFactor = 131;
// JumpToMember cycles through ids 1 to 12.
constexpr int kJumpMembers = 12;

// The turn box's word: the USA/Asia edition's goes through the language
// pack (at most 24 bytes of it); the Japanese one is fixed and ends in two
// full-width spaces that the digits overwrite.
constexpr char kTurnWord[] = "\x82\x73\x82\x74\x82\x71\x82\x6d";
// The word fills 12 bytes. TurnBoxText puts the digits at offset 8 (sizeof 13 minus 5), over its
// last four bytes.
constexpr char kTurnWordJp[] = "\x82\x73\x82\x74\x82\x71\x82\x6d\x81\x40\x81\x40";
constexpr int kTurnWordLimit = 24;

// The lines in the order of kLines in SystemMenuAnswer: answer 1 is the first line.
constexpr char kSystemMenuText[] = "BATTLE CONDITION\nTURN OVER\nCHANGE ZOOM\nSTATUS\nOPTIONS\nSAVE\nLOAD";
constexpr char kSystemMenuTextJp[] =
    "\x83\x4e\x83\x8a\x83\x41\x8f\xf0\x8c\x8f\n\x83\x5e\x81\x5b\x83\x93\x8f\x49\x97\xb9\n\x83\x59\x81\x5b\x83\x80"
    "\x95\xcf\x8d\x58\n\x83\x58\x83\x65\x81\x5b\x83\x5e\x83\x58\n\x90\xdd\x92\xe8\n\x83\x5a\x81\x5b\x83\x75\n\x83"
    "\x8d\x81\x5b\x83\x68";
constexpr char kZoomText[] = "Close\nMedium\nDistant";
constexpr char kZoomTextJp[] = "\x8b\xdf\x8b\x97\x97\xa3\n\x92\x86\x8b\x97\x97\xa3\n\x89\x93\x8b\x97\x97\xa3";

// step2 is reset to 0 by default, so each sub-step starts with its set-up frame.
void SystemGoTo(GameObject* o, u16 step, u16 sub = 0) {
  o->step = step;
  o->step2 = sub;
}

// This frame's answer of the menu window: its line, kSystemCancel, or 0.
int SystemAnswer() { return WindowAnswer >> 8 == SYSTEM_MENU_WINDOW ? WindowAnswer & 0xFF : 0; }

// Two full-width digits (or a full-width space and one) into `at`.
void PutTurnDigits(int turn, char* at) {
  const auto digit = [](int d, char* two) {
    two[0] = '\x82';
    two[1] = static_cast<char>(0x4F + d);
  };
  // Negative turns show as 0, and turns of 100 or more keep only two digits: 123 shows as 23.
  turn = std::max(turn, 0);
  if (turn < 10) {
    at[0] = '\x81';
    at[1] = '\x40';
    digit(turn, at + 2);
  } else {
    turn %= 100;
    digit(turn / 10, at);
    digit(turn % 10, at + 2);
  }
}

// Locks input and raises uiBusy, so the idle step ignores the pad until SystemClose. Any earlier
// turn box is closed before this one is filled with TurnBoxText for the current turn.
void OpenTurnBox() {
  gInputLocked = 1;
  uiBusy = 1;
  gWindowLinePitch = 17;
  gWindowCursorTop = 10;
  CloseWindow(TURN_BOX_WINDOW);
  OpenTextBox(TURN_BOX_WINDOW, 256, 120, 96, 36, 16, 16, 0, 0);
  char text[TURN_BOX_TEXT_BYTES];
  TurnBoxText(gState.turnNumber, text);
  if constexpr (kJapanese) PrintWindowText(260, 131, 10, 2, 0, text);
  else PrintWindowSjisText(260, 131, 10, 2, 0, text);
  OpenWindowDefault(TURN_BOX_WINDOW);
}

// The cursor walks to the tile a column, then a row, at a time, so the view
// follows it as if it had been moved by hand.
void WalkCursorTo(int row, int column) {
  // KeepCursorInView runs before each one-tile step, so the view is checked once for every tile
  // passed.
  while (mapCursorX != column) {
    KeepCursorInView(1);
    mapCursorX = static_cast<s16>(mapCursorX + (column > mapCursorX ? 1 : -1));
  }
  while (mapCursorZ != row) {
    KeepCursorInView(1);
    mapCursorZ = static_cast<s16>(mapCursorZ + (row > mapCursorZ ? 1 : -1));
  }
  // With no map cursor object there is nothing to move.
  GameObject* cursor = FindKind(KIND_MAP_CURSOR);
  if (IsDummyObject(cursor)) return;
  // Only the tile byte of the cursor object is replaced; its low byte, the position within the
  // tile, is kept.
  cursor->x = static_cast<s16>((column << 8) | (cursor->x & 0xFF));
  cursor->z = static_cast<s16>((row << 8) | (cursor->z & 0xFF));
}

// The next (step 1) or previous (-1) party member that is on the map and
// has not acted; the cursor goes to it. Nothing when all have acted.
void JumpToMember(int step) {
  // Thirteen tries cover all twelve ids once more than needed. conditionPage is updated on every
  // try, so 12 with step 1 wraps to 1, and 1 with step -1 wraps to 12.
  for (int tries = 0; tries <= kJumpMembers; ++tries) {
    int member = gState.conditionPage + step;
    if (member > kJumpMembers) member = 1;
    if (member < 1) member = kJumpMembers;
    gState.conditionPage = static_cast<u8>(member);
    const BattleUnit* u = FindUnitById(member);
    if (!u || u->actedThisTurn != 0 || !u->spriteObject) continue;
    WalkCursorTo(static_cast<u16>(u->spriteObject->z) >> 8, static_cast<u16>(u->spriteObject->x) >> 8);
    return;
  }
}

void SystemIdle(GameObject* o) {
  menuLastLine = 0;
  // While a menu or the turn box is open, nothing else in the idle step runs.
  if (uiBusy != 0) return;
  const u32 pressed = gGatedPadPressed;
  if ((pressed & PAD_SQUARE) && !battleEventBusy && !gInputLocked) gridShown = gridShown ? 0 : 1;
  // The threat area is marked again only when the hash changes, as when a unit moves or the prop
  // heights change.
  if (gridShown && !battleEventBusy) {
    const s32 h = ThreatChecksum();
    if (h != threatChecksum) {
      MarkEnemyThreatArea();
      threatChecksum = h;
    }
  }
  if (!battleEventBusy && !gInputLocked) {
    if (gGatedPadExtPressed & PAD_EXT_NEXT_MEMBER) JumpToMember(1);
    else if (gGatedPadExtPressed & PAD_EXT_PREVIOUS_MEMBER) JumpToMember(-1);
  }
  const u8* cell = gTileUnitMap + mapCursorZ * TILE_UNIT_ROW_BYTES + mapCursorX * 2;
  // The menu opens only over a tile whose unit byte and side byte are both 0.
  if ((pressed & PAD_CIRCLE) && cell[0] == 0 && cell[1] == 0 && !battleEventBusy) {
    OpenTurnBox();
    SystemGoTo(o, SYSTEM_OPEN);
  }
}

void OpenSystemMenu(GameObject* o) {
  gWindowLinePitch = 17;
  gWindowCursorTop = 10;
  if constexpr (kJapanese) {
    OpenTextBox(SYSTEM_MENU_WINDOW, 0, 0, 88, 144, 112, 50, 0, 7);
    PrintWindowText(12, 11, 10, 2, 0, kSystemMenuTextJp);
  } else {
    OpenTextBox(SYSTEM_MENU_WINDOW, 0, 0, 176, 144, 62, 50, 0, 7);
    PrintWindowText(12, 11, 17, 2, 0, PC_LangLiteral(kSystemMenuText));
  }
  // The window opens with its cursor on menuLastLine.
  OpenWindowAt(SYSTEM_MENU_WINDOW, menuLastLine);
  focusWindow = SYSTEM_MENU_WINDOW;
  SystemGoTo(o, SYSTEM_ANSWER);
}

void SystemMenuAnswer(GameObject* o) {
  struct Line {
    u16 step;
    s8 lastLine;  // -1: the remembered line stays
    bool closesTurnBox;
  };
  static constexpr Line kLines[7] = {
      {SYSTEM_CONDITION, 0, false}, {SYSTEM_TURN_OVER, 1, true}, {SYSTEM_ZOOM, 2, false}, {SYSTEM_STATUS, 3, false},
      {SYSTEM_OPTIONS, 4, false},   {SYSTEM_SAVE, -1, true},     {SYSTEM_LOAD, -1, true},
  };
  const int answer = SystemAnswer();
  if (answer == kSystemCancel) {
    CloseWindow(SYSTEM_MENU_WINDOW);
    return SystemGoTo(o, SYSTEM_CLOSE);
  }
  if (answer < 1 || answer > 7) return;
  const Line& l = kLines[answer - 1];
  if (l.lastLine >= 0) menuLastLine = static_cast<u8>(l.lastLine);
  CloseWindow(SYSTEM_MENU_WINDOW);
  if (l.closesTurnBox) CloseWindow(TURN_BOX_WINDOW);
  SystemGoTo(o, l.step);
}

// On its first frame this step starts the enemy phase and hides the grid. It then waits until
// enemyPhase is back to 0 before closing.
void SystemTurnOver(GameObject* o) {
  if (o->step2 == 0) {
    // Already set (the menu was opened while the enemy phase still ran), it
    // stays set: the menu then waits for that phase's end and starts no
    // second one.
    enemyPhase = 1;
    gridShown = 0;
    o->step2 = 1;
    return;
  }
  if (enemyPhase == 0) {
    uiBusy = 0;
    SystemGoTo(o, SYSTEM_CLOSE);
  }
}

// Step2 0 opens the zoom list, 1 waits for a choice, and 2 eases the camera toward ZOOM_DISTANCES
// of that choice.
void SystemZoom(GameObject* o) {
  auto* m = ObjectView<SystemMenu>(o);
  switch (o->step2) {
    case 0:
      if constexpr (kJapanese) {
        OpenTextBox(SYSTEM_MENU_WINDOW, 256, 0, 64, 74, 115, 80, 0, 3);
        PrintWindowText(260, 11, 10, 2, 0, kZoomTextJp);
      } else {
        OpenTextBox(SYSTEM_MENU_WINDOW, 256, 0, 88, 74, 105, 80, 0, 3);
        PrintWindowText(260, 11, 10, 2, 0, PC_LangLiteral(kZoomText));
      }
      // A saved choice outside the list opens on the nearest line.
      OpenWindowAt(SYSTEM_MENU_WINDOW, std::min<int>(gState.zoomChoice, 2));
      focusWindow = SYSTEM_MENU_WINDOW;
      o->step2 = 1;
      return;
    case 1: {
      // The ease timer is reset on every frame the list is open, so it counts from the frame after
      // a choice.
      m->timer = ZOOM_EASE_FRAMES;
      const int answer = SystemAnswer();
      if (answer >= 1 && answer <= 3) {
        zoomTarget = ZOOM_DISTANCES[answer - 1];
        gState.zoomChoice = static_cast<u8>(answer - 1);
        CloseWindow(SYSTEM_MENU_WINDOW);
        o->step2 = 2;
      } else if (answer != 0) {
        CloseWindow(SYSTEM_MENU_WINDOW);
        SystemGoTo(o, SYSTEM_OPEN);
      }
      return;
    }
    case 2:
      if (m->timer > 0) --m->timer;
      if (m->timer > 0) {
        // Each frame covers a quarter of the remaining distance: from 1000 toward 2000, the depth
        // becomes 1250, then 1437. When the timer runs out, the depth is set exactly to the
        // target.
        MapCamera.camZoom.vz += (zoomTarget - MapCamera.camZoom.vz) >> 2;
      } else {
        MapCamera.camZoom.vz = zoomTarget;
        SystemGoTo(o, SYSTEM_CLOSE);
      }
      return;
    default: return;
  }
}

// Shows message 0 in the menu window and keeps the turn box open. A cross press closes both.
void SystemCondition(GameObject* o) {
  if (o->step2 == 0) {
    if constexpr (kJapanese) {
      OpenTextBox(SYSTEM_MENU_WINDOW, 0, 0, 296, 72, 12, 80, 1, 0);
      PrintWindowText(20, 20, 30, 2, 0, MessageText(0));
    } else {
      OpenTextBox(SYSTEM_MENU_WINDOW, 0, 0, 320, 72, 1, 80, 1, 0);
      PrintWindowText(20, 20, 34, 2, 0, MessageText(0));
    }
    OpenWindowDefault(SYSTEM_MENU_WINDOW);
    OpenWindowDefault(TURN_BOX_WINDOW);
    focusWindow = SYSTEM_MENU_WINDOW;
    o->step2 = 1;
    return;
  }
  if (gPadPressed & PAD_CROSS) SystemGoTo(o, SYSTEM_CLOSE);
}

void SystemStatus(GameObject* o) {
  if (o->step2 == 0) {
    CloseWindow(SYSTEM_MENU_WINDOW);
    CloseWindow(TURN_BOX_WINDOW);
    actionDone = 0;
    GameObject* list = SpawnObject();
    // With no free object, the step ends on its next frame.
    if (IsDummyObject(list)) actionDone = STATUS_MEMBERS_ENDED;  // nothing to wait for
    else list->kind = KIND_STATUS_MEMBERS;
    o->step2 = 1;
    return;
  }
  if (actionDone == STATUS_MEMBERS_ENDED) {
    gInputLocked = 0;
    SystemGoTo(o, SYSTEM_CLOSE);
  }
}

void SystemSaveOrLoad(GameObject* o, u16 kind) {
  if (o->step2 == 0) {
    GameObject* screen = SpawnObject();
    // screenDone is cleared before the screen starts; the step waits until it is set again.
    gState.screenDone = 0;
    if (IsDummyObject(screen)) gState.screenDone = 1;  // nothing saved or loaded
    else screen->kind = kind;
    o->step2 = 1;
    return;
  }
  if (gState.screenDone != 0) SystemGoTo(o, SYSTEM_CLOSE);
}

void SystemOptions(GameObject* o) {
  gWindowLinePitch = 17;
  gWindowCursorTop = 10;
  // The step stays with the options hook for as long as the hook returns true; an absent hook or a
  // false return reopens the system menu.
  if (!gSystemMenuOptions || !gSystemMenuOptions(o)) SystemGoTo(o, SYSTEM_OPEN);
}

void SystemClose(GameObject* o) {
  CloseWindow(SYSTEM_MENU_WINDOW);
  CloseWindow(TURN_BOX_WINDOW);
  uiBusy = 0;
  gInputLocked = 0;
  SystemGoTo(o, SYSTEM_IDLE);
}

}  // namespace

// A base-131 hash that wraps in u32. It takes in each unit slot's id, plus the side and tile of
// every placed unit, then every prop height byte from row -1 on.
s32 ThreatChecksum() {
  u32 h = 0;
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) {
    const BattleUnit& u = gBattleUnits[id];
    h = h * kChecksumFactor + u.id;
    if (u.id == 0 || !u.spriteObject) continue;
    // The tile bytes are signed; they enter as 16-bit values.
    const u16 row = static_cast<u16>(static_cast<s8>(static_cast<u16>(u.spriteObject->z) >> 8));
    const u16 column = static_cast<u16>(static_cast<s8>(static_cast<u16>(u.spriteObject->x) >> 8));
    h = ((h * kChecksumFactor + u.side) * kChecksumFactor + row) * kChecksumFactor + column;
  }
  const u8* grid = gPropHeightGrid - TILE_MAP_COLUMNS;  // row -1
  for (int i = 0; i < TILE_MAP_CELLS; ++i) h = h * kChecksumFactor + grid[i];
  return static_cast<s32>(h);
}

void TurnBoxText(int turn, char* out) {
  // The zero fill terminates the text after the digits.
  std::memset(out, 0, TURN_BOX_TEXT_BYTES);
  if constexpr (kJapanese) {
    std::memcpy(out, kTurnWordJp, sizeof kTurnWordJp - 1);
    PutTurnDigits(turn, out + sizeof kTurnWordJp - 5);
    return;
  }
  const char* word = PC_LangLiteral(kTurnWord);
  // The word is cut at 24 bytes and the digits follow it directly.
  int n = 0;
  while (n < kTurnWordLimit && word[n]) ++n;
  std::memcpy(out, word, n);
  PutTurnDigits(turn, out + n);
}

void RunSystemMenu(GameObject* o) {
  // Once the battle has an outcome, the object frees itself whatever step it is in.
  if (gState.outcome) {
    o->kind = 0;
    return;
  }
  switch (o->step) {
    case SYSTEM_IDLE: return SystemIdle(o);
    case SYSTEM_OPEN: return OpenSystemMenu(o);
    case SYSTEM_ANSWER: return SystemMenuAnswer(o);
    case SYSTEM_TURN_OVER: return SystemTurnOver(o);
    case SYSTEM_ZOOM: return SystemZoom(o);
    case SYSTEM_CONDITION: return SystemCondition(o);
    case SYSTEM_STATUS: return SystemStatus(o);
    case SYSTEM_SAVE: return SystemSaveOrLoad(o, KIND_BATTLE_SAVE);
    case SYSTEM_LOAD: return SystemSaveOrLoad(o, KIND_LOAD_IN_BATTLE);
    case SYSTEM_CLOSE: return SystemClose(o);
    default:
      // Every step from SYSTEM_OPTIONS to SYSTEM_OPTIONS_LAST is handed to SystemOptions.
      if (o->step >= SYSTEM_OPTIONS && o->step <= SYSTEM_OPTIONS_LAST) SystemOptions(o);
      return;
  }
}

}  // namespace KS_EDITION_NS
