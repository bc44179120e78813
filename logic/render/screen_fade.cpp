// Default until the fades are built: no overlay is drawn.
#include "logic/render/screen_fade.h"

#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

GameObject* gScreenTint;

void FadeScreenOut(int blend, int step) { TraceService("FadeScreenOut", {blend, step}); }
void FadeScreenIn(int blend, int step) { TraceService("FadeScreenIn", {blend, step}); }
void RunScreenFade(GameObject*) {}

}  // namespace KS_EDITION_NS
