// Block mixer: the sound library's output. One OpenAL source with a queue of
// 12 buffers, kept full of 512-frame blocks of 16-bit stereo at 44,100 Hz.
// Before every block the sequencer advances by 512 frames, so music time
// follows rendered audio; then all active voices are mixed, the reverb return
// added, the master gains applied and the result clamped. Main thread only,
// inside VSync through AudioUpdate; rendering never allocates.
#pragma once

#include <cstdio>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int SPU_MIX_BUFFERS = 12;
inline constexpr int SPU_BLOCK_FRAMES = 512;
inline constexpr int SPU_MIX_RATE = 44100;

struct SpuMixer {
  u32 source;
  u32 buffers[SPU_MIX_BUFFERS];  // stack of free buffer names
  s32 freeCount;
  u32 created;
  s16 block[SPU_BLOCK_FRAMES * 2];  // interleaved left, right
  float masterL = 1.0f;
  float masterR = 1.0f;
  s32 revOn;
  float revDepth;
  s32 traceState = -1;  // -1 not yet decided (no block rendered yet), 0 off, 1 on
  FILE* traceVoices;
  FILE* traceGlobals;
  s32 traceBlock;
  // Tone stage settings, read on the first block. The stage itself is not
  // offered: it stays off, so the output carries no tone shaping.
  float toneBass;
  float toneTreble;
  float toneBassCorner;
  float toneTrebleCorner;
  float toneBassCoef;
  float toneTrebleCoef;
  s32 toneOn;
};

extern SpuMixer gSpuMixer;

void PC_SpuMix();
void PC_SpuSetMasterVolume(s32 left, s32 right);
void PC_SpuSetReverb(s32 on, float depth);

// Renders one block of every active voice into gSpuMixer.block with the
// current reverb switch and master gains (step 4 of a mixer block).
void PC_SpuRenderBlock();

// The trace of the voice mixer (KS_SPU_TRACE): decided on the first block,
// then one set of rows per block.
void PC_SpuTraceDecide();
void PC_SpuTraceBlock();

}  // namespace KS_EDITION_NS
