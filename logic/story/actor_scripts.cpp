/*
 * Splits the scene file in gSceneBuffer into per-actor script starts, and reads a record only when
 * all four of its bytes lie inside the buffer. A script position that moves past either end
 * therefore reads as opcode 0 with argument 0, never as stray memory.
 */
#include "logic/story/actor_scripts.h"

#include <cstdint>
#include <cstdio>

#include "logic/core/disc_loader.h"

namespace KS_EDITION_NS {

const u8* gActorScripts[MAX_SCENE_ACTORS];

namespace {

u16 ReadU16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }

}  // namespace

bool RecordInSceneBuffer(const u8* record) {
  const auto at = reinterpret_cast<std::uintptr_t>(record);
  const auto base = reinterpret_cast<std::uintptr_t>(gSceneBuffer);
  // at - base is taken only after at >= base, so it cannot wrap. A record starting 4 bytes before
  // the end passes; one starting 3 bytes before fails.
  return at >= base && at - base <= sizeof gSceneBuffer - ACTOR_RECORD_SIZE;
}

u16 RecordOpcode(const u8* record) { return RecordInSceneBuffer(record) ? ReadU16(record) : 0; }

s16 RecordArg(const u8* record) {
  return RecordInSceneBuffer(record) ? static_cast<s16>(ReadU16(record + 2)) : 0;
}

const u8* OffsetRecords(const u8* record, int records) {
  const auto at = reinterpret_cast<std::uintptr_t>(record) +
                  static_cast<std::uintptr_t>(static_cast<std::intptr_t>(records) * ACTOR_RECORD_SIZE);
  return reinterpret_cast<const u8*>(at);
}

int SplitActorScripts() {
  const int count = static_cast<s16>(ReadU16(gSceneBuffer));
  gActorScripts[0] = gSceneBuffer + 2;
  if (count <= 1) return count;
  const int wanted = count < MAX_SCENE_ACTORS ? count : MAX_SCENE_ACTORS;
  int found = 1;
  for (std::size_t off = 2; off + ACTOR_RECORD_SIZE <= sizeof gSceneBuffer && found < wanted;
       off += ACTOR_RECORD_SIZE) {
    // Each END record closes one script, and the next script starts right after it.
    if (ReadU16(gSceneBuffer + off) == ACTOR_SCRIPT_END) gActorScripts[found++] = gSceneBuffer + off + ACTOR_RECORD_SIZE;
  }
  if (found < count) {
    std::fprintf(stderr, "[scene] the scene file names %d actors but holds %d scripts; playing %d\n", count, found,
                 found);
    return found;
  }
  return count;
}

}  // namespace KS_EDITION_NS
