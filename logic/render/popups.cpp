/*
 * Runs the number and word pop-ups and the display-area tool, each called once a frame with its
 * object. On step 0 a pop-up finds the unit on its tile and takes a kept drawing record. On later
 * frames it scales by PopupScale of its grow angle and draws upright quads over the unit that face
 * the camera. Once the angle reaches 1536 it counts hold frames, then frees itself and the record.
 * The tool edits the current display buffer's display rectangle from pad bits and copies it to the
 * other buffer.
 */
#include "logic/render/popups.h"

#include <algorithm>

#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"
#include "host/start/pad.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/render/sprites.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kDefaultColour = 3;
constexpr int kDepthBias = 32;
constexpr int kRise = 224;
// Growth stops on the first frame the angle reaches this. The number pop-up adds 186 a frame and
// the word pop-up 184, so both stop after the ninth step, at 1674 and 1656.
constexpr int kGrowUntil = 1536;

struct Diagonal {
  int ex, ez;
};

// The diagonal of the camera's quadrant: an upright quad along it faces the
// camera.
Diagonal CameraDiagonal() {
  // Unit steps along x and z; DrawUpright multiplies them by the half-width.
  static constexpr Diagonal kDiagonals[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  return kDiagonals[CameraQuadrant(MapCamera.camRot.vy)];
}

// One upright quad of half-width w and half-height t centred at (x, y, z).
void DrawUpright(GameObject* record, int spriteId, int x, int y, int z, int w, int t, Diagonal d) {
  SpriteDrawFields* r = Drawn(record);
  r->spriteId = static_cast<s16>(spriteId);
  r->depthBias = kDepthBias;
  r->x = static_cast<s16>(x);
  r->y = static_cast<s16>(y);
  r->z = static_cast<s16>(z);
  // Each corner is stored as x, z, then height. The first pair is at y + t and the second at y −
  // t, and each pair runs from −w to +w along the diagonal.
  const s16 corners[12] = {
      static_cast<s16>(x - w * d.ex), static_cast<s16>(z - w * d.ez), static_cast<s16>(y + t),
      static_cast<s16>(x + w * d.ex), static_cast<s16>(z + w * d.ez), static_cast<s16>(y + t),
      static_cast<s16>(x - w * d.ex), static_cast<s16>(z - w * d.ez), static_cast<s16>(y - t),
      static_cast<s16>(x + w * d.ex), static_cast<s16>(z + w * d.ez), static_cast<s16>(y - t)};
  std::copy(std::begin(corners), std::end(corners), r->corners);
  // With no primitive buffer the fields are still filled but nothing is queued.
  if (gPrimBuffer) DrawCornerQuadAveraged(gPrimBuffer->ot, record);
}

// The drawing record, kept across frames: taken on the first frame, and
// again on a later one when a full pool had none to give (nothing is drawn
// meanwhile). Null while there is none.
GameObject* PopupRecord(Popup* p) {
  // A null from KeptObject leaves p->record null, so the next call tries again.
  if (!p->record) {
    p->record = KeptObject(SpawnObject());
    if (!p->record) return nullptr;
    p->record->kind = KIND_SPRITE_OBJECT;
    // The palette is set once, when the record is taken.
    Drawn(p->record)->palette = static_cast<s16>(p->colour != 0 ? p->colour : kDefaultColour);
  }
  return p->record;
}

// First frame of both pop-ups: the unit on the tile and a drawing record;
// false (the pop-up freed) when no unit stands there.
bool StartPopup(Popup* p) {
  // The row comes from z and the column from x, each through TileOf.
  p->unitSprite = UnitAtTile(static_cast<u8>(TileOf(p->z)), static_cast<u8>(TileOf(p->x)));
  if (!p->unitSprite) {
    p->kind = 0;
    return false;
  }
  // A null record here only means nothing is drawn until a later frame gets one.
  PopupRecord(p);
  p->step = 1;
  return true;
}

void EndPopup(Popup* p) {
  if (p->record) p->record->kind = 0;
  p->kind = 0;
}

}  // namespace

// Angle 0 gives 2048, half of the full size 4096; with rsin's 4096 per turn, angle 1024 gives the
// peak, 6144.
int PopupScale(int growAngle) { return rsin(growAngle) + 2048; }

