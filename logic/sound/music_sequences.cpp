// Music sequences: the start step of the action queue, the loader's two
// calls and the word the load screen keeps.
#include "logic/sound/music_sequences.h"

#include "logic/sound/sound_calls.h"
#include "logic/sound/sound_driver.h"

namespace KS_EDITION_NS {

namespace {

// The byte offset of `word` in the current set; 0 (the track's start) when
// the set does not list it, where the library finds no sequence header.
s32 SequenceOffset(s32 set, u16 word) {
  if (set < 0 || set >= MUSIC_SETS) return 0;
  for (int i = 0; i < MUSIC_SET_ENTRIES; ++i) {
    if (MusicSet.words[set][i] == word) return MusicSet.offsets[set][i];
  }
  return 0;
}

}  // namespace

void SetMusicData(u8* data) { gSoundDriver.musicData = data; }

void SetMusicSet(s32 index) { gSoundDriver.seqSetIdx = static_cast<s16>(index); }

void StartMusicSequence() {
  SoundDriver& d = gSoundDriver;
  const u8 id = d.seqRequest;
  // No parameters past the table, and no track to read before the loader
  // has named one.
  if (id >= SEQ_IDS || d.musicData == nullptr) {
    PopSoundAction();
    return;
  }
  const u16 word = static_cast<u16>(0x200 | id);
  d.seqAccess = gSoundCalls->SsSeqOpen(d.musicData + SequenceOffset(d.seqSetIdx, word), 1);
  const SeqParamRow& p = SeqParams[id];
  gSoundCalls->SsUtSetReverbDepth(p.reverbDepth, p.reverbDepth);
  d.musicVolume = p.volume;
  d.musicFullVolume = p.volume;
  gSoundCalls->SsSeqSetVol(d.seqAccess, p.volume, p.volume);
  gSoundCalls->SsSeqPlay(d.seqAccess, 1, (p.flags & 0x0F) != 0 ? 0 : 1);
  d.seqCurrentID = id;
  PopSoundAction();
}

s16 CurrentMusicCommand() {
  const u8 id = gSoundDriver.seqCurrentID;
  return id != 0 ? static_cast<s16>(0x200 | id) : 0;
}

}  // namespace KS_EDITION_NS
