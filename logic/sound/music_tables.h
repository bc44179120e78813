// The music tables: which sequences each music track holds and where
// (MusicSet), and each sequence's volume, reverb depth and repeat flag
// (SeqParams). The same in both editions, and read by the demo-disc builder,
// so they are process-wide constants.
#pragma once

#include "base/types.h"

namespace ks {

inline constexpr int MUSIC_SETS = 38;
inline constexpr int MUSIC_SET_ENTRIES = 8;  // entry 0 is always word 0, offset 0
inline constexpr int SEQ_IDS = 38;

struct MusicSetTables {
  u16 words[MUSIC_SETS][MUSIC_SET_ENTRIES];    // play-sequence words
  s32 offsets[MUSIC_SETS][MUSIC_SET_ENTRIES];  // byte offsets into the track data
};

struct SeqParamRow {
  u8 volume;
  u8 reverbDepth;
  u8 flags;  // low four bits not 0: repeats for ever
};

namespace music_tables {

struct Entry {
  u16 word;
  s32 offset;
};

// Entries 1.. of each set: {play-sequence word, byte offset}; the rest 0.
inline constexpr Entry kSets[MUSIC_SETS][4] = {
    {{0x0216, 1360}},
    {{0x0217, 1360}, {0x0218, 9504}},
    {{0x0201, 1360}, {0x0202, 14400}},
    {{0x0201, 1360}, {0x0203, 14400}},
    {{0x0201, 1360}, {0x0204, 14400}},
    {{0x0201, 1360}, {0x0205, 14400}},
    {{0x0201, 1360}, {0x0206, 14400}},
    {{0x0201, 1360}, {0x0207, 14400}, {0x021D, 26032}},
    {{0x0201, 1360}, {0x0208, 14400}, {0x021F, 37312}},
    {{0x0201, 1360}, {0x0209, 14400}, {0x0224, 21200}},
    {{0x0201, 1360}, {0x020A, 14400}},
    {{0x0201, 1360}, {0x020B, 14400}},
    {{0x0201, 1360}, {0x020C, 14400}},
    {{0x0201, 1360}, {0x020D, 14400}},
    {{0x020E, 1360}},
    {{0x020F, 1360}},
    {{0x0210, 1360}, {0x021D, 13520}},
    {{0x0211, 1360}},
    {{0x0212, 1360}},
    {{0x0213, 1360}},
    {{0x0214, 1360}, {0x021D, 5424}},
    {{0x0215, 1360}},
    {{0x0201, 1360}, {0x0202, 14400}, {0x021D, 30816}},
    {{0x0201, 1360}, {0x0202, 14400}, {0x021E, 30816}},
    {{0x0201, 1360}, {0x0207, 14400}, {0x021E, 26032}, {0x021F, 36416}},
    {{0x0201, 1360}, {0x020B, 14400}, {0x021F, 38496}},
    {{0x0201, 1360}, {0x020D, 14400}, {0x0220, 26736}},
    {{0x021A, 1360}, {0x021B, 9392}, {0x021C, 12672}, {0x0221, 16784}},
    {{0x021A, 1360}, {0x021B, 9392}, {0x021C, 12672}, {0x0222, 16784}},
    {{0x021B, 1360}, {0x0220, 4640}, {0x0221, 19184}, {0x021F, 28608}},
    {{0x021A, 1360}, {0x021B, 9392}, {0x021C, 12672}, {0x0223, 16784}},
    {{0x0223, 1360}, {0x021F, 6032}},
    {{0x0223, 1360}, {0x021D, 6032}},
    {{0x0221, 1360}, {0x0222, 10784}},
    {{0x0221, 1360}, {0x021F, 10784}},
    {{0x0224, 1360}, {0x0222, 2928}},
    {{0x0225, 1360}},
    {{0x0221, 1360}, {0x021E, 10784}, {0x0222, 21168}},
};

inline constexpr MusicSetTables BuildSets() {
  MusicSetTables t{};
  for (int s = 0; s < MUSIC_SETS; ++s) {
    for (int i = 0; i < 4; ++i) {
      t.words[s][i + 1] = kSets[s][i].word;
      t.offsets[s][i + 1] = kSets[s][i].offset;
    }
  }
  return t;
}

}  // namespace music_tables

inline constexpr MusicSetTables MusicSet = music_tables::BuildSets();

inline constexpr SeqParamRow SeqParams[SEQ_IDS] = {
    {127, 60, 0x00}, {108, 48, 0x21}, {116, 60, 0x31}, {114, 60, 0x31}, {118, 60, 0x31}, {120, 60, 0x31},
    {120, 60, 0x31}, {112, 60, 0x31}, {100, 60, 0x31}, {116, 60, 0x31}, {120, 60, 0x31}, {116, 60, 0x31},
    {120, 60, 0x31}, {120, 60, 0x31}, {124, 92, 0x21}, {124, 92, 0x21}, {112, 84, 0x21}, {127, 92, 0x21},
    {124, 92, 0x21}, {127, 92, 0x21}, {88, 76, 0x21},  {104, 68, 0x21}, {104, 64, 0x31}, {120, 60, 0x31},
    {120, 72, 0x31}, {112, 44, 0x30}, {127, 60, 0x21}, {127, 60, 0x21}, {127, 60, 0x21}, {127, 52, 0x21},
    {122, 60, 0x21}, {127, 60, 0x21}, {127, 64, 0x21}, {127, 56, 0x21}, {127, 64, 0x21}, {127, 64, 0x21},
    {120, 72, 0x21}, {127, 68, 0x21},
};

}  // namespace ks
