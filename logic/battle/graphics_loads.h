// The battle subsystem's graphics loads that the boot and the game reset
// call, and the unit sprite slots.
#pragma once

#include "editions/edition.h"

namespace KS_EDITION_NS {

inline constexpr int FONT_AREA_FILE = 275;
inline constexpr int UI_TEXTURES_FILE = 201;
inline constexpr int COLOUR_TABLES_FILE = 646;

// Each loads its disc file into its video-memory area and returns when done.
void LoadFontArea();
void LoadUiTextures();
void LoadColourTables();
// Chooses the sprite ids of the unit sprite slots and loads their banks.
void LoadUnitSprites();
// Zeroes the sprite slots of gState.
void ClearUnitSpriteSlots();

}  // namespace KS_EDITION_NS
