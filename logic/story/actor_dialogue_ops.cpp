// The dialogue, screen and map-view instructions of the actor scripts: text
// windows and their signals, the question and notice box, portrait panels,
// the screen fade's fields, the screen tint, the map's shading and the map
// area with its view window.
#include <algorithm>

#include "host/start/pad.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/range_grids.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/screen_fade.h"
#include "logic/story/actor_ops.h"
#include "logic/story/actor_scripts.h"
#include "logic/text/messages.h"
#include "logic/text/portraits.h"
#include "logic/text/text_window.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kTextRate = 256;   // gives way to the text-speed option
constexpr int kEmptyLine = 100;  // the message table's entry that is always empty
constexpr int kLastScriptLine = 99;
constexpr int kBoxWindow = 52;  // the question and notice box
constexpr u16 kFirstLineAnswer = kBoxWindow << 8 | 1;
constexpr u16 kSecondLineAnswer = kBoxWindow << 8 | 2;
constexpr int kUpperPanel = 0;
constexpr int kLowerPanel = 1;

// A line number of the script; one outside the table reads the empty entry.
int ScriptLine(s16 arg) { return arg >= 0 && arg <= kLastScriptLine ? arg : kEmptyLine; }

u8 Byte(s16 arg) { return static_cast<u8>(arg & 0xFF); }

ActorStep OpenScriptTextWindow(GameObject* (*openWindow)(int, int, int), int layout, s16 arg) {
  openWindow(layout, ScriptLine(arg), kTextRate);
  // A window that the new one replaced has set the closed byte: the next
  // wait is for the new window.
  gState.textWindowFlags[0] = gState.textWindowFlags[1] = 0;
  return ActorStep::DONE;
}

void OpenBox(int height, int screenY, int lines, int textY, s16 arg) {
  OpenTextBox(kBoxWindow, 0, 170, 240, height, 40, screenY, 0, lines);
  PrintWindowText(12, textY, 25, 2, 0, MessageText(ScriptLine(arg)));
  OpenWindowDefault(kBoxWindow);
  focusWindow = kBoxWindow;
}

ScreenFade* Fade() { return gState.fadeObject ? ObjectView<ScreenFade>(gState.fadeObject) : nullptr; }

// Writes one field of the fade object; nothing while there is none.
template <class F>
ActorStep OnFade(F write) {
  if (ScreenFade* f = Fade()) write(f);
  return ActorStep::DONE;
}

// The tint the scene spawned, while it lives.
bool TintAlive() { return gScreenTint && !IsDummyObject(gScreenTint) && gScreenTint->kind == KIND_SCREEN_TINT; }

ActorStep Tint(void (*move)(int, int), int rate, s16 arg) {
  if (TintAlive()) move(rate, arg);
  return ActorStep::DONE;
}

}  // namespace

// ---- text windows -----------------------------------------------------------

ActorStep TextWindow1(SceneActor*, SpriteObject*, s16 arg) { return OpenScriptTextWindow(OpenTextWindow, 1, arg); }
ActorStep TextWindow2(SceneActor*, SpriteObject*, s16 arg) { return OpenScriptTextWindow(OpenTextWindow, 2, arg); }
ActorStep TextWindowTop(SceneActor*, SpriteObject*, s16 arg) {
  return OpenScriptTextWindow(OpenTextWindowTop, 1, arg);
}

ActorStep WaitTextClosed(SceneActor*, SpriteObject*, s16) {
  if (!gState.textWindowFlags[0]) return ActorStep::WAIT;
  gState.textWindowFlags[0] = 0;
  return ActorStep::DONE;
}

ActorStep WaitTextSignal(SceneActor*, SpriteObject*, s16) {
  return TakeScriptSignal() ? ActorStep::DONE : ActorStep::WAIT;
}

// ---- the question and notice box ---------------------------------------------

ActorStep Ask(SceneActor* a, SpriteObject*, s16 arg) {
  switch (a->cmdState) {
    case 0:
      gWindowCursorTop = 10;
      gWindowLinePitch = 17;
      OpenBox(54, 93, 2, 181, arg);
      a->cmdState = 1;
      return ActorStep::WAIT;
    case 1:
      // A cancel, or any other word, leaves the box waiting.
      if (WindowAnswer == kFirstLineAnswer) {
        CloseWindow(kBoxWindow);
        gState.sceneEndFlag = 0;
        a->cmdOff = OffsetRecords(a->cmdOff, 1);  // the record after the question is skipped
        a->cmdState = 2;
      } else if (WindowAnswer == kSecondLineAnswer) {
        CloseWindow(kBoxWindow);
        gState.sceneEndFlag = 1;
        a->cmdState = 2;
      }
      return ActorStep::WAIT;
    default:
      return ActorStep::DONE;
  }
}

