// One spoken line of a battle (kind 586, RunUnitTalk): the camera turns to
// the speaker, the speaker's portrait box and a text window with one line of
// the stage's message file appear, and when the player has closed the
// window the talk sets mapEventBytes[24], which its commander waits for.
//
// ShowUnitTalk(characterId, portrait, line) clears mapEventBytes[24] and
// starts a talk in the top box (panel flag 0: with its tail to the
// speaker). A stage event that wants the box without a tail spawns kind 586
// itself with panelFlag 1. A speaker who is not on the map gets no camera
// move and a box without a tail; the line is shown all the same. With the
// pool full no talk starts and mapEventBytes[24] is set at once.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_UNIT_TALK = 586;
inline constexpr int TALK_DONE_BYTE = 24;  // mapEventBytes entry: the talk has finished
// The text window rate of every line a unit speaks on the map.
inline constexpr int UNIT_TALK_RATE = 0x100;

struct UnitTalk {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;  // 0 camera, 1 wait, 2 until the window has closed
  u16 step2;
  u16 param;
  s16 x, y, z;
  u8 characterId;  // the speaker, found with FindSpriteObjectById
  u8 timer;
  s16 portrait;    // picture id for SpawnPortrait
  s16 line;        // line of the current message file
  s16 panelFlag;   // OpenPortraitPanel's third argument: 1 no tail
  GameObject* speaker;
};
static_assert(IsObjectView<UnitTalk>());

GameObject* ShowUnitTalk(int characterId, int portrait, int line);
void RunUnitTalk(GameObject* o);

}  // namespace KS_EDITION_NS
