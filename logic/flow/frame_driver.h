// The frame driver: what ends every pass of the main loop.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// Sound tick, pad, camera, buffer switch, terrain, objects, VSync, draw.
void FrameEnd();

// The steps every frame starts with, shared by the frame driver and the disc
// loader's frame loop: sound tick, one random draw, frame counter, marker
// angle, highlight pulse, an empty quad pool, the pad.
void BeginFrame();
// The map part of the frame: camera, shades, buffer switch, window, camera
// translation and the terrain (unless fieldDis).
void PrepareMapFrame();

}  // namespace KS_EDITION_NS
