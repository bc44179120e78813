// The typewriter text window (kind 351): one message of the current message
// table (gState.messageTable, messages.h) printed character by character
// into the text area of a box the caller has opened, three lines a page,
// paced by the text-speed option; circle hurries it, cross prints up to 64
// characters at once, a press turns each full page and closes the window at
// the end.
//
// A caller opens the box (a portrait box, portraits.h, for layouts 1 and 2;
// a camp or town box for 3..6), points gState.messageTable, opens the window
// and then waits for textWindowFlags[0] (closed) or reacts to
// textWindowFlags[1] (the signal: a wait code, a full page, the end of the
// message, a new page; in the Japanese edition only the F code).
//
// Codes in a message (the letter in either case): "$F" signal, "$O" mouth
// off/on for two-byte text, "$P" close without waiting, "$Sn" rate n from the
// next frame, "$Tn" pause n frames, "$W" page wait (a newline after it is
// taken with it), "#n" string-table entry n, "##" a "#". The Japanese
// edition uses the bare letters F, O, P, S, T, W and has no "##".
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_TEXT_WINDOW = 351;
inline constexpr u16 KIND_CLEAR_PAD_EDGES = 798;
inline constexpr int TEXT_SPEED_COUNT = 8;
// The characters a line of the window holds; a message breaks its own lines
// (two-byte text also wraps by itself, one-byte text is cut).
inline constexpr int TEXT_WINDOW_COLUMNS = kJapanese ? 19 : 26;

// Print budget per frame at 30 frames a second (in 1/256 of a character),
// by the low 3 bits of gState.textSpeed; halved at 60.
extern s32 TextWindowSpeedTable[TEXT_SPEED_COUNT];

struct TextWindow {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;  // 0 open, 1 delay, 2 print, 3 "$T" pause, 4 page wait, 5 end wait, 6 close
  u16 step2;
  u16 param;
  s16 x, y, z;
  s16 timer;
  s16 textX;       // words right of video-memory x 512
  s16 textY;
  s16 column;
  s16 line;
  s16 maxColumns;
  s16 lineGap;
  s16 maxLines;
  s16 budget;      // 1/256 of a character, signed; additions wrap
  s16 rate;
  s16 layout;      // 1..6 at open; 1 (top box) or 2 (bottom box) after the first frame
  s16 messageNumber;
  s16 splitColumn; // first column of the second video-memory strip (x 576)
  s16 substituting;
  s16 columnReset;
  s16 clearRect[4];  // x, y, w, h of the text area
  u8 fastForward;
  u8 unused0;
  s16 mouthOff;
  const char* savedPosition;
  GameObject* cursor;  // kind-1 next-page cursor
  const char* position;
};
static_assert(IsObjectView<TextWindow>());

// Closes every open text window at once (textWindowFlags[0] := 1 if there
// was one) and spawns a new one in the lowest free slot (Top: the highest,
// so it runs after the other objects of the frame). `initialRate` is
// replaced by the text-speed rate on the first frame. With the pool full
// nothing opens and textWindowFlags[0] is set, so no caller waits for ever.
GameObject* OpenTextWindow(int layout, int messageNumber, int initialRate);
GameObject* OpenTextWindowTop(int layout, int messageNumber, int initialRate);
void RunTextWindow(GameObject* o);

// One glyph in the cell of the window's current column and line: a font
// slot (USA/Asia edition) or a two-byte code; -1 past maxColumns (nothing
// drawn), else 0.
int PutFontChar(TextWindow* w, int slot);
int PutKromChar(TextWindow* w, int code);

// Kind 798: zeroes gPadPressed and gPadHeld every frame, so the objects
// after it in the pool see no button; its owner frees it.
void RunClearPadEdges(GameObject* o);

// 1 while textWindowFlags[0] (a text window has closed) is set; not cleared.
int IsTextDone();
// 1, clearing it, when textWindowFlags[1] (the text window's signal) is set.
int TakeScriptSignal();

// Told of every character a text window draws (its column and line); tools
// and tests count the printing with it.
using TextWindowGlyphObserver = void (*)(int column, int line);
extern TextWindowGlyphObserver gTextWindowGlyphObserver;

}  // namespace KS_EDITION_NS
