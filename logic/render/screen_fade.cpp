// Default until the fades are built: no overlay is drawn.
#include "logic/render/screen_fade.h"

namespace KS_EDITION_NS {

void FadeScreenOut(int, int) {}
void FadeScreenIn(int, int) {}
void RunScreenFade(GameObject*) {}

}  // namespace KS_EDITION_NS
