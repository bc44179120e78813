// The loading animation. Only the three sprites and the black tile are drawn;
// the game's objects do not run, but sound, pads and VSync's services go on.
#include "logic/flow/loading_screen.h"

#include "host/gpu/libgpu.h"
#include "host/start/vsync.h"
#include "logic/core/disc_loader.h"
#include "logic/core/display_buffers.h"
#include "logic/flow/frame_driver.h"
#include "logic/core/frame_trace.h"
#include "logic/core/game_object.h"
#include "logic/render/sprites.h"

namespace KS_EDITION_NS {

namespace {

struct LoadingSprite {
  s16 spriteId;
  s16 left, top, right, bottom;
};

constexpr LoadingSprite kSprites[3] = {
    {336, 120, 95, 200, 145},
    {337, 156, 184, 284, 216},
    {305, 24, 192, 48, 216},
};
constexpr s16 kBlinkFrame = 305;  // the third sprite alternates 305 and 306
constexpr int kBlinkPeriod = 5;

TILE gLoadingTile;

}  // namespace

void RunLoadingScreen() {
  SetTile(&gLoadingTile);
  gLoadingTile.r0 = gLoadingTile.g0 = gLoadingTile.b0 = 0;
  gLoadingTile.x0 = 0;
  gLoadingTile.y0 = 0;
  gLoadingTile.w = 320;
  gLoadingTile.h = 240;

  GameObject* sprites[3];
  for (int i = 0; i < 3; ++i) {
    GameObject* o = SpawnObject();
    o->kind = KIND_SPRITE_OBJECT;
    SpriteDrawFields* d = Drawn(o);
    d->spriteId = kSprites[i].spriteId;
    d->x = kSprites[i].left;
    d->y = kSprites[i].top;
    d->right = kSprites[i].right;
    d->bottom = kSprites[i].bottom;
    sprites[i] = o;
  }

  int frames = 0, toggle = 0;
  do {
    BeginFrame();
    SwitchDisplayBuffer();
    if (++frames % kBlinkPeriod == 0) {
      toggle ^= 1;
      Drawn(sprites[2])->spriteId = static_cast<s16>(kBlinkFrame + toggle);
    }
    for (GameObject* o : sprites) DrawFlatSprite(gPrimBuffer->ot, o);
    // At the head of entry 1023, so it is drawn under the sprites.
    AddPrim(&gPrimBuffer->ot[FRAME_OT_SIZE - 1], &gLoadingTile);
    DrawSync(0);
    TraceFrameStep("VSync");
    VSync(0);
    ShowDisplayBuffer();
    TraceFrameStep("CdReadStep");
    CdReadStep();
  } while (gReadJob.state != READ_IDLE);

  for (GameObject* o : sprites) o->kind = 0;
}

void (*gRunLoadingScreen)() = RunLoadingScreen;

}  // namespace KS_EDITION_NS
