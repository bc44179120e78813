// FrameEnd, in the order the game's frame is built: sound and pad first, the
// camera, the buffer switch, the terrain and the objects into the ordering
// table, then the wait for the field and the draw.
#include "logic/flow/frame_driver.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "host/start/pad.h"
#include "host/start/vsync.h"
#include "logic/core/display_buffers.h"
#include "logic/core/frame_trace.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/effects/effect_trigger.h"
#include "logic/render/map_camera.h"
#include "logic/sound/sound_driver.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kAmbientShade = 56;

}  // namespace

void BeginFrame() {
  TraceFrameStep("SoundTick");
  SoundTick();
  TraceFrameStep("ConsoleRand");
  ConsoleRand();  // the random sequence advances once a frame
  gState.frameCounter += gState.frameRateMode == 2 ? 2 : 1;
  gState.markerAngle = static_cast<u16>(gState.markerAngle + 32);
  gHighlightPhase = (gHighlightPhase + 256) & 0xfff;
  gHighlightPulse = static_cast<s8>(((rcos(gHighlightPhase) * 100) >> 12) - 101);
  gPrimCount = 0;
  gPrimQuadsRefused = 0;
  TraceFrameStep("ReadPadRepeat");
  ReadPadRepeat();
}

void PrepareMapFrame() {
  TraceFrameStep("UpdateMapCamera");
  UpdateMapCamera();
  ComputeDirectionShades(kAmbientShade);

  SwitchDisplayBuffer();

  TraceFrameStep("KeepCursorInView");
  KeepCursorInView(0);

  TraceFrameStep("CameraTranslation");
  TranslateMapCamera();

  if (!gState.fieldDis) {
    TraceFrameStep("DrawTerrain");
    DrawTerrain();
  }
}

void FrameEnd() {
  BeginFrame();
  PrepareMapFrame();
  RunEffectTrigger();
  TraceFrameStep("RunObjects");
  RunObjects();
  WatchEffectTrigger();
  TraceFrameStep("RunDecoderObject");
  RunDecoderObject();

  TraceFrameStep("VSync");
  VSync(gState.frameRateMode);
  TraceFrameStep("ResetRCnt");
  ResetRCnt(1);  // root counter 1 measures from the end of the frame

  ShowDisplayBuffer();
}

}  // namespace KS_EDITION_NS
