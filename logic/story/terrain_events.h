// What the terrain-reshaping map events share: the frame's ordering table,
// the camera matrix rebuilt with a sideways offset, the event camera's
// short shakes, dust puffs and a hidden object drawn as a moved copy.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/gpu/gpu_types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

// The ordering table of the buffer being filled (null before the display
// is set up: the drawers then draw nothing).
OtToken* EventOt();

// Loads the camera matrix from camRot and camZoom with the look-at term
// camPos moved by `offsetX` along x, as the frame's own set-up builds it.
void LoadCameraMatrix(int offsetX);

// The events' shake: the countdown falls by one a frame; at 0 or below
// camPosY drops by `amount` and the countdown restarts at ConsoleRand() % 8.
void ShakeCameraY(s16* countdown, int amount);

// A dust puff (kind 295) at a point, moving by the velocity.
GameObject* SpawnDustPuff(int x, int y, int z, int vx, int vy, int vz);
// Two puffs at x0 and x1 drifting apart: velocity x -(ConsoleRand() % 64)
// and +(ConsoleRand() % 64), z ConsoleRand() % 64 - 32, y ConsoleRand() % 64.
void SpawnDustPair(int x0, int x1, int y, int z, int blend = 0);

// Hides `source` and draws a shown copy of it moved by dx, dy, dz (world
// units) with DrawBillboard in `heightMode`; the copy is a scratch slot,
// free again on return. A null source draws nothing.
void DrawMovedCopy(GameObject* source, int dx, int dy, int dz, int heightMode);

// A camera focus (kind 26) on `target` (null: the focus's default), with a
// quadrant mode and a distance.
GameObject* SpawnCameraFocus(GameObject* target, int quadrantMode, int distance);

// One more frame counted toward `frames`: true (and the counter back at 0)
// on the frame that reaches it.
bool CountFrames(s16* counter, int frames);

}  // namespace KS_EDITION_NS
