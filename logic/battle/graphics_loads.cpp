// Defaults until the battle graphics are built: the files are read from the
// disc, as the game reads them, but not uploaded; no unit sprites are chosen.
#include "logic/battle/graphics_loads.h"

#include <cstring>

#include "logic/core/disc_loader.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

void LoadFontArea() { LoadDiscFile(FONT_AREA_FILE, 1); }
void LoadUiTextures() { LoadDiscFile(UI_TEXTURES_FILE, 1); }
void LoadColourTables() { LoadDiscFile(COLOUR_TABLES_FILE, 1); }
void LoadUnitSprites() {}
void ClearUnitSpriteSlots() { std::memset(gState.spriteSlots, 0, sizeof gState.spriteSlots); }

}  // namespace KS_EDITION_NS
