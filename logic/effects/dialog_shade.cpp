/*
 * Both calls look up the screen-fade object through gState, report themselves to the service
 * trace, and then only overwrite its step, colour and depth (the end call also sets its rate).
 * Later frames carry the fade out.
 */
#include "logic/effects/dialog_shade.h"

#include "logic/core/game_state.h"
#include "logic/core/service_trace.h"
#include "logic/render/screen_fade.h"

namespace KS_EDITION_NS {

namespace {

ScreenFade* Fade() { return gState.fadeObject ? ObjectView<ScreenFade>(gState.fadeObject) : nullptr; }

// The same level goes into every fadeColour entry, so the shade is always a grey.
void SetColour(ScreenFade* f, int level) {
  for (u8& c : f->fadeColour) c = static_cast<u8>(level);
}

}  // namespace

void StartDialogShade() {
  TraceService("StartDialogShade", {});
  ScreenFade* f = Fade();
  if (!f) return;
  f->step = FADE_OUT;
  SetColour(f, DIALOG_SHADE_LEVEL);
  f->fadeDepth = DIALOG_SHADE_DEPTH;
}

void EndDialogShade() {
  TraceService("EndDialogShade", {});
  ScreenFade* f = Fade();
  if (!f) return;
  f->step = FADE_IN;
  SetColour(f, 0);
  f->fadeRate = 2;
  f->fadeDepth = 0;
}

}  // namespace KS_EDITION_NS
