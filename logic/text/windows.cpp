// Defaults until the window system is built (see windows.h).
#include "logic/text/windows.h"

#include "logic/core/service_trace.h"
#include "logic/text/window_answer.h"

namespace KS_EDITION_NS {

u16 focusWindow;
u8 focusWindowLine;
s16 gWindowLinePitch;
s16 gWindowCursorTop;

void OpenTextBox(int windowId, int textX, int textY, int width, int height, int screenX, int screenY,
                 int flags, int lines) {
  TraceService("OpenTextBox", {windowId, textX, textY, width, height, screenX, screenY, flags, lines});
}

void OpenWindow(int windowId, int s0, int s1, int s2, int s3, int style, int line) {
  TraceService("OpenWindow", {windowId, s0, s1, s2, s3, style, line});
  WindowAnswer = 0;
}

void OpenWindowEx(int windowId, int s0, int s1, int s2, int s3, int style) {
  OpenWindow(windowId, s0, s1, s2, s3, style, 0);
}

void OpenWindowAt(int windowId, int line) { OpenWindow(windowId, 0, 1, 0, 0, 0, line); }

void OpenWindowDefault(int windowId) { OpenWindow(windowId, 0, 0, 0, 0, 0, 0); }

void CloseWindow(int windowId) {
  TraceService("CloseWindow", {windowId});
  // An answer that closed its window is not seen again in the same frame.
  if ((pendingWindowAnswer >> 8) == windowId) pendingWindowAnswer = 0;
  if ((WindowAnswer >> 8) == windowId) WindowAnswer = 0;
}

void MoveWindow(int windowId, int x, int y) { TraceService("MoveWindow", {windowId, x, y}); }

int WindowLine(int) { return 1; }

int ActiveWindowLine(int) { return 0; }

void PrintWindowText(int x, int y, int columns, int lineSpacing, int colour, const char* text) {
  TraceService("PrintWindowText", {x, y, columns, lineSpacing, colour}, text);
}

void PrintWindowSjisText(int x, int y, int columns, int lineSpacing, int colour, const char* text) {
  TraceService("PrintWindowSjisText", {x, y, columns, lineSpacing, colour}, text);
}

void DrawMemberAttributes(int member) { TraceService("DrawMemberAttributes", {member}); }

void DrawUnitPanel(const BattleUnit*, const BattleUnit*, int mode) { TraceService("DrawUnitPanel", {mode}); }

void RemoveIconSprites() { KillKind(KIND_ICON_SPRITE); }

void RunPortrait(GameObject*) {}
void RunWindowPortrait(GameObject*) {}
void RunIconSprite(GameObject*) {}

}  // namespace KS_EDITION_NS
