/*
 * Draws the save and load screens' message boxes, yes/no boxes and entry lists into the message
 * and choice windows, and reads back which line the player picked. Each drawer picks one of two
 * layouts at compile time. The Japanese edition hands its lines to DrawListWindow, which sizes the
 * box from the first line's two-byte characters. The other editions size the box from the first
 * line's formatted caption at 8 pixels a character and print each line through PrintLine. Answers
 * come back through WindowAnswer and are read by ChoiceAnswer.
 */
#include "logic/saves/save_boxes.h"

#include <cstring>

#include "host/start/pad.h"
#include "logic/units/save_file.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kLinePitch = 18;
constexpr int kColumns = kJapanese ? 20 : 35;
constexpr int kScreenCentre = 160;
constexpr int kYesNoWidth = 48;
constexpr int kYesNoHeight = 54;
constexpr int kYesNoStyle = 2;
constexpr int kSlotListStyle = 3;

const char* const kYesNo[2] = {kJapanese ? "\x82\x78\x82\x64\x82\x72" : "YES",   // full-width YES
                               kJapanese ? "\x82\x6d\x82\x6e\x81\x40" : "NO "};  // full-width NO and a space

int Chars(const char* text) { return static_cast<int>(std::strlen(text)); }

// A one-byte text as the screens draw it: through the language pack.
[[maybe_unused]] void PrintLine(int x, int y, const char* text, int colour = 0) {
  PrintWindowText(x, y, kColumns, kLinePitch, colour, FormatSlotCaption(text));
}

void OpenList(int windowId, int style, int line) { OpenWindow(windowId, 0, 0, 0, 0, style, line); }

}  // namespace

void DrawListWindow(const char* const* lines, int count, int windowId, int textX, int textY, int screenX,
                    int screenY, int frame, int style, int centre, const u8* colours, int line) {
  // Only lines[0] sets the size, with each two bytes counted as one 12-pixel character. For
  // example, 20 bytes give w 120, r 136 and inset 8; unframed, the box is 152 wide, 54 high for
  // two lines, and sits at x 144-60=84 when centred.
  const int w = 12 * (Chars(lines[0]) / 2);
  const int r = (w / 8) * 8 + 16;
  const int inset = ((r - w) / 8) * 4;
  const int width = frame ? r + 32 : r + 16;
  const int height = kLinePitch * count + (frame ? 36 : 18);
  const int x = centre ? (frame ? 136 : 144) - (w / 8) * 4 : screenX;
  // With a style the box is sized for `count` list lines; without one it is a plain box.
  OpenTextBox(windowId, textX, textY, width, height, x, screenY, frame ? 1 : 0, style ? count : 0);
  for (int i = 0; i < count; ++i)
    PrintWindowSjisText(textX + (frame ? 16 : 8) + inset, textY + (frame ? 20 : 11) + kLinePitch * i, kColumns,
                        kLinePitch, colours ? colours[i] : 0, lines[i]);
  // A style opens the window as a list with the cursor on `line`; otherwise it opens as a plain
  // box.
  if (style) OpenList(windowId, style, line);
  else OpenWindowDefault(windowId);
}

void ShowMessageBox(const char* const* lines, int count, int x, int y, bool centred) {
  // A centred three-line box is lifted 20 pixels so it stays centred like the shorter ones.
  if (count == 3 && centred) y -= 20;
  if constexpr (kJapanese) {
    DrawListWindow(lines, count, MESSAGE_WINDOW, 0, 0, x, y, 0, 0, centred ? 1 : 0);
  } else {
    // The width comes from the formatted caption, not the raw text. Centring puts the box's width
    // plus 8 around x 160; for example, 18 characters give 176, so x is 72.
    const int chars = Chars(FormatSlotCaption(lines[0]));
    if (centred) x = kScreenCentre - (8 * chars + 32) / 2;
    OpenTextBox(MESSAGE_WINDOW, 0, 0, 8 * chars + 24, kLinePitch * count + 18, x, y, 0, 0);
    for (int i = 0; i < count; ++i) PrintLine(8, 11 + kLinePitch * i, lines[i]);
    OpenWindowDefault(MESSAGE_WINDOW);
  }
}

