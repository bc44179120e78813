// ks-fx, the edition side: a fade object, a stepped object or a billboard on
// a one-tile scene, printed line by line.
#include <cstdio>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/animation.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/render/screen_fade.h"
#include "logic/render/sprite_drawers.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/sprite_tables.h"
#include "tools/fx/fx_tool.h"

namespace KS_EDITION_NS {

namespace {

// The first primitive of `kind` linked in the current frame's table.
const GpuPrimitive* FindLinked(u32 kind) {
  // Slots are scanned from 0 upward and each slot's chain is followed in link order, so the match
  // returned is the first one in that order.
  for (int i = 0; i < FRAME_OT_SIZE; ++i) {
    OtToken t = gPrimBuffer->ot[i];
    // A chain stops at token 0, at a token above the registry count, or at an entry that is not a
    // primitive. The count check runs before kind[t] is read.
    while (t != 0 && t <= gOtTokenRegistry.count && gOtTokenRegistry.kind[t] == kOtPrimitive) {
      const auto* p = static_cast<const GpuPrimitive*>(gOtTokenRegistry.ptr[t]);
      // Codes are compared with the top bit masked off. For kPrimPolyFT4 only, a code of exactly
      // 0x2C or 0x2E also counts as a match.
      if ((p->code & 0x7F) == kind || (kind == kPrimPolyFT4 && (p->code == 0x2C || p->code == 0x2E))) return p;
      t = p->tag;
    }
  }
  // When nothing matches, RunFade prints drawn 0 and RunBillboardTool prints "nothing drawn".
  return nullptr;
}

// It always selects buffer 0 and empties its table and count. FindLinked reads gPrimBuffer, so
// calling this before each step limits a search to that step's primitives.
void NewFrame() {
  gPrimBuffer = &PrimBuffer[0];
  ClearOTag(gPrimBuffer->ot, FRAME_OT_SIZE);
  gPrimCount = 0;
}

int RunFade(const ksfx::Args& a) {
  // Pool slot 4 is cleared and registered as the fade object before the first RunScreenFade call.
  GameObject* o = ClearObject(&ObjectPool[4]);
  o->kind = KIND_SCREEN_FADE;
  gState.fadeObject = o;
  ScreenFade* f = ObjectView<ScreenFade>(o);
  NewFrame();
  RunScreenFade(o);  // idle: the primitives are built
  // All three channels start from `from`, narrowed to u8, so a value of 300 becomes 44.
  f->fadeColour[0] = f->fadeColour[1] = f->fadeColour[2] = static_cast<u8>(a.from);
  if (a.fadeIn)
    FadeScreenIn(a.rate, a.step);
  else
    FadeScreenOut(a.rate, a.step);
  // Frames are numbered from 1, and each is drawn into a freshly cleared table. With frames 0 or
  // less, nothing is printed.
  for (int frame = 1; frame <= a.frames; ++frame) {
    NewFrame();
    RunScreenFade(o);
    std::printf("frame %d state %d colour %d,%d,%d drawn %d\n", frame, f->step, f->fadeColour[0], f->fadeColour[1],
                f->fadeColour[2], FindLinked(kPrimPolyF4) ? 1 : 0);
  }
  return 0;
}

int RunAnim(const ksfx::Args& a) {
  // The same words are kept twice: as s16 for the word and triple steppers, and as u8 for the
  // actor stepper. A word of 300 stays 300 in the s16 copy but becomes 44 in the byte copy.
  std::vector<s16> words(a.words.begin(), a.words.end());
  std::vector<u8> bytes(a.words.begin(), a.words.end());
  // Room past the end for the steppers' look-ahead.
  words.resize(words.size() + 8, 0);
  bytes.resize(bytes.size() + 8, 0);
  // A local, value-initialised object is used here rather than a pool slot.
  GameObject o{};
  o.kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(&o);
  const bool actor = a.stepper == ksfx::Stepper::kActor;
  if (!a.words.empty()) d->animData = actor ? static_cast<const void*>(bytes.data()) : words.data();
  // Calls are numbered from 1, and each printed line shows the state after that call.
  for (int call = 1; call <= a.calls; ++call) {
    switch (a.stepper) {
      case ksfx::Stepper::kWords: StepAnimation(&o); break;
      case ksfx::Stepper::kTriple: StepTripleAnimation(&o); break;
      case ksfx::Stepper::kActor: StepActorAnimation(&o); break;
    }
    std::printf("call %d sprite %d state %d done %d shape %d", call, d->spriteId, d->animState, d->animDone, d->shape);
    if (actor) std::printf(" side %d height %d along %d", d->sideOffset, d->heightOffset, d->alongFacing);
    std::printf("\n");
  }
  return 0;
}

int RunBillboardTool(const ksfx::Args& a) {
  // One tile in view, the camera straight ahead 300 depth units away.
  InitGeom();
  // The screen centre is set to 160,120 and the projection distance to 512. The matrix below has a
  // scale of 4096 on the diagonal, which is one in the GTE's 4.12 fixed point, and a translation
  // of 1200 on z.
  SetGeomOffset(160, 120);
  SetGeomScreen(512);
  MapCamera = MapCameraState{};
  MapCamera.camRot.vx = 128;
  winOriginX = winOriginZ = 0;
  viewColumns = viewRows = 1;
  MATRIX m = {};
  m.m[0][0] = m.m[1][1] = m.m[2][2] = 4096;
  m.t[2] = 1200;
  SetRotMatrix(&m);
  SetTransMatrix(&m);
  // Every page word names its own row and column; the sheet pages are row 0.
  for (int r = 0; r < BLEND_RATES; ++r)
    for (int c = 0; c < TPAGE_COLUMNS; ++c) gBlendTpages[r][c] = static_cast<s16>(r * TPAGE_COLUMNS + c);
  // Each sheet entry takes the row-0 word at column SheetPageIndex[i] masked to 0..31. Because
  // every word equals r * TPAGE_COLUMNS + c, the printed row and column recover r and c, so a
  // sheet page prints row 0.
  for (int i = 0; i < SHEET_PAGE_ENTRIES; ++i) SheetTpages[i] = gBlendTpages[0][SheetPageIndex[i] & 31];

  // Pool slot 30 is cleared and used as the billboard.
  GameObject* o = ClearObject(&ObjectPool[30]);
  o->kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(o);
  d->spriteId = static_cast<s16>(a.frame);
  d->colourSet = static_cast<s16>(a.colourSet);
  d->blend = static_cast<u8>(a.blend);
  NewFrame();
  DrawBillboard(gPrimBuffer->ot, o, 0);
  // The search also accepts the exact 0x2C and 0x2E codes.
  const auto* q = reinterpret_cast<const POLY_FT4*>(FindLinked(kPrimPolyFT4));
  if (!q) {
    std::printf("nothing drawn\n");
    return 1;
  }
  // The rectangle is printed as u0,v0 followed by its width u3 - u0 and height v3 - v0.
  std::printf("row=%d column=%d rect=%d,%d,%d,%d shape=%d code=0x%02X\n", q->tpage / TPAGE_COLUMNS,
              q->tpage % TPAGE_COLUMNS, q->u0, q->v0, q->u3 - q->u0, q->v3 - q->v0, d->shape, q->code);
  return 0;
}

}  // namespace

int RunFxTool(const ksfx::Args& args) {
  switch (args.mode) {
    case ksfx::Mode::kFade: return RunFade(args);
    case ksfx::Mode::kAnim: return RunAnim(args);
    case ksfx::Mode::kBillboard: return RunBillboardTool(args);
    case ksfx::Mode::kEffect: return RunEffectTool(args);
  }
  // A mode value outside the four cases returns 2.
  return 2;
}

}  // namespace KS_EDITION_NS
