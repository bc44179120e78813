// Scene files and actor scripts. A scene file, loaded into gSceneBuffer, is
// a signed 16-bit actor count followed by the actors' scripts back to back,
// each a run of 4-byte records {u16 opcode, s16 argument} ended by an
// opcode-99 record. Script positions are addresses inside gSceneBuffer.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int MAX_SCENE_ACTORS = 100;
inline constexpr int ACTOR_RECORD_SIZE = 4;
inline constexpr u16 ACTOR_SCRIPT_END = 99;

// First record of each actor's script, rewritten by every split.
extern const u8* gActorScripts[MAX_SCENE_ACTORS];

// Reads the actor count N at the start of gSceneBuffer and stores where
// each script begins. The scan never passes the end of the buffer and
// never stores more than MAX_SCENE_ACTORS starts: when fewer than N starts
// are found it says so in one line and returns the number found. A count
// of 0 or less is returned as it is (gActorScripts[0] is still set).
int SplitActorScripts();

// True when the whole record at `record` lies inside gSceneBuffer.
bool RecordInSceneBuffer(const u8* record);
// The record's opcode and argument (0 for a record outside the buffer).
u16 RecordOpcode(const u8* record);
s16 RecordArg(const u8* record);
// The position `records` records away. Computed on the address value, so a
// position that leaves the buffer stays a plain value that the fetch
// refuses rather than an out-of-range pointer computation.
const u8* OffsetRecords(const u8* record, int records);

}  // namespace KS_EDITION_NS