void ShowYesNoBox(int textX, int textY, int screenX, int screenY, bool centred, int line, int cursorTop) {
  // Each list drawer sets these two globals before it opens its window. ShowChoiceList fixes the
  // top at 9, and ShowTitleList fixes it at the line pitch.
  gWindowLinePitch = kLinePitch;
  gWindowCursorTop = static_cast<s16>(cursorTop);
  if constexpr (kJapanese) {
    DrawListWindow(kYesNo, 2, CHOICE_WINDOW, textX, textY, screenX, screenY, 0, kYesNoStyle, centred ? 1 : 0);
  } else {
    // Centred, the 48-pixel box starts at 160-28=132.
    if (centred) screenX = kScreenCentre - (kYesNoWidth + 8) / 2;
    OpenTextBox(CHOICE_WINDOW, textX, textY, kYesNoWidth, kYesNoHeight, screenX, screenY, 0, 2);
    PrintLine(textX + 8, textY + 11, kYesNo[0]);
    PrintLine(textX + 8, textY + 29, kYesNo[1]);
    OpenList(CHOICE_WINDOW, kYesNoStyle, line);
  }
}

void ShowSlotList(const char* const* labels, int y, int cursorTop) {
  gWindowLinePitch = kLinePitch;
  gWindowCursorTop = static_cast<s16>(cursorTop);
  if constexpr (kJapanese) {
    DrawListWindow(labels, STORY_SLOTS, CHOICE_WINDOW, 0, 54, 0, y, 0, kSlotListStyle, 1);
  } else {
    const int width = 8 * Chars(FormatSlotCaption(labels[0])) + 24;
    OpenTextBox(CHOICE_WINDOW, 0, 54, width, 72, kScreenCentre - (width + 8) / 2, y, 0, STORY_SLOTS);
    for (int i = 0; i < STORY_SLOTS; ++i) PrintLine(8, 65 + kLinePitch * i, labels[i]);
    OpenList(CHOICE_WINDOW, kSlotListStyle, 0);
  }
}

void ShowEntryList(const char* const* labels, const u8* colours, int count, int y, int line, int cursorTop) {
  gWindowLinePitch = kLinePitch;
  gWindowCursorTop = static_cast<s16>(cursorTop);
  if constexpr (kJapanese) {
    // In both layouts `count` also serves as the list style passed on to OpenList.
    DrawListWindow(labels, count, CHOICE_WINDOW, 0, 54, 0, y, 0, count, 1, colours, line);
  } else {
    const int width = 8 * Chars(FormatSlotCaption(labels[0])) + 24;
    OpenTextBox(CHOICE_WINDOW, 0, 54, width, kLinePitch * count + 18, kScreenCentre - (width + 8) / 2, y, 0, count);
    // The colours array must hold `count` entries here, since it is read without a null check.
    for (int i = 0; i < count; ++i) PrintLine(8, 63 + kLinePitch * i, labels[i], colours[i]);
    OpenList(CHOICE_WINDOW, count, line);
  }
}

void ShowChoiceList(int windowId, const char* const* lines, int count, int y) {
  gWindowLinePitch = kLinePitch;
  gWindowCursorTop = 9;
  if constexpr (kJapanese) {
    DrawListWindow(lines, count, windowId, 0, 0, 0, y, 0, count, 1);
  } else {
    const int width = 8 * Chars(FormatSlotCaption(lines[0])) + 24;
    OpenTextBox(windowId, 0, 0, width, kLinePitch * count + 18, kScreenCentre - (width + 8) / 2, y, 0, count);
    for (int i = 0; i < count; ++i) PrintLine(8, 11 + kLinePitch * i, lines[i]);
    OpenList(windowId, count, 0);
  }
}

void ShowTitleList(const char* const* lines, int count, int y, int line) {
  gWindowLinePitch = kLinePitch;
  gWindowCursorTop = kLinePitch;
  if constexpr (kJapanese) {
    // Title lists are framed, so the text sits 16 pixels in and the box is 36 pixels taller than
    // its lines.
    DrawListWindow(lines, count, MESSAGE_WINDOW, 0, 0, 0, y, 1, count, 1, nullptr, line);
  } else {
    const int width = 8 * Chars(FormatSlotCaption(lines[0])) + 40;
    OpenTextBox(MESSAGE_WINDOW, 0, 0, width, kLinePitch * count + 36, kScreenCentre - width / 2, y, 1, count);
    for (int i = 0; i < count; ++i) PrintLine(16, 20 + kLinePitch * i, lines[i]);
    OpenList(MESSAGE_WINDOW, count, line);
  }
}

int ChoiceAnswer(int windowId) {
  // WindowAnswer holds the answering window in its high byte and the picked line in its low byte.
  // An answer from another window reads as 0, meaning no answer yet; 0xFF is what the load screen
  // treats as backing out.
  if ((WindowAnswer >> 8) != windowId) return 0;
  return WindowAnswer & 0xFF;
}

bool CirclePressed() { return (gPadPressed & PAD_CIRCLE) != 0; }
bool CrossPressed() { return (gPadPressed & PAD_CROSS) != 0; }

void CloseMessageAndChoice() {
  CloseWindow(MESSAGE_WINDOW);
  CloseWindow(CHOICE_WINDOW);
}

}  // namespace KS_EDITION_NS
