// The options lists: "Text Speed", "Sound", "Camera", and a list of values
// for each, one after the other in window 52. Their owner (the camp menu,
// kind 598, and the battle system menu, kind 425) calls one of the four
// functions every frame while its own step is 7, 8, 9 or 10, after setting
// the list-window defaults (line pitch 17, cursor top 10) for its own list;
// the functions move the owner between those steps and back to its main
// list (step 1). They use only the owner's step and sub-step (0 open the
// list, 1 wait for an answer). The values take effect at once.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int OPTIONS_WINDOW = 52;
inline constexpr u16 OWNER_MAIN_LIST_STEP = 1;
inline constexpr u16 OPTIONS_LIST_STEP = 7;
inline constexpr u16 TEXT_SPEED_LIST_STEP = 8;
inline constexpr u16 SOUND_LIST_STEP = 9;
inline constexpr u16 CAMERA_LIST_STEP = 10;

// The options list's remembered 0-based line, shared by both owners and
// never reset.
extern u8 optionsLine;

// Options list: cancel remembers the line and goes back to step 1; a line
// opens its value list.
void OptionsMenu(GameObject* owner);
// Value lists: a chosen line sets the value ("Stereo" and "Mono" also issue
// sound commands 2 and 1); any answer, cancel included, reopens the options
// list. Each opens on the line of the current value; a saved value outside
// the list opens on the line that acts like it.
void TextSpeedMenu(GameObject* owner);
void SoundModeMenu(GameObject* owner);
void CameraModeMenu(GameObject* owner);

// The one of the four that the owner's step (7..10) names; false, doing
// nothing, for any other step.
bool RunOptionLists(GameObject* owner);

}  // namespace KS_EDITION_NS
