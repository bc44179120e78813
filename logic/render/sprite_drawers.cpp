#include "logic/render/sprite_drawers.h"

namespace KS_EDITION_NS {

void DrawSpriteIfShown(OtToken*, GameObject*, int) {}
void DrawBillboard(OtToken*, GameObject*, int) {}
void DrawCornerQuadIfShown(OtToken*, GameObject*) {}
void DrawCornerQuadAveraged(OtToken*, GameObject*) {}
void DrawCornerQuadBiasedIfShown(OtToken*, GameObject*) {}
void DrawFlatQuad(OtToken*, GameObject*) {}

}  // namespace KS_EDITION_NS
