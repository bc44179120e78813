// One-call objects that scene scripts and effects start by kind number to do
// one thing: end the effect handshake (726), start the cast glow on a linked
// unit (727), raise three tile faces of one map (682).
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_DONE_SIGNAL = 726;
inline constexpr u16 KIND_GLOW_RELAY = 727;
inline constexpr u16 KIND_RAISE_THREE_FACES = 682;
inline constexpr u16 KIND_CAST_SPARKLE_GLOW = 197;  // spawned by the relay

// Kind 726: effectDone 1, then frees itself.
void RunDoneSignal(GameObject* o);
// Kind 727: spawns kind 197 at the relay with its tick word 1 and the
// relay's linked object as its own (LinkedEffect), then frees itself. The
// glow carries the handshake: when it cannot run (a full pool) effectDone
// takes 1 at once.
void RunSpawnRelay197(GameObject* o);
// Kind 682: face 1 of the tiles of rows 5, 6 and 7 in column 20 raised by
// 64 (AddFaceHeight), then frees itself.
void RunRaiseThreeFaces(GameObject* o);

}  // namespace KS_EDITION_NS
