#include "logic/text/portraits.h"

#include <cstdint>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/core/service_trace.h"
#include "logic/render/unit_sprites.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/sprites.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kFaceSprite[2] = {17, 21};  // top, bottom; the overlays follow: mouth 1, mouth 2, eyes
constexpr int kMouth = 1, kMouthOpen = 2, kEyes = 3;
constexpr s16 kBoxPalette = 25;
constexpr int kCell = 48;
constexpr int kOverlayStep = 16;

bool PortraitsAtThirtyFps() { return gState.frameRateMode == 2; }

// The 48 x 48 face cell of a slot: slots 0..24, 25..49 and 50..60 lie in
// 5 x 5 grids on pages 10, 7 and 5.
struct FaceCell {
  int u, v, page;
};
FaceCell SlotFace(int slot) {
  constexpr int kPages[] = {10, 7, 5};
  const int grid = slot / 25, i = slot % 25;
  return {i % 5 * kCell, i / 5 * kCell, kPages[grid]};
}

// The overlays of grid row r lie at the top of page r (rows 0..4) or 16 + r - 5.
int OverlayPage(int slot) {
  const int row = slot / 5;
  return row < 5 ? row : 16 + row - 5;
}

// The slot whose wanted picture is `pictureId`, among the first `count`; -1 when none.
int FindSlot(int pictureId, int count) {
  for (int i = 0; i < count; ++i)
    if (gState.spriteSlots[i] == static_cast<u16>(pictureId)) return i;
  return -1;
}

void PointFace(int spriteId, int slot) {
  const FaceCell c = SlotFace(slot < 0 ? 0 : slot);
  PointSpriteAt(spriteId, c.u, c.v, c.page);
}

u8 SlotPalette(int slot) { return gSlotPalettes[slot < 0 ? 0 : slot]; }

GameObject* SpawnSprite(int spriteId, s16 depthBias, s16 palette) {
  GameObject* s = SpawnObject();
  if (IsDummyObject(s)) return nullptr;
  s->kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(s);
  d->spriteId = static_cast<s16>(spriteId);
  d->depthBias = depthBias;
  d->palette = palette;
  return s;
}

// A face's sprite link still names a sprite of the pool. A scene whose
// actor kept writing through a link to a freed slot can leave anything in
// a face's fields once the slot holds the face; such a link is dropped, as
// a missing sprite is.
bool LiveSprite(const GameObject* o) {
  if (!o) return false;
  const auto at = reinterpret_cast<std::uintptr_t>(o), first = reinterpret_cast<std::uintptr_t>(&ObjectPool[0]);
  if (at < first || at >= first + sizeof ObjectPool || (at - first) % sizeof(GameObject) != 0) return false;
  return o->kind == KIND_SPRITE_OBJECT;
}

void FreeSprite(GameObject*& o) {
  if (LiveSprite(o)) o->kind = 0;
  o = nullptr;
}

void Draw(GameObject* o) {
  if (o && gPrimBuffer) DrawFlatSprite(gPrimBuffer->ot, o);
}

void SetRect(GameObject* o, int x0, int y0, int x1, int y1) {
  if (!o) return;
  SpriteDrawFields* d = Drawn(o);
  d->x = static_cast<s16>(x0);
  d->y = static_cast<s16>(y0);
  d->right = static_cast<s16>(x1);
  d->bottom = static_cast<s16>(y1);
}

void HideSprite(GameObject* o, bool hidden) {
  if (LiveSprite(o)) Drawn(o)->hidden = hidden ? 1 : 0;
}

// The face and overlay sprites of a box point at the slot's pictures. They
// are pointed again before every draw: other faces share sprite 21.
void PointBoxSprites(int box, int slot) {
  const int face = kFaceSprite[box];
  PointFace(face, slot);
  const int page = OverlayPage(slot);
  for (int k = 0; k < 3; ++k) PointSpriteAt(face + 1 + k, slot % 5 * kCell + kOverlayStep * k, 0, page);
}

void PlaceBoxFace(Portrait* p) {
  const PortraitOffset& off = SlotSpriteRects[p->portraitId];
  const int x = p->x, y = p->y;
  if (p->box == 0) {
    SetRect(p->face, x, y, x + 47, y + 47);
    SetRect(p->mouth, x + off.mouthX, y + off.mouthY, x + off.mouthX + 15, y + off.mouthY + 16);
    SetRect(p->eyes, x + off.eyesX, y + off.eyesY, x + off.eyesX + 15, y + off.eyesY + 16);
  } else {  // mirrored: left past right
    SetRect(p->face, x + 47, y, x, y + 47);
    SetRect(p->mouth, x - off.mouthX + 47, y + off.mouthY, x - off.mouthX + 32, y + off.mouthY + 16);
    SetRect(p->eyes, x - off.eyesX + 47, y + off.eyesY, x - off.eyesX + 32, y + off.eyesY + 16);
  }
}