ActorStep Notice(SceneActor*, SpriteObject*, s16 arg) {
  gWindowCursorTop = 10;
  OpenBox(36, 97, 0, 180, arg);
  return ActorStep::DONE;
}

ActorStep WaitButtonClose(SceneActor*, SpriteObject*, s16) {
  if (!PadAnswerPressed2()) return ActorStep::WAIT;
  CloseWindow(kBoxWindow);
  return ActorStep::DONE;
}

ActorStep CloseNotice(SceneActor*, SpriteObject*, s16) {
  CloseWindow(kBoxWindow);
  return ActorStep::DONE;
}

// ---- portrait panels and speaker portraits -----------------------------------

ActorStep OpenPanel(SceneActor*, SpriteObject* s, s16 arg) {
  OpenPortraitPanel(AsObject(s), Byte(arg), 0);
  return ActorStep::DONE;
}

ActorStep OpenPanelBare(SceneActor*, SpriteObject* s, s16 arg) {
  OpenPortraitPanel(AsObject(s), Byte(arg), 1);
  return ActorStep::DONE;
}

ActorStep ClosePanel(SceneActor*, SpriteObject*, s16 arg) {
  ClosePortraitPanel(Byte(arg));
  return ActorStep::DONE;
}

ActorStep PortraitUpper(SceneActor*, SpriteObject*, s16 arg) {
  SpawnPortrait(arg, kUpperPanel);
  return ActorStep::DONE;
}

ActorStep PortraitLower(SceneActor*, SpriteObject*, s16 arg) {
  SpawnPortrait(arg, kLowerPanel);
  return ActorStep::DONE;
}

ActorStep OpenLowerPanelWindows(SceneActor*, SpriteObject*, s16) {
  OpenTextBox(67, 0, 100, 296, 64, 12, 161, 2, 0);
  OpenWindowEx(67, 0, 1, 1, 0, 25);
  OpenWindowEx(68, 0, 1, 1, 0, 25);
  return ActorStep::DONE;
}

// ---- screen fades -------------------------------------------------------------

ActorStep FadeToBlack(SceneActor*, SpriteObject*, s16 arg) { return FadeScreenOut(2, arg), ActorStep::DONE; }
ActorStep FadeFromBlack(SceneActor*, SpriteObject*, s16 arg) { return FadeScreenIn(2, arg), ActorStep::DONE; }
ActorStep FadeToWhite(SceneActor*, SpriteObject*, s16 arg) { return FadeScreenOut(1, arg), ActorStep::DONE; }
ActorStep FadeFromWhite(SceneActor*, SpriteObject*, s16 arg) { return FadeScreenIn(1, arg), ActorStep::DONE; }
ActorStep FadeDepth(SceneActor*, SpriteObject*, s16 arg) { return SetFadeDepth(arg), ActorStep::DONE; }

ActorStep FadeRamp(SceneActor*, SpriteObject*, s16) {
  return OnFade([](ScreenFade* f) { f->step = FADE_SCRIPTED; });
}
ActorStep FadeStop(SceneActor*, SpriteObject*, s16) {
  return OnFade([](ScreenFade* f) { f->step = FADE_IDLE; });
}
ActorStep FadeBlend(SceneActor*, SpriteObject*, s16 arg) {
  return OnFade([arg](ScreenFade* f) { f->fadeRate = arg; });
}
ActorStep FadeTranslucent(SceneActor*, SpriteObject*, s16 arg) {
  return OnFade([arg](ScreenFade* f) { f->fadeSemi = arg; });
}

// The r, g and b forms are three opcodes in a row; the grey form sets all three.
int Channel(const SceneActor* a, ActorOp red) { return a->opcode - static_cast<u16>(red); }

