// Sequences: any bytes after the "pQES" magic, opened and played for 6
// mixer blocks on a small bank. The sequencer must keep its tables
// consistent and read nothing past the data (an exact-size heap copy).
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/sound/seq_slots.h"
#include "host/sound/seq_tick.h"
#include "host/sound/spu_mixer.h"
#include "host/sound/spu_voice.h"
#include "host/sound/ss_audio.h"
#include "host/sound/vab_bank.h"
#include "host/sound/voice_slots.h"
#include "tools/discbuilder/sound_data.h"

using namespace us;

namespace {

char gContextFlag;

// Bank 1: programs 0, 2 and 5 with looping and one-shot tones over parts of
// the keyboard, so that note-ons meet every branch of the tone choice.
void LoadBank() {
  ksdisc::VabSpec spec;
  std::vector<std::int16_t> pcm(28 * 12);
  for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::int16_t>((i % 56) * 500 - 14000);
  spec.vags = {ksdisc::EncodeVag(pcm, 28 * 4), ksdisc::EncodeVag(pcm)};
  for (int p : {0, 2, 5}) {
    ksdisc::VabProgramSpec prog;
    prog.number = p;
    for (int t = 0; t < 3; ++t) {
      ksdisc::VabToneSpec tone;
      tone.vag = 1 + t % 2;
      tone.keyMin = 20 * t + p;
      tone.keyMax = 20 * t + p + 25;
      tone.pan = 40 * t;
      prog.tones.push_back(tone);
    }
    spec.programs.push_back(prog);
  }
  gAlContext = reinterpret_cast<ALCcontext*>(&gContextFlag);
  std::vector<std::uint8_t> header = ksdisc::BuildVabHeader(spec);
  std::vector<std::uint8_t> body = ksdisc::BuildVabBody(spec);
  PC_VabOpenHead(header.data(), static_cast<s32>(header.size()), 1, static_cast<s64>(body.size()));
  SsVabTransBodyPartly(body.data(), static_cast<s32>(body.size()), 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool loaded = (LoadBank(), true);
  (void)loaded;
  if (size < 1) return 0;
  // Byte 0: the play count (0 endless); the rest follows the magic.
  std::vector<u8> seq = {'p', 'Q', 'E', 'S'};
  seq.insert(seq.end(), data + 1, data + size);
  const s16 slot = PC_SeqOpenData(seq.data(), static_cast<s32>(seq.size()), 1);
  if (slot < 0) return 0;
  SsSeqPlay(slot, 1, static_cast<s16>(data[0] % 4));
  for (int block = 0; block < 6; ++block) {
    SeqTick(512);
    if (block == 5) PC_SpuRenderBlock();
    const SeqSlot& s = gSeqSlots[slot];
    if (s.cursor < s.dataStart || s.cursor > s.dataEnd) __builtin_trap();
    for (int ch = 0; ch < 16; ++ch) {
      for (int n = 0; n < 128; ++n) {
        const s8 v = s.voiceMap[ch][n];
        if (v < -1 || v >= SEQ_VOICES) __builtin_trap();
      }
    }
  }
  for (u32 v = 0; v < SPU_VOICES; ++v) {
    const VoiceSlot& r = gVoiceSlots[v];
    if (r.inUse && r.ownSeq >= 0 && (r.ownSeq != slot || r.ch > 15 || r.note > 127 || v >= SEQ_VOICES)) {
      __builtin_trap();
    }
  }
  SsSeqClose(slot);
  PC_AllVoicesOff();
  for (VoiceSlot& r : gVoiceSlots) r = {0, 0, 0, -1, 0, 0};
  return 0;
}