// Hidden, mouth 1, mouth 2, mouth 1, hidden ... while the box's text window
// keeps portraitFlag up; at once hidden when it runs out.
void StepMouth(Portrait* p) {
  u8& talk = gState.portraitFlag[p->box];
  if (talk == 0) {
    HideSprite(p->mouth, true);
    return;
  }
  --talk;
  const bool slow = PortraitsAtThirtyFps();
  SpriteDrawFields* m = LiveSprite(p->mouth) ? Drawn(p->mouth) : nullptr;
  auto shown = [&](bool on) { HideSprite(p->mouth, !on); };
  auto expired = [&] { return --p->mouthTimer == 0; };
  switch (p->step2) {
    case 0:
      shown(false);
      p->step2 = slow ? 2 : 1;
      p->mouthTimer = slow ? 3 : 1;
      break;
    case 1:
      shown(false);
      if (expired()) p->step2 = 2, p->mouthTimer = slow ? 3 : 6;
      break;
    case 2:
      shown(true);
      if (expired()) {
        if (m) m->spriteId = static_cast<s16>(kFaceSprite[p->box] + kMouthOpen);
        p->step2 = 3, p->mouthTimer = slow ? 2 : 4;
      }
      break;
    case 3:
      shown(true);
      if (expired()) {
        if (m) m->spriteId = static_cast<s16>(kFaceSprite[p->box] + kMouth);
        p->step2 = 4, p->mouthTimer = slow ? 2 : 4;
      }
      break;
    case 4:
      shown(true);
      if (expired()) {
        shown(false);
        p->step2 = 1, p->mouthTimer = slow ? 1 : 2;
      }
      break;
    default:
      break;
  }
}

// The eyes close for 10 frames (5 at 30 fps) every 40..139 (20..69).
void StepBlink(Portrait* p) {
  const bool slow = PortraitsAtThirtyFps();
  switch (p->blinkState) {
    case 0:
      HideSprite(p->eyes, true);
      p->blinkTimer = static_cast<u8>(slow ? 20 + ConsoleRand() % 50 : 40 + ConsoleRand() % 100);
      if (ConsoleRand() == 0) p->blinkTimer = slow ? 2 : 4;
      p->blinkState = 1;
      break;
    case 1:
      if (--p->blinkTimer == 0) {
        HideSprite(p->eyes, false);
        p->blinkTimer = slow ? 5 : 10;
        if (ConsoleRand() == 0) p->blinkTimer = slow ? 20 : 40;
        p->blinkState = 2;
      }
      break;
    case 2:
      if (--p->blinkTimer == 0) p->blinkState = 0;
      break;
    default:
      break;
  }
}

void FreeBoxFace(Portrait* p) {
  FreeSprite(p->face);
  FreeSprite(p->mouth);
  FreeSprite(p->eyes);
}

Portrait* FirstBoxFace(int box) {
  for (GameObject& o : ObjectPool) {
    if (o.kind != KIND_PORTRAIT) continue;
    Portrait* p = ObjectView<Portrait>(&o);
    if (p->box == box) return p;
  }
  return nullptr;
}

// The window a face beside a window follows, looked up again when the linked
// record is no longer that window (it closed and its slot was reused).
ListWindow* LinkedWindow(ListWindow** link, int windowId) {
  const ListWindow* w = *link;
  const bool live = w && (w->kind == KIND_LIST_WINDOW || w->kind == KIND_OWNED_WINDOW) && w->windowId == windowId;
  if (!live) *link = FindListWindow(windowId);
  return *link;
}

// A 48 x 48 face around the window's centre, mirrored or not, of the
// picture found among the first 61 slots (not found: slot 0's palette,
// page 10, u = v = 0).
void PlaceWindowFace(const ListWindow* w, GameObject* sprite, int pictureId, bool mirrored) {
  if (mirrored) SetRect(sprite, w->x + 24, w->y - 23, w->x - 23, w->y + 24);
  else SetRect(sprite, w->x - 23, w->y - 23, w->x + 24, w->y + 24);
  const int slot = FindSlot(pictureId, WINDOW_PORTRAIT_SLOTS);
  Drawn(sprite)->palette = SlotPalette(slot);
  PointFace(Drawn(sprite)->spriteId, slot);
}

}  // namespace

