// Sound command words as scripts, tables and saves may hold them, with the
// per-frame tick between them, on an effect table and XA rows from the
// input. Nothing may read outside a table; the queue keeps its last place 0
// and holds only step codes; the effect pair stays 0 or 1; XA levels stay
// within the volume curve.
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "logic/sound/sound_loaders.h"
#include "logic/sound/sound_calls.h"
#include "logic/sound/sound_driver.h"
#include "logic/sound/sound_effects.h"
#include "logic/sound/xa_track.h"

namespace {

using namespace us;

int gFields;

// Every console call answers as the console does on success; VSync only counts.
const SoundLibraryCalls kQuietCalls = {
    [] {},
    [](s32) {},
    [] {},
    [] {},
    [](s16 v) -> s16 { return v; },
    [] {},
    [](char*, s16, s16) {},
    [](s16) -> s16 { return 0; },
    [](s32) -> s32 { return 0; },
    [] {},
    [](s16, s16) {},
    [](s16, s16, s16) {},
    [](s16, s16 l, s16 r) {
      if (l < 0 || l > 127 || r < 0 || r > 127) std::abort();  // the XA volume curve's range
    },
    [](s16, s16) {},
    [](s32) -> s32 { return 0; },
    [](s32) -> s32 { return 0; },
    [](s32) -> s32 { return 0; },
    [](s32, s32) -> s32 { return 0; },
    [](CdlATV*) -> s32 { return 1; },
    [](s32, u32) {},
    [](u8, u8*, u8*) -> s32 { return 1; },
    [](s32, u8*) -> s32 { return 2; },
    [](int) -> int { return ++gFields; },
    [](u8* data, s16) -> s16 { return data >= gMusicData && data < gMusicData + sizeof gMusicData ? 0 : -1; },
    [](s16, s8, s16) {},
    [](s16) {},
    [](s16) {},
    [](s16, s16, s16) {},
    [](s16 v, s16, s16, s16, s16, s16, s16, s16) -> s16 { return v; },
    [](s16 v) -> s16 { return v; },
};

void Check() {
  const SoundDriver& d = gSoundDriver;
  if (d.actionQueue[SOUND_QUEUE_BYTES - 1] != 0 || d.sfxPair > 1) std::abort();
  for (u8 code : d.actionQueue) {
    if (code != 0 && code != 1 && code != 2 && code != 3 && code != 4 && code != 5 && code != 10 && code != 11)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gSoundCalls = &kQuietCalls;
  std::memset(&gSoundDriver, 0, sizeof gSoundDriver);
  std::memset(SfxTable, 0, sizeof SfxTable);
  const std::size_t table = size < sizeof SfxTable ? size : sizeof SfxTable;
  std::memcpy(SfxTable, data, table);
  // The same bytes as streamed-audio rows: any start, length, volume, mode.
  std::memset(XaTrackTable, 0, sizeof XaTrackTable);
  std::memcpy(XaTrackTable, data, size < sizeof XaTrackTable ? size : sizeof XaTrackTable);
  StartSoundEngine();
  SetMusicData(gMusicData);
  for (std::size_t i = table; i + 2 <= size; i += 2) {
    const u16 word = static_cast<u16>(data[i] | data[i + 1] << 8);
    if ((word & 0xFF00) == 0xFF00) {
      SetMusicSet(static_cast<s8>(word));  // a track row as a loader may pass it
    } else if (word == 0xFEFE) {
      SoundTick();
    } else {
      IssueSoundCommand(word);
    }
    SoundTick();
    Check();
  }
  return 0;
}
