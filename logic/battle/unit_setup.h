// What the story scenes ask of the battle entry's unit set-up: the party
// presets of a new chapter, the class-tier sprites, the units' sprite
// pointers, the standard battle objects and the scene sprite rows.
//
// SetUnitSpritePointers is unit_sprites.cpp's; SpawnBattleObjects reports
// itself to the service listener.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int SCENE_SPRITE_ROWS = 103;  // rows 0..94 story steps, 95..102 battle maps
inline constexpr int SCENE_SPRITE_IDS = 26;    // become spriteSlots 24..49
inline constexpr int SCENE_SPRITE_FIRST_SLOT = 24;

// Initial data: the sprite ids of each scene's cast.
extern u16 SceneSpriteRows[SCENE_SPRITE_ROWS][SCENE_SPRITE_IDS];

// Points the units at their sprite data.
void SetUnitSpritePointers();
// Spawns the standard battle objects and the stage's map objects.
void SpawnBattleObjects();

}  // namespace KS_EDITION_NS