GameObject* OpenPortraitPanel(GameObject* followed, int bottom, int noTail) {
  TraceService("OpenPortraitPanel", {bottom, noTail});
  const int id = bottom ? PORTRAIT_BOX_BOTTOM_WINDOW : PORTRAIT_BOX_TOP_WINDOW;
  if (bottom) OpenTextBox(id, 0, 100, 296, 64, 12, 161, 2, 0);
  else OpenTextBox(id, 0, 0, 296, 64, 12, 16, 2, 0);
  OpenWindowEx(id, 0, 1, 3, 0, kBoxPalette);
  OpenWindowEx(id + 1, 0, 1, 3, 0, kBoxPalette);
  if (noTail) return nullptr;
  GameObject* o = SpawnObject();
  if (IsDummyObject(o)) return nullptr;
  o->kind = bottom ? KIND_PANEL_TAIL_BOTTOM : KIND_PANEL_TAIL_TOP;
  ObjectView<PanelTail>(o)->followed = followed;
  return o;
}

Portrait* TakeBoxFace(int box) {
  Portrait* p = FirstBoxFace(box);
  if (p) FreeBoxFace(p);
  return p;
}

Portrait* SpawnPortrait(int portraitId, int bottom) {
  TraceService("SpawnPortrait", {portraitId, bottom});
  const u8 box = bottom ? 1 : 0;
  Portrait* p = TakeBoxFace(box);
  if (!p) {
    GameObject* o = SpawnObject();
    p = ObjectView<Portrait>(o);
    if (IsDummyObject(o)) return p;  // the caller's writes go nowhere
  }
  p->step = 0;
  p->step2 = p->blinkState = 0;
  p->kind = KIND_PORTRAIT;
  p->box = box;
  p->portraitId = static_cast<s16>(portraitId);
  p->x = static_cast<s16>(bottom ? 246 : 26);
  p->y = static_cast<s16>(bottom ? 170 : 25);
  return p;
}

void ClosePortraitPanel(int bottom) {
  TraceService("ClosePortraitPanel", {bottom});
  const int id = bottom ? PORTRAIT_BOX_BOTTOM_WINDOW : PORTRAIT_BOX_TOP_WINDOW;
  CloseWindow(id);
  CloseWindow(id + 1);
  KillKind(bottom ? KIND_PANEL_TAIL_BOTTOM : KIND_PANEL_TAIL_TOP);
  if (Portrait* p = FirstBoxFace(bottom ? 1 : 0)) p->step = 99;
}

void FreePortraitObject(GameObject* o) {
  if (!o || IsDummyObject(o)) return;
  if (o->kind == KIND_WINDOW_FACE) FreeSprite(ObjectView<WindowFace>(o)->sprite);
  if (o->kind == KIND_FIXED_PORTRAIT) FreeSprite(ObjectView<FixedPortrait>(o)->sprite);
  o->kind = 0;
}

void RunPortrait(GameObject* o) {
  Portrait* p = ObjectView<Portrait>(o);
  if (p->step == 99) {
    FreeBoxFace(p);
    o->kind = 0;
    return;
  }
  const int box = p->box ? 1 : 0;
  for (GameObject** link : {&p->face, &p->mouth, &p->eyes})
    if (!LiveSprite(*link)) *link = nullptr;
  if (p->step == 0) {
    // Only the 50 loaded slots hold pictures; an id found nowhere shows slot 0.
    int slot = FindSlot(p->portraitId, LOADED_SLOT_COUNT);
    if (slot < 0) slot = 0;
    p->portraitId = static_cast<s16>(slot);
    const s16 palette = SlotPalette(slot);
    p->face = SpawnSprite(kFaceSprite[box], 3, palette);
    p->mouth = SpawnSprite(kFaceSprite[box] + kMouth, 2, palette);
    p->eyes = SpawnSprite(kFaceSprite[box] + kEyes, 2, palette);
    HideSprite(p->mouth, true);
    HideSprite(p->eyes, true);
    p->step2 = p->blinkState = 0;
    p->step = 1;
  }
  if (p->follow) {
    p->x = static_cast<s16>(p->follow->x + p->followOffset[0]);
    p->y = static_cast<s16>(p->follow->y + p->followOffset[1]);
  }
  const int slot = static_cast<u8>(p->portraitId) < LOADED_SLOT_COUNT ? static_cast<u8>(p->portraitId) : 0;
  p->portraitId = static_cast<s16>(slot);
  PlaceBoxFace(p);
  StepMouth(p);
  StepBlink(p);
  PointBoxSprites(box, slot);
  Draw(p->face);
  Draw(p->mouth);
  Draw(p->eyes);
}

