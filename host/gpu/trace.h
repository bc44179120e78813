// GPU trace recording and replay: the hooks that the graphics interface and
// the walker call, and the replayer.
#pragma once

#include <cstdio>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// Decides once whether to record; called at the start of every LoadImage and DrawOTag.
void PC_GpuTraceArm();
// Appends one record while recording.
void PC_GpuTraceWrite(char op, const void* header, u32 hlen, const void* payload, u32 plen);
// Appends a 'P' record for a primitive of kinds 1-5 while recording.
void PC_GpuTraceWritePrim(u32 kind, const void* primitive);
// Appends the frame mark 'Z' while recording.
void PC_GpuTraceEndFrame();
// VSync reports whether a battle is running.
void PC_GpuTraceSetBattle(int flag);
// 1 while a trace is being replayed.
int PC_GpuTraceReplaying();
// A replay begins: nothing is recorded from now on, and the flag stays set.
void PC_GpuTraceBeginReplay();

// Replays the trace at `path`: 0 when at least one frame was drawn, else 2.
// Prints the "REPLAY frames=... combined=..." line on standard output unless
// the trace could not be read at all or was corrupt beyond its frames.
int PC_GpuTraceReplay(const char* path);
// The same for a stream that is already open (it is closed); `path` names it in messages.
int PC_GpuTraceReplayFile(FILE* file, const char* path);

// The replayer's working storage; all zero before the first frame.
struct GpuReplayReader {
  FILE* file;
  u8 header[64];
  u8* payload;
  u64 payloadCapacity;
  // The current frame's 'P' payloads, each starting at a multiple of 8 bytes.
  u8* primBytes;
  u64 primUsed, primCapacity;
  u64* primOffsets;
  u32* primLengths;
  u64 primCount, primSlots;
  u32 frames;  // frames drawn so far
  // Whether a record since the last PC_GpuReplayHashFrame reached video
  // memory, and that call's hashes, which a frame that changed nothing
  // keeps.
  bool changed;
  bool hashed;
  u64 vramHash;
  u64 hiresHash;  // 0 without high-resolution memory
  const u16* hiresAt;
  size_t hiresSize;
  u32 vramHashes;  // hashes of the whole video memory made (the replay's costly part)
};

enum class GpuReplayStep {
  kFrame,   // a 'Z' record: the frame was drawn
  kEnd,     // end of the file, a short read or a corrupt size: the replay is complete
  kFailed,  // unknown operation or out of memory: the replay failed (already reported)
};

// Reads and applies records up to and including the next frame mark, which
// draws the frame. The primitive list then still holds the frame's primitives.
GpuReplayStep PC_GpuReplayNextFrame(GpuReplayReader* reader);
// The hashes of the frame just drawn into reader->vramHash and, with
// `hires`, reader->hiresHash: hashed again only when a record since the
// last call reached video memory, so an end-of-frame record alone costs
// nothing more than its reading.
void PC_GpuReplayHashFrame(GpuReplayReader* reader, bool hires);
// Releases the buffers (the stream stays open).
void PC_GpuReplayRelease(GpuReplayReader* reader);

}  // namespace KS_EDITION_NS
