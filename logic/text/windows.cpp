/*
 * Runs list windows as pool objects through numbered steps. Step 0 turns the given top-left into a
 * centre, composes the text and spawns the frame and cursor-strip sprites. Step 1 plays the
 * opening chosen by openStyle, step 2 steers the cursor and posts answers, step 99 plays the
 * closing, and step 100 frees the sprites on the next frame. The frame is four corner offsets
 * around the centre: the animations move them, and Draw turns them into a quad each frame.
 * focusWindow decides which window reads the pad and writes pendingWindowAnswer; box windows take
 * their layout from gWindowPosX, gWindowPosY and the line globals, which must be set before
 * OpenWindow.
 */
#include "logic/text/windows.h"

#include "host/gte/gte.h"
#include "host/platform/verbose.h"
#include "host/start/pad.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_routines.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/core/service_trace.h"
#include "logic/core/stash_values.h"
#include "logic/render/sprite_drawers.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/sprites.h"
#include "logic/sound/sound_driver.h"
#include "logic/text/text_boxes.h"
#include "logic/text/window_answer.h"

namespace KS_EDITION_NS {

static_assert(IsObjectView<ListWindow>());

u16 focusWindow;
u8 focusWindowLine;
s16 gWindowLinePitch;
s16 gWindowCursorTop;
u16 gWindowLineCount;
s16 gWindowPosX[LAST_BOX_WINDOW + 1];
s16 gWindowPosY[LAST_BOX_WINDOW + 1];

namespace {

constexpr u16 kCursorSound = 0x05ED;
constexpr u32 kPadUp = 0x1000, kPadDown = 0x4000, kPadConfirm = 0x20, kPadCancel = 0x40;
// A closing window is renamed to this id and given another kind, so a new window with its old id
// can open at once.
constexpr s8 kClosingId = 99;
constexpr s16 kUnfocusedStripPalette = 19;
enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

ListWindow* View(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<ListWindow>(o, where); }

void StartClosing(int windowId) {
  ListWindow* w = FindListWindow(windowId);
  if (!w) return;
  w->windowId = kClosingId;
  w->kind = KIND_CLOSING_WINDOW;
  w->step = 99;
  w->animPhase = 0;
  // Closing withdraws the window's answer, also for the objects that run
  // later in this frame.
  if ((pendingWindowAnswer >> 8) == (windowId & 0xFF)) pendingWindowAnswer = WindowAnswer = 0;
}

void SetCorners(ListWindow* w, int W, int H) {
  w->corners[kTopLeft][0] = w->corners[kBottomLeft][0] = static_cast<s16>(-W);
  w->corners[kTopRight][0] = w->corners[kBottomRight][0] = static_cast<s16>(W);
  w->corners[kTopLeft][1] = w->corners[kTopRight][1] = static_cast<s16>(-H);
  w->corners[kBottomLeft][1] = w->corners[kBottomRight][1] = static_cast<s16>(H);
}

void Hide(GameObject* sprite, bool hidden) {
  if (sprite) Drawn(sprite)->hidden = hidden ? 1 : 0;
}

void FreeSprites(ListWindow* w) {
  if (w->frameSprite) w->frameSprite->kind = 0;
  if (w->cursorSprite) w->cursorSprite->kind = 0;
  w->frameSprite = w->cursorSprite = nullptr;
}

s32 CursorTarget(const ListWindow* w) { return (w->line * w->linePitch + w->cursorTop) * 65536; }

// Sets the corners to the exact half sizes, whatever rounding the animation left, and puts the
// cursor on its line without a slide.
void EndOpening(ListWindow* w) {
  SetCorners(w, w->halfWidth, w->halfHeight);
  Hide(w->cursorSprite, false);
  w->animPhase = 0;
  w->step = 2;
  w->cursorY = CursorTarget(w);
}

// A sprite kept while the window lives; null when the pool is full (the
// window then works without showing that part).
GameObject* SpawnSprite(const ListWindow* w, int spriteId, s16 palette, bool hidden) {
  GameObject* o = KeptObject(SpawnObject());
  if (!o) return nullptr;
  o->kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(o);
  d->spriteId = static_cast<s16>(spriteId);
  d->palette = palette;
  d->blend = w->blendMode;
  d->depthBias = static_cast<s16>(w->depthBias ? w->depthBias : 3);
  d->hidden = hidden ? 1 : 0;
  return o;
}

void FirstFrame(ListWindow* w) {
  // Presets and the globals give the top-left; adding the half sizes turns x and y into the centre
  // the corners are measured from.
  w->x = static_cast<s16>(w->x + w->halfWidth);
  if (w->windowId == 28) {
    // Shown at half its rectangle's width with the same left edge.
    w->halfWidth = static_cast<s16>(w->halfWidth >> 1);
    w->x = static_cast<s16>(w->x - w->halfWidth);
  }
  // Only ids with a text list compose (a kind-4 id past the lists has none).
  if (w->kind == KIND_LIST_WINDOW && w->windowId >= 0 && w->windowId < WINDOW_TEXT_COUNT)
    ComposeWindowText(gWindowTexts[w->windowId], WINDOW_SPRITE_BASE + w->windowId);
  w->y = static_cast<s16>(w->y + w->halfHeight);
  // The flip styles scale their cosine by this, up to one and a half times the half height.
  w->flipRadius = static_cast<s16>(w->halfHeight + (w->halfHeight >> 1));
  // The palette that OpenWindow parked in animCounter is read here, before the opening reuses
  // animCounter as its frame counter.
  w->frameSprite = SpawnSprite(w, WINDOW_SPRITE_BASE + w->windowId, static_cast<s16>(w->animCounter), false);
  w->cursorSprite = SpawnSprite(w, WINDOW_SPRITE_BASE, 0, true);
  // An unset (zero) target becomes the current centre, so Draw's glide does not pull the window
  // toward the screen corner.
  if (w->targetX == 0) w->targetX = w->x;
  if (w->targetY == 0) w->targetY = w->y;
  w->step = 1;
}

// The diagonal unfold: 15 steps of an eighth of the half sizes, the
// corners moving out (opening, dir 1) or in (closing, dir -1).
void StartUnfold(ListWindow* w) {
  w->animPhase = 1;
  w->animCounter = 15;
  w->stepX = static_cast<s16>(w->halfWidth >> 3);
  w->stepY = static_cast<s16>(w->halfHeight >> 3);
}

void StepUnfold(ListWindow* w, int dir) {
  auto* c = w->corners;
  const int sx = dir * w->stepX, sy = dir * w->stepY;
  c[kTopLeft][0] = static_cast<s16>(c[kTopLeft][0] - sx);
  c[kTopLeft][1] = static_cast<s16>(c[kTopLeft][1] - sy);
  c[kTopRight][1] = static_cast<s16>(c[kTopRight][1] - sy);
  c[kBottomLeft][1] = static_cast<s16>(c[kBottomLeft][1] + sy);
  c[kBottomRight][0] = static_cast<s16>(c[kBottomRight][0] + sx);
  c[kBottomRight][1] = static_cast<s16>(c[kBottomRight][1] + sy);
}

void Opening(ListWindow* w) {
  const int hw = w->halfWidth, hh = w->halfHeight;
  switch (w->openStyle) {
    case 1:
    case 2: {
      // Starts flat at twice the width and halves the gap to the real size each frame: half sizes
      // 40 and 20 give (80, 0), (60, 10), (50, 15), (45, 17), and after the seventh step the exact
      // size is set.
      if (w->animPhase == 0) {
        w->animPhase = 1;
        w->animCounter = 7;
        SetCorners(w, 2 * hw, 0);
      } else if (--w->animCounter == 0) {
        return EndOpening(w);
      }
      const int W = w->corners[kTopRight][0], H = w->corners[kBottomRight][1];
      SetCorners(w, W + ((hw - W) >> 1), H + ((hh - H) >> 1));
      return;
    }
    case 3:
    case 4:
    case 5: {
      // Starts from mirrored corners (top-left at (hw, hh), bottom-right at (-hw, -hh)) whose
      // moving coordinates cross the centre: half sizes 40 and 16 step by 5 and 2, and top-left
      // reaches (-35, -14) after 15 steps before EndOpening sets the exact size.
      auto* c = w->corners;
      if (w->animPhase == 0) {
        StartUnfold(w);
        c[kTopRight][0] = static_cast<s16>(hw);
        c[kBottomLeft][0] = static_cast<s16>(-hw);
        c[kTopLeft][0] = static_cast<s16>(hw), c[kTopLeft][1] = static_cast<s16>(hh);
        c[kTopRight][1] = static_cast<s16>(hh);
        c[kBottomLeft][1] = static_cast<s16>(-hh);
        c[kBottomRight][0] = static_cast<s16>(-hw), c[kBottomRight][1] = static_cast<s16>(-hh);
      } else if (--w->animCounter == 0) {
        return EndOpening(w);
      }
      StepUnfold(w, 1);
      return;
    }
    case 6:
    case 7: {
      // rcos takes 4096 as a full turn and returns 4096 for 1.0. The angle advances 192 a frame,
      // and the opening ends once it has passed 1024 with Y below the half height.
      const int c = rcos((w->flipAngle - 832) & 4095);
      w->flipAngle += 192;
      const int Y = w->flipRadius * c >> 12;
      SetCorners(w, hw, Y);
      if (w->flipAngle > 1024 && Y < hh) EndOpening(w);
      return;
    }
    default:  // style 0, and styles without an animation
      return EndOpening(w);
  }
}

// One frame of the closing animation; false when the window is gone.
bool Closing(ListWindow* w) {
  const int hw = w->halfWidth, hh = w->halfHeight;
  auto finish = [w] {
    Hide(w->cursorSprite, true);
    w->step = 100;
  };
  switch (w->openStyle) {
    case 1:
    case 2: {
      if (w->animPhase == 0) {
        w->animPhase = 1;
        w->animCounter = 7;
        SetCorners(w, hw, hh);
      } else if (--w->animCounter == 0) {
        finish();
        return true;
      }
      const int W = w->corners[kTopRight][0], H = w->corners[kBottomRight][1];
      // Halves the height each frame while the width grows by the new height: half sizes 40 and 20
      // give (50, 10), (55, 5), (57, 2).
      const int H2 = H + ((-H) >> 1);
      SetCorners(w, W + H2, H2);
      return true;
    }
    case 3:
    case 4:
    case 5: {
      if (w->animPhase == 0) {
        StartUnfold(w);
        SetCorners(w, hw, hh);
      } else if (--w->animCounter == 0) {
        finish();
        return true;
      }
      StepUnfold(w, -1);
      return true;
    }
    case 7: {
      if (w->animPhase == 0) {
        w->animPhase = 1;
        SetCorners(w, hw, hh);
      }
      // Runs the flip backwards, 192 a frame down to 0, with the cursor strip hidden from the
      // first frame.
      const int c = rcos((w->flipAngle - 1216) & 4095);
      w->flipAngle -= 192;
      SetCorners(w, hw, w->flipRadius * c >> 12);
      Hide(w->cursorSprite, true);
      if (w->flipAngle <= 0) {
        w->step = 100;
        w->animCounter = 0;
        w->animPhase = 0;
      }
      return true;
    }
    default:  // style 0; styles 6 and above 7 have no closing animation
      Hide(w->cursorSprite, true);
      FreeSprites(w);
      w->kind = 0;
      return false;
  }
}

void Steer(ListWindow* w) {
  if (w->windowId == focusWindow) {
    const u32 pressed = gPadPressed;
    // A negative position wraps to a large unsigned value and counts as off screen, which silences
    // the cursor sound.
    const bool onScreen = static_cast<u16>(w->x) <= 320 && static_cast<u16>(w->y) <= 240;
    auto cursorSound = [&] {
      if (w->lineCount > 1 && onScreen) IssueSoundCommand(kCursorSound);
    };
    if (pressed & kPadDown) {
      cursorSound();
      // Without noWrap the last line wraps to the first; with it the step goes past the end and
      // the clamp below pulls it back, so the cursor stays put.
      if (!w->noWrap && w->line + 1 == w->lineCount) w->line = 0;
      else ++w->line;
    }
    if (pressed & kPadUp) {
      cursorSound();
      if (!w->noWrap && w->line == 0) w->line = static_cast<s16>(w->lineCount - 1);
      else --w->line;
    }
    if (w->line < 0) w->line = 0;
    else if (w->line >= w->lineCount) w->line = static_cast<s16>(w->lineCount - 1);
  }
  // Windows without focus still keep their cursor on their line.
  w->cursorTargetY = CursorTarget(w);
  // A nonzero frameRateMode snaps the cursor into place; otherwise the cursor halves the remaining
  // distance each frame.
  if (gState.frameRateMode) w->cursorY = w->cursorTargetY;
  else w->cursorY += (w->cursorTargetY - w->cursorY) >> 1;
}

void Draw(ListWindow* w) {
  w->x = GlideStep(w->x, w->targetX);
  w->y = GlideStep(w->y, w->targetY);
  if (!gPrimBuffer || !w->frameSprite) return;
  OtToken* ot = gPrimBuffer->ot;
  const auto& c = w->corners;
  const int body = WINDOW_SPRITE_BASE + w->windowId;
  if (w->cursorSprite && w->lineCount != 0 && w->step == 2) {
    // The strip shows the highlighted line of the window's own texture.
    SpriteDrawFields* s = Drawn(w->cursorSprite);
    const int offset = w->cursorY >> 16;
    s->x = static_cast<s16>(w->x + c[kTopLeft][0]);
    s->y = static_cast<s16>(w->y + c[kTopRight][1] + offset);
    s->right = static_cast<s16>(w->x + c[kTopRight][0]);
    s->bottom = static_cast<s16>(s->y + w->lineHeight);
    // Sprite WINDOW_SPRITE_BASE is shared by every window's strip. Its rect and page are rewritten
    // from this window's texture just before drawing, taking lineHeight rows from offset rows
    // down, so the strip shows the highlighted line's own text.
    SpriteRect[WINDOW_SPRITE_BASE] = {SpriteRect[body].u, static_cast<u8>(SpriteRect[body].v + offset),
                                      SpriteRect[body].w, static_cast<u8>(w->lineHeight)};
    gSpriteTpageIndex[WINDOW_SPRITE_BASE] = gSpriteTpageIndex[body];
    gSpriteTpages[WINDOW_SPRITE_BASE] = gSpriteTpages[body];
    s->palette = w->windowId == focusWindow ? 0 : kUnfocusedStripPalette;
    DrawFlatSprite(ot, w->cursorSprite);
  }
  SpriteDrawFields* f = Drawn(w->frameSprite);
  for (int k = 0; k < 4; ++k) {
    f->corners[2 * k] = static_cast<s16>(w->x + c[k][0]);
    f->corners[2 * k + 1] = static_cast<s16>(w->y + c[k][1]);
  }
  DrawFlatQuad(ot, w->frameSprite);
}

void Answer(ListWindow* w) {
  if (w->windowId != focusWindow) return;
  const int line = (w->line + 1) & 0xFF;
  focusWindowLine = static_cast<u8>(line);
  const u16 id = static_cast<u16>((w->windowId & 0xFF) << 8);
  if (gPadPressed & kPadConfirm) pendingWindowAnswer = static_cast<u16>(id | line);
  // Checked after confirm, so a cancel pressed in the same frame wins.
  if (gPadPressed & kPadCancel) pendingWindowAnswer = static_cast<u16>(id | 0xFF);
}

}  // namespace

// Answers the first match in pool order; a closing window has another kind and is never found.
ListWindow* FindListWindow(int windowId) {
  for (GameObject& o : ObjectPool) {
    if (o.kind != KIND_LIST_WINDOW && o.kind != KIND_OWNED_WINDOW) continue;
    ListWindow* w = View(&o);
    if (w->windowId == windowId) return w;
  }
  return nullptr;
}

void OpenWindow(int windowId, int openStyle, int blendMode, int depthBias, int noWrap, int palette, int line) {
  TraceService("OpenWindow", {windowId, openStyle, blendMode, depthBias, noWrap, palette, line});
  WindowAnswer = 0;
  const s8 id = static_cast<s8>(windowId);
  // An open window with the same id starts closing and gives up its id, so the new window is the
  // only one found under it.
  StartClosing(id);
  GameObject* o = SpawnObjectBelow(FIRST_SPAWN_SLOT);
  if (IsDummyObject(o)) return;
  ListWindow* w = View(o);
  o->kind = KIND_LIST_WINDOW;
  w->windowId = id;
  w->openStyle = static_cast<s8>(openStyle);
  w->blendMode = static_cast<u8>(blendMode);
  w->depthBias = static_cast<s8>(depthBias);
  w->noWrap = static_cast<u8>(noWrap);
  w->animCounter = static_cast<u8>(palette);
  w->line = static_cast<u8>(line);
  // Every matching preset is applied in turn, so the last one wins.
  for (const WindowPreset& p : WINDOW_PRESETS)
    if (p.id == id) {
      w->x = p.x, w->y = p.y;
      if (p.owned) o->kind = KIND_OWNED_WINDOW;
    }
  if (id == 27 || id == 28) {
    // Beside the unit of the pop-up that stored its screen position.
    const s16 sx = gStashTwoB[0], sy = gStashTwoB[1];
    w->x = static_cast<s16>(id == 27 ? sx - 64 : sx + 27);
    w->y = static_cast<s16>(id == 27 ? sy - 13 : sy - 4);
  }
  // Writes the value row before the first frame composes it, so window 28 opens showing the value
  // before and the maximum.
  if (id == 28) {
    u8* row = gGlyphRows[GLYPH_ROW_VALUE_ROW];
    NumberToGlyphDigits(gStashThreeB, row + 1);
    NumberToGlyphDigits(gStashThreeA, row + 5);
  }
  // Box windows take their place and line layout from the globals set before the call, and are
  // always owned windows.
  if (id >= FIRST_BOX_WINDOW && id <= LAST_BOX_WINDOW) {
    o->kind = KIND_OWNED_WINDOW;
    w->x = gWindowPosX[id];
    w->y = gWindowPosY[id];
    w->lineCount = static_cast<s8>(gWindowLineCount);
    w->cursorTop = gWindowCursorTop;
    w->lineHeight = w->linePitch = static_cast<s8>(gWindowLinePitch);
  }
  const SpriteRectEntry& r = SpriteRect[WINDOW_SPRITE_BASE + id];
  // The half sizes come from the window's texture rect (a 160 x 48 texture gives 80 and 24);
  // FirstFrame uses them to turn x and y into the centre.
  w->halfWidth = static_cast<s16>(r.w >> 1);
  w->halfHeight = static_cast<s16>(r.h >> 1);
}

void OpenWindowEx(int windowId, int openStyle, int blendMode, int depthBias, int noWrap, int palette) {
  OpenWindow(windowId, openStyle, blendMode, depthBias, noWrap, palette, 0);
}

void OpenWindowAt(int windowId, int line) { OpenWindow(windowId, 0, 1, 0, 0, 0, line); }

void OpenWindowDefault(int windowId) { OpenWindow(windowId, 0, 1, 0, 0, 0, 0); }

void CloseWindow(int windowId) {
  TraceService("CloseWindow", {windowId});
  StartClosing(windowId);
}

void MoveWindow(int windowId, int x, int y) {
  TraceService("MoveWindow", {windowId, x, y});
  if (ListWindow* w = FindListWindow(windowId)) {
    // Callers pass a top-left; the target is kept as a centre, like x and y.
    w->targetX = static_cast<s16>(x + w->halfWidth);
    w->targetY = static_cast<s16>(y + w->halfHeight);
  }
}

int WindowLine(int windowId) {
  const ListWindow* w = FindListWindow(windowId);
  return w ? w->line + 1 : 1;
}

int ActiveWindowLine(int windowId) {
  for (GameObject& o : ObjectPool) {
    if (o.kind != KIND_LIST_WINDOW && o.kind != KIND_OWNED_WINDOW) continue;
    const ListWindow* w = View(&o);
    // Only a window in step 2 counts, so one still opening or closing gives 0.
    if (w->windowId == windowId && w->step == 2) return w->line + 1;
  }
  return 0;
}

void RunWindow(GameObject* o) {
  ListWindow* w = View(o);
  if (!kJapanese)
    PC_UiLog("window", w->step, w->windowId, w->depthBias, w->openStyle, w->halfWidth, w->halfHeight,
             w->frameSprite ? 1 : 0, w->cursorSprite ? 1 : 0);
  if (w->step == 100) {
    FreeSprites(w);
    o->kind = 0;
    return;
  }
  // The steps are chained ifs, so one frame can pass from the first frame through an opening that
  // ends at once into steering: a style-0 window is drawn and takes input on its first frame.
  if (w->step == 0) FirstFrame(w);
  if (w->step == 1) Opening(w);
  if (w->step == 2) Steer(w);
  if (w->step == 99 && !Closing(w)) return;
  if (w->step == 100) return;  // the closing has ended: freed next frame
  Draw(w);
  Answer(w);
}

}  // namespace KS_EDITION_NS