void RunPanelTail(GameObject* o) {
  PanelTail* t = ObjectView<PanelTail>(o);
  if (!t->followed) return;
  long sxy = 0, depth = 0, flag = 0;
  RotTransPers(&t->followed->gtePos, &sxy, &depth, &flag);
  const int sx = static_cast<s16>(sxy & 0xFFFF), sy = static_cast<s16>(sxy >> 16);
  int sprite = 313, x0, y0, x1, y1;
  if (o->kind == KIND_PANEL_TAIL_TOP) {
    const int end = sy - 45;
    if (end >= 86) {
      x0 = sx - 4, y0 = 78, x1 = sx + 6, y1 = end;  // down from the box towards the unit
    } else {
      // The unit stands close under the box: a sideways tail.
      const bool left = sx - 4 < 160;
      sprite = left ? 315 : 314;
      const int tx = left ? sx + 14 : sx - 22;
      x0 = tx - 2, y0 = 78, x1 = tx + 14, y1 = 99;
    }
  } else {
    const int end = sy - 10 < 150 ? sy - 10 : 150;
    x0 = sx - 4, y0 = 162, x1 = sx + 6, y1 = end;  // up from the box towards the unit
  }
  t->tailX = static_cast<s16>(x0);
  t->tailY = static_cast<s16>(y0);
  t->endY = static_cast<s16>(y1);
  GameObject* r = BorrowScratchRecord();
  SpriteDrawFields* d = Drawn(r);
  d->spriteId = static_cast<s16>(sprite);
  d->palette = kBoxPalette;
  d->depthBias = 2;
  SetRect(r, x0, y0, x1, y1);
  Draw(r);
}

void RunWindowFace(GameObject* o) {
  WindowFace* f = ObjectView<WindowFace>(o);
  ListWindow* w = LinkedWindow(&f->window, f->windowId);
  if (f->step == 0) {
    if (!w) return;  // its window has not opened yet
    f->sprite = SpawnSprite(kFaceSprite[f->side ? 1 : 0], 2, 0);
    if (!f->sprite) return;  // the pool is full: try again next frame
    f->step = 1;
  }
  if (!f->sprite) return;
  if (w) PlaceWindowFace(w, f->sprite, f->portraitId, f->side != 0);
  Draw(f->sprite);
}

void UpdateWindowPortrait(GameObject* o) {
  WindowPortrait* p = ObjectView<WindowPortrait>(o);
  if (p->step == 99) {
    FreeSprite(p->sprite);
    o->kind = 0;
    return;
  }
  if (p->step == 0) {
    p->window = nullptr;
    if (!LinkedWindow(&p->window, p->windowId)) return;
    p->sprite = SpawnSprite(WINDOW_PORTRAIT_SPRITE, 10, 0);
    if (!p->sprite) return;  // the pool is full: try again next frame
    p->step = 1;
  }
  const ListWindow* w = LinkedWindow(&p->window, p->windowId);
  if (!w || !p->sprite) return;
  if (p->step == 1) PlaceWindowFace(w, p->sprite, gState.selectedMember, true);
  Draw(p->sprite);
}

void RunWindowPortrait(GameObject* o) {
  // Step 99 frees the object also while no portrait is chosen.
  if (gState.selectedMember != 0 || o->step == 99) UpdateWindowPortrait(o);
}

void RunFixedPortrait(GameObject* o) {
  FixedPortrait* f = ObjectView<FixedPortrait>(o);
  if (f->step == 0) {
    f->sprite = SpawnSprite(WINDOW_PORTRAIT_SPRITE, 2, 0);
    if (!f->sprite) return;
    f->step = 1;
  }
  // Only the 50 loaded slots hold pictures; an id found nowhere shows slot 0.
  const int slot = FindSlot(f->portraitId, LOADED_SLOT_COUNT);
  if (f->step == 1) {
    SetRect(f->sprite, 29, 65, 76, 112);
    Drawn(f->sprite)->palette = SlotPalette(slot);
    f->step = 2;
  }
  PointFace(WINDOW_PORTRAIT_SPRITE, slot);
  Draw(f->sprite);
}

}  // namespace KS_EDITION_NS
