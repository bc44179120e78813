#include "logic/render/sprite_drawers.h"

namespace KS_EDITION_NS {

void DrawBillboard(OtToken*, GameObject*, int) {}

}  // namespace KS_EDITION_NS