void RunNumberPopup(GameObject* o) {
  Popup* p = ObjectView<Popup>(o);
  if (p->step == 0) {
    if (!StartPopup(p)) return;
    // Only three digits have pictures.
    const int value = std::clamp<int>(p->value, 0, POPUP_MAX_VALUE);
    p->hundreds = static_cast<s16>(value / 100);
    p->tens = static_cast<s16>(value / 10 % 10);
    p->ones = static_cast<s16>(value % 10);
    // For example, 7 gives 1 digit, 45 gives 2 and 105 gives 3, because a zero tens digit still
    // counts under a non-zero hundreds.
    p->digits = static_cast<s16>(p->hundreds != 0 ? 3 : p->tens != 0 ? 2 : 1);
    return;
  }
  const int s = PopupScale(p->growAngle);
  const GameObject* unit = p->unitSprite;
  // At half size (2048) the centre is 224 above the unit; at full size (4096) it is 352 above.
  const int y = unit->y + kRise + (s - 2048) / 16;
  // At full size the half-width is 40 and the half-height 48; at half size they are 20 and 24.
  const int w = (40 * s) >> 12;
  const int t = (48 * s) >> 12;
  const Diagonal d = CameraDiagonal();
  const s16 digit[3] = {p->ones, p->tens, p->hundreds};
  // PopupRecord in the condition retries for a record each frame. A single record is reused for
  // every digit.
  for (int k = 0; PopupRecord(p) && k < p->digits; ++k) {
    // Digits are 2w wide and spaced 2w apart. With 3 digits, the ones go at +2w, the tens at 0 and
    // the hundreds at −2w along the diagonal.
    const int offset = (p->digits - 1 - 2 * k) * w;
    DrawUpright(p->record, 30 + digit[k], unit->x + offset * d.ex, y, unit->z + offset * d.ez, w, t, d);
  }
  if (p->phase == 0) {
    p->growAngle = static_cast<s16>(p->growAngle + 186);
    if (p->growAngle >= kGrowUntil) p->phase = 1;
  } else if (p->hold++ == 30) {
    EndPopup(p);
  }
}

void RunWordPopup(GameObject* o) {
  static constexpr s16 kPictures[4] = {41, 40, 269, 340};
  Popup* p = ObjectView<Popup>(o);
  if (p->step == 0) {
    if (p->value < 0 || p->value > 3) {  // no such picture
      o->kind = 0;
      return;
    }
    // If the tile has no unit, StartPopup has already set kind to 0, so the result needs no check.
    StartPopup(p);
    return;
  }
  // Picture index 2 (sprite 269) is drawn smaller and held 20 frames instead of 30.
  const bool small = p->value == 2;
  const int s = PopupScale(p->growAngle);
  const GameObject* unit = p->unitSprite;
  const int y = unit->y + kRise + (s - 2048) / 16;
  // At full size (4096) a large picture is 128 by 64 and the small one 64 by 42.
  const int w = ((small ? 48 : 96) * s) / 3072;
  const int t = ((small ? 32 : 48) * s) / 3072;
  if (PopupRecord(p)) DrawUpright(p->record, kPictures[p->value], unit->x, y, unit->z, w, t, CameraDiagonal());
  if (p->phase == 0) {
    p->growAngle = static_cast<s16>(p->growAngle + 184);
    if (p->growAngle >= kGrowUntil) {
      p->phase = 1;
      p->hold = small ? 20 : 30;
    }
  } else if (--p->hold == 0) {
    EndPopup(p);
  }
}

void RunDisplayAreaTool(GameObject* o) {
  static constexpr s16 kWidths[5] = {256, 320, 384, 512, 640};
  static constexpr s16 kHeights[2] = {240, 480};
  DisplayAreaTool* t = ObjectView<DisplayAreaTool>(o);
  if (t->step == 0) {
    // Index 1 and index 0 start the tool at 320 by 240.
    t->widthIndex = 1;
    t->heightIndex = 0;
    t->step = 1;
  }
  const u32 pressed = gGatedPadExtPressed;
  const u32 held = gGatedPadExtHeld;
  // This puts both buffers back to 320 by 240, buffer 0 at y 272 and buffer 1 at y 16, then frees
  // the tool.
  if (pressed & 0x100) {
    SetDefDispEnv(&PrimBuffer[0].disp, 0, 272, 320, 240);
    SetDefDispEnv(&PrimBuffer[1].disp, 0, 16, 320, 240);
    o->kind = 0;
    return;
  }
  // With no current buffer, the tool edits buffer 0.
  DisplayBuffer* current = gPrimBuffer ? gPrimBuffer : &PrimBuffer[0];
  DisplayBuffer* other = current == &PrimBuffer[0] ? &PrimBuffer[1] : &PrimBuffer[0];
  RECT& area = current->disp.disp;
  // Each held direction moves the area 8 every frame.
  if (held & 0x1000) area.y = static_cast<s16>(area.y - 8);
  if (held & 0x4000) area.y = static_cast<s16>(area.y + 8);
  if (held & 0x8000) area.x = static_cast<s16>(area.x - 8);
  if (held & 0x2000) area.x = static_cast<s16>(area.x + 8);
  // Each press steps to the next width, wrapping: 256, 320, 384, 512, 640, then 256 again.
  if (pressed & 4) t->widthIndex = static_cast<s16>((t->widthIndex + 1) % 5);
  if (pressed & 1) t->heightIndex = static_cast<s16>((t->heightIndex + 1) % 2);
  t->width = kWidths[t->widthIndex];
  t->height = kHeights[t->heightIndex];
  area.w = t->width;
  area.h = t->height;
  // Both buffers get the same area, so alternate frames show the same region.
  other->disp.disp = area;
}

}  // namespace KS_EDITION_NS
