#include "logic/text/text_window.h"

#include <cstdio>

#include "host/gpu/libgpu.h"
#include "host/lang/langpack.h"
#include "host/start/pad.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/service_trace.h"
#include "logic/render/animation.h"
#include "logic/render/sprites.h"
#include "logic/text/messages.h"
#include "logic/text/printing.h"
#include "logic/text/text_tables.h"

namespace KS_EDITION_NS {

s32 TextWindowSpeedTable[TEXT_SPEED_COUNT] = {128, 256, 1024, 1024, 1024, 1024, 1024, 1024};
TextWindowGlyphObserver gTextWindowGlyphObserver;

namespace {

constexpr int kCharCost = 256;
constexpr s16 kCrossBudget = 16384;  // 64 characters
constexpr int kHeldBudget = 512;     // circle held after a press: two characters a frame
constexpr int kLineHeight = 15;
constexpr int kBottomBoxRows = 100;  // the bottom box's text rows start at video-memory line 100
constexpr int kSecondStrip = 576;
constexpr int kTextPage = 512;

enum Step : u16 { kOpen, kDelay, kPrint, kPause, kPageWait, kEndWait, kClose };

struct Layout {
  s16 becomes, textX, textY, split, textXJp, splitJp, cursorX, cursorY;
};
constexpr Layout kLayouts[] = {
    {1, 16, 8, 22, 15, 15, 289, 58},  {2, 3, 8, 26, 3, 19, 232, 203},  {1, 20, 22, 21, 17, 15, 281, 64},
    {2, 6, 22, 26, 5, 19, 236, 197},  {1, 20, 22, 21, 17, 15, 285, 129}, {1, 20, 22, 21, 17, 15, 281, 99},
};

// The next-page cursor: frames 316..319, 6 frames each (3 at 30 fps), looping.
constexpr s16 kCursor60[] = {0, 316, 6, 317, 6, 318, 6, 319, 6, 0, 1};
constexpr s16 kCursor30[] = {0, 316, 3, 317, 3, 318, 3, 319, 3, 0, 1};
constexpr s16 kCursorSprite = 42, kCursorPalette = 25;

TextWindow* TextView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<TextWindow>(o, where); }
bool ThirtyFps() { return gState.frameRateMode == 2; }
bool IsLead(u8 c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
int Box(const TextWindow* w) { return w->layout == 2 ? 1 : 0; }

void Talk(const TextWindow* w) { gState.portraitFlag[Box(w)] = ThirtyFps() ? 3 : 6; }

// In the Japanese edition only the F code signals.
void Signal(bool always) {
  if (always || !kJapanese) gState.textWindowFlags[1] = 1;
}

void ClearTextArea(const TextWindow* w) {
  RECT r = {w->clearRect[0], w->clearRect[1], w->clearRect[2], w->clearRect[3]};
  ClearImage(&r, 0, 0, 0);
}

// The video-memory cell of the current column (`words` wide), or false past
// the last column.
bool Cell(const TextWindow* w, int words, int* vx, int* vy) {
  if (w->column >= w->maxColumns) return false;
  *vx = w->column < w->splitColumn ? kTextPage + w->textX + words * w->column
                                   : kSecondStrip + words * (w->column - w->splitColumn);
  *vy = w->textY + w->line * (w->lineGap + kLineHeight) + (w->layout == 2 ? kBottomBoxRows : 0);
  return true;
}

void Drew(const TextWindow* w) {
  if (gTextWindowGlyphObserver) gTextWindowGlyphObserver(w->column, w->line);
}

// Decimal digits at *p (none: 0), saturating at the 16-bit maximum.
s16 ReadNumber(const char** p) {
  int n = 0;
  while (**p >= '0' && **p <= '9') {
    n = n * 10 + (**p - '0');
    if (n > 32767) n = 32767;
    ++*p;
  }
  return static_cast<s16>(n);
}

void FreeCursor(TextWindow* w) {
  if (w->cursor) w->cursor->kind = 0;
  w->cursor = nullptr;
}

void CloseAll() {
  bool any = false;
  for (GameObject& o : ObjectPool) {
    if (o.kind != KIND_TEXT_WINDOW) continue;
    FreeCursor(TextView(&o));
    o.kind = 0;
    any = true;
  }
  if (any) gState.textWindowFlags[0] = 1;
}

// `name`: the entry point's, so a trace tells the top window from the other.
GameObject* Open(const char* name, GameObject* (*spawn)(), int layout, int messageNumber, int initialRate) {
  TraceService(name, {layout, messageNumber, initialRate});
  CloseAll();
  GameObject* o = spawn();
  if (IsDummyObject(o)) {
    std::fprintf(stderr, "TextWindow: no free object for message %d; it counts as closed\n", messageNumber);
    gState.textWindowFlags[0] = 1;
    return o;
  }
  TextWindow* w = TextView(o);
  o->kind = KIND_TEXT_WINDOW;
  w->layout = static_cast<s16>(layout);
  w->messageNumber = static_cast<s16>(messageNumber);
  w->rate = static_cast<s16>(initialRate);
  return o;
}

// Step 0. False when the layout has no text area: the window then closes.
bool FirstFrame(TextWindow* w) {
  gState.textWindowFlags[0] = gState.textWindowFlags[1] = 0;
  if (w->layout < 1 || w->layout > 6) {
    std::fprintf(stderr, "TextWindow: layout %d has no text area; the window closes\n", w->layout);
    return false;
  }
  const Layout& l = kLayouts[w->layout - 1];
  w->timer = 1;
  w->mouthOff = 0;
  w->rate = static_cast<s16>(TextWindowSpeedTable[gState.textSpeed & 7] >> (ThirtyFps() ? 0 : 1));
  w->maxLines = 3;
  w->maxColumns = TEXT_WINDOW_COLUMNS;
  w->lineGap = 1;
  w->textX = kJapanese ? l.textXJp : l.textX;
  w->textY = l.textY;
  w->splitColumn = kJapanese ? l.splitJp : l.split;
  w->layout = l.becomes;
  w->column = w->line = w->columnReset = 0;
  w->budget = 0;
  w->fastForward = 0;
  w->substituting = 0;

  GameObject* c = SpawnObject();
  if (!IsDummyObject(c)) {
    c->kind = KIND_SPRITE_OBJECT;
    SpriteDrawFields* d = Drawn(c);
    d->spriteId = kCursorSprite;
    d->palette = kCursorPalette;
    d->blend = 1;
    d->animData = ThirtyFps() ? kCursor30 : kCursor60;
    d->x = l.cursorX;
    d->y = l.cursorY;
    d->right = static_cast<s16>(l.cursorX + 16);
    d->bottom = static_cast<s16>(l.cursorY + 16);
    w->cursor = c;
  }
  w->position = MessageText(w->messageNumber);

  const int charWords = kJapanese ? 3 : 2;
  w->clearRect[0] = static_cast<s16>(kTextPage + w->textX);
  w->clearRect[1] = static_cast<s16>(w->textY + (w->layout == 2 ? kBottomBoxRows : 0));
  w->clearRect[2] = static_cast<s16>((w->maxColumns - w->splitColumn) * charWords + 64 - w->textX);
  w->clearRect[3] = static_cast<s16>((w->lineGap + kLineHeight) * w->maxLines);
  ClearTextArea(w);
  w->step = kDelay;
  return true;
}

// A line break before a two-byte character that has no column left on its
// line, or after a newline; true when the page is full.
bool NextLine(TextWindow* w) {
  w->column = w->columnReset;
  return ++w->line >= w->maxLines;
}

void Cost(TextWindow* w) { w->budget = static_cast<s16>(w->budget - kCharCost); }

// One-byte text of the USA/Asia edition: the language pack first.
void PrintByte(TextWindow* w) {
  const u8* cursor = reinterpret_cast<const u8*>(w->position);
  int vx, vy;
  int taken = 0;
  if (Cell(w, 2, &vx, &vy)) {
    if (PC_LangDrawGlyph(&cursor, vx, vy, 0)) taken = static_cast<int>(reinterpret_cast<const char*>(cursor) - w->position);
  } else {
    taken = PC_LangUtf8Length(cursor);
  }
  if (taken > 0) {
    if (w->column < w->maxColumns) Drew(w);
    w->position += taken;
    Talk(w);
  } else {
    const u8 ch = static_cast<u8>(*w->position);
    PutFontChar(w, BuildGlyphMap(ch));
    ++w->position;
    if (ch >= 0x41 && ch <= 0x7A) Talk(w);
  }
  ++w->column;
  Cost(w);
}

// A wait code of either edition ("$" and its letter, or the Japanese bare
// letter, already passed). False when the letter is no code.
enum class Flow { kGoOn, kStop };
bool WaitCode(TextWindow* w, char letter, Flow* flow) {
  *flow = Flow::kGoOn;
  switch (letter | 0x20) {
    case 'f':
      ++w->position;
      Signal(true);
      *flow = Flow::kStop;
      return true;
    case 'o':
      ++w->position;
      w->mouthOff = static_cast<s16>(!w->mouthOff);
      return true;
    case 'p':
      ++w->position;
      Signal(false);
      w->step = kClose;
      *flow = Flow::kStop;
      return true;
    case 's':
      ++w->position;
      w->rate = ReadNumber(&w->position);
      return true;
    case 't':
      ++w->position;
      w->timer = ReadNumber(&w->position);
      w->step = kPause;
      *flow = Flow::kStop;
      return true;
    case 'w':
      ++w->position;
      if (*w->position == '\n') ++w->position;
      Signal(false);
      w->step = kPageWait;
      *flow = Flow::kStop;
      return true;
    default:
      return false;
  }
}

void Printing(TextWindow* w) {
  s16 budget = w->budget;
  if (gPadPressed & PAD_CROSS) budget = static_cast<s16>(budget + kCrossBudget);
  if (gPadPressed & PAD_CIRCLE) w->fastForward = 1;
  if ((gPadHeld & PAD_CIRCLE) && w->fastForward) {
    budget = static_cast<s16>(budget + kHeldBudget);
    if (budget > kCrossBudget) budget = kCrossBudget;
  } else {
    budget = static_cast<s16>(budget + w->rate);
  }
  w->budget = budget;
  // Substitutions and codes cost no budget: a string-table entry that names
  // itself would loop for ever. Past the printers' step budget in one frame
  // the message counts as ended.
  int steps = PRINT_STEP_BUDGET;
  while (w->budget >= kCharCost) {
    if (--steps < 0) {
      std::fprintf(stderr, "TextWindow: message %d goes on past %d steps in a frame; it ends here\n",
                   w->messageNumber, PRINT_STEP_BUDGET);
      Signal(false);
      w->step = kEndWait;
      return;
    }
    const u8 ch = static_cast<u8>(*w->position);
    if (ch == 0) {
      if (w->substituting) {
        w->substituting = 0;
        w->position = w->savedPosition;
        continue;
      }
      Signal(false);
      w->step = kEndWait;
      return;
    }
    if (IsLead(ch)) {
      if (w->position[1] == 0) {  // a lead byte at the text's end has no character
        ++w->position;
        continue;
      }
      // Break before a character with no cell left on the line: breaking
      // only past the last column would count one character that no cell
      // shows, and a line that runs on would lose it.
      if (w->column >= w->maxColumns && NextLine(w)) {
        Signal(false);
        w->step = kPageWait;
        return;
      }
      const int code = ch << 8 | static_cast<u8>(w->position[1]);
      PutKromChar(w, code);
      w->position += 2;
      ++w->column;
      Cost(w);
      if (code > 0x823F && !w->mouthOff) Talk(w);
      continue;
    }
    if (ch == '#') {
      if (!kJapanese && w->position[1] == '#') {
        ++w->position;
        PrintByte(w);  // the second "#" prints
        continue;
      }
      ++w->position;
      int n = ReadNumber(&w->position);
      if (n >= STRING_TABLE_SIZE) n = STRING_TABLE_SIZE - 1;
      w->savedPosition = w->position;
      w->substituting = 1;
      const char* entry = gStringTable[static_cast<std::size_t>(n)];
      w->position = entry ? entry : "";
      continue;
    }
    if (ch == '\n') {
      ++w->position;
      if (NextLine(w)) {
        Signal(false);
        w->step = *w->position == 0 ? kEndWait : kPageWait;
        return;
      }
      continue;
    }
    Flow flow;
    if (kJapanese) {
      // Bare letters are the codes; other one-byte characters are skipped.
      if (!WaitCode(w, static_cast<char>(ch), &flow)) ++w->position;
      if (flow == Flow::kStop) return;
      continue;
    }
    if (ch == '$') {
      ++w->position;  // an unknown letter after it prints as usual
      if (WaitCode(w, *w->position, &flow) && flow == Flow::kStop) return;
      continue;
    }
    PrintByte(w);
  }
}

bool Pressed() { return (gPadPressed & (PAD_CIRCLE | PAD_CROSS)) != 0; }

void PageWait(TextWindow* w) {
  if (w->cursor) {
    StepAnimation(w->cursor);
    if (gPrimBuffer) DrawFlatSprite(gPrimBuffer->ot, w->cursor);
  }
  if (!Pressed()) return;
  ClearTextArea(w);
  w->timer = 1;
  w->column = w->line = 0;
  w->budget = 0;
  w->fastForward = 0;
  Signal(false);
  w->step = kDelay;
}

void Close(GameObject* o) {
  FreeCursor(TextView(o));
  o->kind = 0;
  gState.textWindowFlags[0] = 1;
}

}  // namespace

GameObject* OpenTextWindow(int layout, int messageNumber, int initialRate) {
  return Open("OpenTextWindow", SpawnObject, layout, messageNumber, initialRate);
}

GameObject* OpenTextWindowTop(int layout, int messageNumber, int initialRate) {
  return Open("OpenTextWindowTop", SpawnObjectTop, layout, messageNumber, initialRate);
}

int PutFontChar(TextWindow* w, int slot) {
  int vx, vy;
  if (!Cell(w, 2, &vx, &vy)) return -1;
  DrawFontGlyph(slot, vx, vy, 0);
  Drew(w);
  return 0;
}

int PutKromChar(TextWindow* w, int code) {
  int vx, vy;
  if (!Cell(w, 3, &vx, &vy)) return -1;
  DrawKromGlyph(code, vx, vy, 0);
  Drew(w);
  return 0;
}

void RunTextWindow(GameObject* o) {
  TextWindow* w = TextView(o);
  switch (w->step) {
    case kOpen:
      if (!FirstFrame(w)) Close(o);
      return;
    case kDelay:
      if (--w->timer > 0) return;
      w->step = kPrint;
      [[fallthrough]];
    case kPrint:
      Printing(w);
      return;
    case kPause:
      if (--w->timer <= 0 || Pressed()) w->step = kPrint;
      return;
    case kPageWait:
      PageWait(w);
      return;
    case kEndWait:
      if (Pressed()) w->step = kClose;
      return;
    case kClose:
      Close(o);
      return;
    default:
      return;
  }
}

void RunClearPadEdges(GameObject*) {
  gPadPressed = 0;
  gPadHeld = 0;
}

int IsTextDone() { return gState.textWindowFlags[0] ? 1 : 0; }

int TakeScriptSignal() {
  if (!gState.textWindowFlags[1]) return 0;
  gState.textWindowFlags[1] = 0;
  return 1;
}

}  // namespace KS_EDITION_NS
