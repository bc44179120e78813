// The battle's end (kind 424, RunBattleEnd): one per battle, spawned by the
// battle entry. It waits until the stage conditions set gState.outcome,
// plays the jingle, shows the victory or defeat banner (kinds 420 and 423,
// RunOutcomeBanner, four flying pieces of kind 446 on each of four rest
// places), hands over to the battle results (victory) or the load screen
// (defeat) and finally moves the game to the state that follows the battle
// on its map (BattleNextState). With debugMode set, START ends a battle at
// once as a victory without banner or results.
//
// outcome is read only while the object waits: a later change has no
// effect. The banner's answer is actionDone: the results set 1 when they
// close; the defeat banner sets 1 itself.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

// The battle end's own fields (kind 424).
struct BattleEnd {
  KS_OBJECT_HEAD;
  u8 countdown;
};
static_assert(IsObjectView<BattleEnd>());

inline constexpr u16 KIND_VICTORY_BANNER = 420;
inline constexpr u16 KIND_DEFEAT_BANNER = 423;
inline constexpr u16 KIND_BANNER_PIECE = 446;
inline constexpr int BANNER_FRAMES = 100;  // from the last pieces to the banner's answer
inline constexpr int BANNER_PIECE_FRAMES = 50;

// What follows a won battle on each map 0..43.
enum NextStateForm : u8 {
  NEXT_SAME,         // primary unchanged: the battle starts again
  NEXT_SCENE,        // scene, then primary
  NEXT_HEADQUARTERS, // SaveUiTextures, primary 29
  NEXT_DESTINATION,  // destination, SaveUiTextures, primary 6, destinationScene
};
struct NextState {
  NextStateForm form;
  u8 scene;  // the story step, or the destination
  u8 primary;
  u8 destinationScene;
};
extern const NextState BattleNextState[44];
// secondary, state3 and state4 become 0, then the next state of `map`; a map
// above 43 leaves primary unchanged.
void EnterNextState(int map);

// The banner piece (kind 446): the piece's own fields beside the drawing
// fields of SpriteDrawFields (in its handler area).
struct BannerPiece {
  s16 restX, restY;  // where the piece comes to rest (its centre)
  u16 delay;         // frames before it starts
  s16 frames;        // frames left of the flight
  s16 angle[2];
  s16 rate[2];
  s16 distance[2];
  s16 decrement[2];
  s16 shade;         // 55 - frames left
};
BannerPiece* PieceOf(GameObject* o);
// Spawns a piece resting at (x, y) with the sprite and start delay.
GameObject* SpawnBannerPiece(int x, int y, int spriteId, int delay);

void RunBattleEnd(GameObject* o);
void RunOutcomeBanner(GameObject* o);
void RunBannerPiece(GameObject* o);

}  // namespace KS_EDITION_NS
