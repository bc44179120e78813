// Sprite animation: the three steppers that object handlers call once a
// frame before drawing. Each advances the object through a sequence of
// {frame, duration} entries and writes the frame to draw into `spriteId`.
//
// Stepper state lives in the drawing fields: `animState` 1 restarts on the
// next call, 2 runs, 3 has finished (the last frame is held); any other value
// holds the current frame. `animDone` counts finished runs of a stopping
// sequence. A null `animData` reads as a sequence of zeros: sprite 0 for 256
// calls, then finished.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

// s16 words: header shape, then {sprite, duration} pairs, ended by sprite 0
// and a loop word (non-zero: start again at the first pair; 0: stop). Only
// the low 8 bits of a duration count; 0 lasts 256 calls.
void StepAnimation(GameObject* o);
// s16 triples {sprite, duration, shape} with no header, ended as above; every
// new triple also sets `shape`.
void StepTripleAnimation(GameObject* o);
// Bytes: {frame (signed), duration} pairs; a byte above 58 where a frame is
// expected opens {code, side offset, height offset} (code 60 sets
// `alongFacing`). Ends with {0, loop byte}; a stopping sequence finishes on
// the last call of its last frame.
void StepActorAnimation(GameObject* o);

inline constexpr int ACTOR_CONTROL_ABOVE = 58;
inline constexpr int ACTOR_CONTROL_ALONG = 60;  // '<': the side offset follows the facing

}  // namespace KS_EDITION_NS
