#include "logic/text/window_portrait.h"

#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/sprites.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

// The face cell of slot i: slots 0..24, 25..49 and 50..60 lie in 5 x 5
// grids of 48 x 48 cells on pages 10, 7 and 5.
struct FaceCell {
  u8 u, v;
  int page;
};
FaceCell SlotFace(int i) {
  const int grid = i / 25;
  const int j = i - 25 * grid;
  constexpr int kPages[] = {10, 7, 5};
  return {static_cast<u8>(j % 5 * 48), static_cast<u8>(j / 5 * 48), kPages[grid]};
}

// The portrait's window, looked up again when the linked record is no
// longer that window (it closed and its slot was reused).
ListWindow* PortraitWindow(WindowPortrait* p) {
  const ListWindow* w = p->window;
  const bool live = w && (w->kind == KIND_LIST_WINDOW || w->kind == KIND_OWNED_WINDOW) && w->windowId == p->windowId;
  if (!live) p->window = FindListWindow(p->windowId);
  return p->window;
}

void PlacePortrait(const ListWindow* w, GameObject* sprite) {
  SpriteDrawFields* d = Drawn(sprite);
  d->x = static_cast<s16>(w->x + 24);  // mirrored: left past right
  d->y = static_cast<s16>(w->y - 23);
  d->right = static_cast<s16>(w->x - 23);
  d->bottom = static_cast<s16>(w->y + 24);
  int slot = -1;
  for (int i = 0; i < WINDOW_PORTRAIT_SLOTS && slot < 0; ++i)
    if (gState.spriteSlots[i] == gState.selectedMember) slot = i;
  const FaceCell cell = slot < 0 ? FaceCell{0, 0, 10} : SlotFace(slot);
  d->palette = gSlotPalettes[slot < 0 ? 0 : slot];
  SpriteRect[WINDOW_PORTRAIT_SPRITE].u = cell.u;
  SpriteRect[WINDOW_PORTRAIT_SPRITE].v = cell.v;
  gSpriteTpages[WINDOW_PORTRAIT_SPRITE] = static_cast<s16>(gTexturePages[cell.page]);
}

}  // namespace

void UpdateWindowPortrait(GameObject* o) {
  WindowPortrait* p = ObjectView<WindowPortrait>(o);
  if (p->step == 99) {
    if (p->sprite) p->sprite->kind = 0;
    p->sprite = nullptr;
    o->kind = 0;
    return;
  }
  if (p->step == 0) {
    p->window = nullptr;
    if (!PortraitWindow(p)) return;
    GameObject* s = SpawnObject();
    if (IsDummyObject(s)) return;  // the pool is full: try again next frame
    s->kind = KIND_SPRITE_OBJECT;
    Drawn(s)->spriteId = WINDOW_PORTRAIT_SPRITE;
    Drawn(s)->depthBias = 10;
    p->sprite = s;
    p->step = 1;
  }
  const ListWindow* w = PortraitWindow(p);
  if (!w || !p->sprite) return;
  if (p->step == 1) PlacePortrait(w, p->sprite);
  if (gPrimBuffer) DrawFlatSprite(gPrimBuffer->ot, p->sprite);
}

}  // namespace KS_EDITION_NS