ActorStep FadeColour(SceneActor* a, SpriteObject*, s16 arg) {
  return OnFade([c = Channel(a, ActorOp::SET_FADE_R), arg](ScreenFade* f) { f->fadeColour[c] = Byte(arg); });
}
ActorStep FadeStep(SceneActor* a, SpriteObject*, s16 arg) {
  return OnFade([c = Channel(a, ActorOp::SET_FADE_STEP_R), arg](ScreenFade* f) { f->fadeStep[c] = arg; });
}
ActorStep FadeTarget(SceneActor* a, SpriteObject*, s16 arg) {
  return OnFade([c = Channel(a, ActorOp::SET_FADE_TARGET_R), arg](ScreenFade* f) { f->fadeTarget[c] = arg; });
}
ActorStep FadeGrey(SceneActor*, SpriteObject*, s16 arg) {
  return OnFade([arg](ScreenFade* f) { f->fadeColour[0] = f->fadeColour[1] = f->fadeColour[2] = Byte(arg); });
}
ActorStep FadeStepGrey(SceneActor*, SpriteObject*, s16 arg) {
  return OnFade([arg](ScreenFade* f) { f->fadeStep[0] = f->fadeStep[1] = f->fadeStep[2] = arg; });
}
ActorStep FadeTargetGrey(SceneActor*, SpriteObject*, s16 arg) {
  return OnFade([arg](ScreenFade* f) { f->fadeTarget[0] = f->fadeTarget[1] = f->fadeTarget[2] = arg; });
}

// ---- screen tint ----------------------------------------------------------------

ActorStep SpawnTint(SceneActor*, SpriteObject*, s16) {
  GameObject* o = SpawnObject();
  o->kind = KIND_SCREEN_TINT;
  gScreenTint = o;
  return ActorStep::DONE;
}

// A tint instruction without a live tint object (none spawned yet, or
// killed) does nothing.
ActorStep TintUpAdd(SceneActor*, SpriteObject*, s16 arg) { return Tint(RaiseScreenTint, 1, arg); }
ActorStep TintDownAdd(SceneActor*, SpriteObject*, s16 arg) { return Tint(LowerScreenTint, 1, arg); }
ActorStep TintUpSub(SceneActor*, SpriteObject*, s16 arg) { return Tint(RaiseScreenTint, 2, arg); }
ActorStep TintDownSub(SceneActor*, SpriteObject*, s16 arg) { return Tint(LowerScreenTint, 2, arg); }

ActorStep KillTint(SceneActor*, SpriteObject*, s16) {
  KillKind(KIND_SCREEN_TINT);
  gScreenTint = nullptr;  // the slot may soon hold another object
  return ActorStep::DONE;
}

// ---- map shading, range layer, map area -------------------------------------------

ActorStep SetMapTint(SceneActor*, SpriteObject*, s16 arg) {
  gMapTint[0] = gMapTint[1] = gMapTint[2] = Byte(arg);
  return ActorStep::DONE;
}

ActorStep AddMapTint(SceneActor*, SpriteObject*, s16 arg) {
  gMapTint[0] = static_cast<u8>(gMapTint[0] + Byte(arg));
  gMapTint[1] = gMapTint[2] = gMapTint[0];
  return ActorStep::DONE;
}

ActorStep ClearRangeLayer(SceneActor*, SpriteObject*, s16) {
  ClearRangeGrid(0);
  return ActorStep::DONE;
}

// The map area stays on the grids: first and last rows 0..27 and columns
// 0..63, 1..28 rows and 1..64 columns; every loop over the area then stays
// inside the grids.
namespace {

s16 Clamped(int v, int low, int high) { return static_cast<s16>(std::clamp(v, low, high)); }

// A count of rows or columns: the view window's size, no cursor margin, and
// the last row or column from the first.
void SetAreaCount(s16 arg, int limit, s16* view, s16* margin, s16 first, s16* last) {
  const int n = std::clamp<int>(arg, 1, limit);
  *view = static_cast<s16>(n);
  *margin = 0;
  *last = Clamped(first + n - 1, 0, limit - 1);
}

}  // namespace

ActorStep SetFirstColumn(SceneActor*, SpriteObject*, s16 arg) {
  MapBounds.minColumn = Clamped(arg, 0, MAX_MESH_COLUMNS - 1);
  return ActorStep::DONE;
}

ActorStep SetFirstRow(SceneActor*, SpriteObject*, s16 arg) {
  MapBounds.minRow = Clamped(arg, 0, MAX_MESH_ROWS - 1);
  return ActorStep::DONE;
}

ActorStep SetColumns(SceneActor*, SpriteObject*, s16 arg) {
  SetAreaCount(arg, MAX_MESH_COLUMNS, &viewColumns, &centreColumn, MapBounds.minColumn, &MapBounds.maxColumn);
  return ActorStep::DONE;
}

ActorStep SetRows(SceneActor*, SpriteObject*, s16 arg) {
  SetAreaCount(arg, MAX_MESH_ROWS, &viewRows, &centreRow, MapBounds.minRow, &MapBounds.maxRow);
  return ActorStep::DONE;
}

}  // namespace KS_EDITION_NS
