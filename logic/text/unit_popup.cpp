/*
 * Runs the unit pop-up. On its first frame it reads the stashed values, projects the unit onto the
 * screen, stores that position for windows 27 and 28, spawns the damage number, opens both windows
 * and spawns the bar and frame sprites. Each later frame eases the counter and the bar a quarter
 * of the remaining way, rewrites the value row and recomposes window 28. When the countdown runs
 * out, it closes both windows and frees its sprites and itself.
 */
#include "logic/text/unit_popup.h"

#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/stash_values.h"
#include "logic/render/popups.h"
#include "logic/render/sprites.h"
#include "logic/text/text_boxes.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kBodyWindow = 27, kNumberWindow = 28;
constexpr s16 kBarSprite = 78, kBarPalette = 3, kFrameSprite = 74, kDepthBias = 3;
constexpr s16 kPopupEnemyPalette = 23, kDamagePalette = 4;
constexpr int kBarLength = 80;
constexpr int kFinalFrom = 30;  // the counter shows the final value from here down
constexpr int kLowestY = 192;

GameObject* SpawnBar(int spriteId, s16 palette) {
  GameObject* s = SpawnObject();
  if (IsDummyObject(s)) return nullptr;
  s->kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(s);
  d->spriteId = static_cast<s16>(spriteId);
  d->palette = palette;
  d->depthBias = kDepthBias;
  return s;
}

void Free(GameObject*& o) {
  if (o) o->kind = 0;
  o = nullptr;
}

// Step 0: false when the tile holds no unit to stand over.
bool Start(UnitPopup* p) {
  const int row = static_cast<s16>(p->z) >> 8, column = static_cast<s16>(p->x) >> 8;
  if (row < 0 || row > TILE_MAP_LAST_ROW || column < 0 || column >= TILE_MAP_COLUMNS) return false;
  const u8* cell = gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2;
  const GameObject* unit = UnitAtTile(static_cast<u8>(row), static_cast<u8>(column));
  if (cell[0] < 1 || cell[0] >= BATTLE_UNIT_COUNT || !unit) return false;
  long sxy = 0, depth = 0, flag = 0;
  RotTransPers(&unit->gtePos, &sxy, &depth, &flag);
  s16 sx = static_cast<s16>(sxy & 0xFFFF);
  // The pop-up sits 28 pixels below the unit's projected point, never lower than y 192.
  s16 py = static_cast<s16>(static_cast<s16>(sxy >> 16) + 28);
  if (py > kLowestY) py = kLowestY;
  // Stored before the windows open, because OpenWindow places windows 27 and 28 from these places.
  StashTwoValuesB(&sx, &py, 0);

  if (gStashOne != 0) {
    GameObject* n = SpawnObject();
    if (!IsDummyObject(n)) {
      n->kind = KIND_NUMBER_POPUP;
      n->x = p->x;
      n->z = p->z;
      Popup* number = ObjectView<Popup>(n);
      number->value = gStashOne;
      number->colour = kDamagePalette;
    }
  }
  for (int id : {kBodyWindow, kNumberWindow}) {
    if (cell[1] == 1) OpenWindowDefault(id);
    else OpenWindowEx(id, 0, 1, 0, 0, kPopupEnemyPalette);
  }

  const int before = gStashTwo[0], after = gStashTwo[1];
  // At 100 percent the bar spans 80 pixels from x0 = sx - 56, so a level of 50 ends it at x0 + 40;
  // the frame reaches sx + 23.
  const int x0 = sx - 56;
  p->bar = SpawnBar(kBarSprite, kBarPalette);
  p->gaugeFrame = SpawnBar(kFrameSprite, 0);
  for (GameObject* s : {p->bar, p->gaugeFrame}) {
    if (!s) continue;
    SpriteDrawFields* d = Drawn(s);
    d->x = static_cast<s16>(x0);
    d->y = static_cast<s16>(py - 4);
    d->bottom = static_cast<s16>(py + 4);
  }
  if (p->bar) Drawn(p->bar)->right = static_cast<s16>(x0 + before * kBarLength / 100);
  if (p->gaugeFrame) Drawn(p->gaugeFrame)->right = static_cast<s16>(sx + 23);
  if (before > after) {
    const bool sliver = after <= 2 && (after & 1);  // a last point of health keeps a sliver
    p->barTarget = static_cast<s16>(sliver ? x0 + 2 : x0 + after * kBarLength / 100);
  } else {
    // A rising or unchanged level settles 2 pixels further right than the same level reached by
    // falling.
    p->barTarget = static_cast<s16>(x0 + 2 + after * kBarLength / 100);
  }
  p->maximum = gStashThreeA;
  p->target = gStashThreeC * 65536;
  p->shown = gStashThreeB * 65536;
  // The values are 16.16, and the first eased step is taken now, so 100 falling to 60 already
  // shows 90 on the first frame.
  p->shown += (p->target - p->shown) >> 2;
  p->countdown = UNIT_POPUP_FRAMES;
  p->step = 1;
  return true;
}

void Draw(UnitPopup* p) {
  if (!gPrimBuffer) return;
  // The bar is drawn only while its right end lies right of the frame's left edge, so an emptied
  // bar shows nothing.
  if (p->bar && p->gaugeFrame && Drawn(p->bar)->right > Drawn(p->gaugeFrame)->x)
    DrawFlatSprite(gPrimBuffer->ot, p->bar);
  if (p->gaugeFrame) DrawFlatSprite(gPrimBuffer->ot, p->gaugeFrame);
}

}  // namespace

void RunUnitPopup(GameObject* o) {
  UnitPopup* p = ObjectView<UnitPopup>(o);
  if (p->step == 0) {
    if (!Start(p)) {
      o->kind = 0;
      return;
    }
  } else if (p->step == 1) {
    // The countdown starts at 40 and drops once a frame, so after the first frame the counter
    // eases for nine more frames, jumps to the final value at 30 and holds it until the end.
    if (p->countdown == kFinalFrom) p->shown = p->target;
    else p->shown += (p->target - p->shown) >> 2;
  } else {
    Draw(p);
    return;
  }
  u8* row = gGlyphRows[GLYPH_ROW_VALUE_ROW];
  NumberToGlyphDigits(p->shown >> 16, row + 1);
  NumberToGlyphDigits(p->maximum, row + 5);
  ComposeWindowText(gWindowTexts[kNumberWindow], WINDOW_SPRITE_BASE + kNumberWindow);
  if (p->bar) {
    SpriteDrawFields* d = Drawn(p->bar);
    d->right = static_cast<s16>(d->right + ((p->barTarget - d->right) >> 2));
  }
  // Reaches zero on the fortieth frame, counting the first.
  if (--p->countdown == 0) {
    CloseWindow(kBodyWindow);
    CloseWindow(kNumberWindow);
    Free(p->bar);
    Free(p->gaugeFrame);
    o->kind = 0;
    return;
  }
  Draw(p);
}

}  // namespace KS_EDITION_NS
