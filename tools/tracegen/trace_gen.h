// Deterministic synthetic GPU traces: the same bytes on every run and every
// machine (integer arithmetic only).
#pragma once

#include <string>

namespace kstrace {

// A few frames that touch every record type, every primitive kind, the three
// colour modes, blending modes, texture windows, dithering and clipping:
// small enough for tests and golden values; `frames` frames, the four frames'
// scene over again after the fourth.
std::string MakeSmallTrace(int frames = 4);

// A battle-like scene for benchmarks: a full-screen background upload, a few
// hundred textured terrain quads under a camera that moves every frame,
// about a thousand sprites (units, icons, text), semi-transparent effects,
// panels and fills, double-buffered drawing areas; `frames` frames.
std::string MakeBattleTrace(int frames = 120);

}  // namespace kstrace
