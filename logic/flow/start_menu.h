// The start menu (kind 582), the loading-indicator sprites (kinds 583 and
// 6) and the debug scene select (kind 584), with the scene select's page
// texts.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_START_MENU = 582;
inline constexpr u16 KIND_LOADING_SPRITES = 583;
inline constexpr u16 KIND_SCENE_SELECT = 584;

inline constexpr int SCENE_TITLE_BYTES = 32;
inline constexpr int SCENE_SELECT_TOWNS = 33;

// Initial data: the short title of each story step on the event pages and
// the line of each town visit on the town pages (Shift-JIS, zero-padded).
extern char gSceneSelectTitles[95][SCENE_TITLE_BYTES];
extern char gSceneSelectTowns[SCENE_SELECT_TOWNS][SCENE_TITLE_BYTES];

void RunStartMenu(GameObject* o);
void RunLoadingSprites(GameObject* o);
void RunLoadingSpriteFaded(GameObject* o);
void RunSceneSelectMenu(GameObject* o);

}  // namespace KS_EDITION_NS
