// Sound banks: any bytes as a bank header of any length and a body of any
// size, opened, transferred in chunks and decoded; every decoded sample is
// then played through a key-on and a mixer block, and the bank is closed
// under its sounding voices. Exact-size heap copies let the sanitizer see
// any read past the header or the body.
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/sound/spu_mixer.h"
#include "host/sound/spu_voice.h"
#include "host/sound/ss_audio.h"
#include "host/sound/vab_bank.h"
#include "host/sound/voice_slots.h"

using namespace us;

namespace {
char gContextFlag;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // Bytes 0-1: header length; byte 2: chunk size in 256-byte units (0: the
  // loader's 184,320 bytes); byte 3: bank slot (any value).
  const std::size_t headerBytes = std::min<std::size_t>(data[0] | data[1] << 8, size - 4);
  const s32 chunk = data[2] ? data[2] * 256 : 184320;
  const s16 slot = static_cast<s16>(static_cast<s8>(data[3]));
  std::vector<u8> header(data + 4, data + 4 + headerBytes);
  const std::vector<u8> bodyIn(data + 4 + headerBytes, data + size);
  gAlContext = reinterpret_cast<ALCcontext*>(&gContextFlag);

  const s64 capacity = (static_cast<s64>(bodyIn.size()) + 2047) / 2048 * 2048;
  const s16 opened = PC_VabOpenHead(header.data(), static_cast<s32>(header.size()), slot, capacity);
  if (static_cast<u16>(slot) >= VAB_BANKS) {
    if (opened != -1) __builtin_trap();
    return 0;
  }
  if (opened != slot) return 0;
  std::fill(header.begin(), header.end(), 0xA5);  // the bank keeps no pointer into the header
  std::vector<u8> piece(static_cast<std::size_t>(chunk));
  s16 result = -2;
  // The body is padded to whole sectors: small chunks keep coming, zeros past
  // the input, until the bank has its whole capacity.
  for (s64 at = 0; result == -2 && at < capacity; at += chunk) {
    const std::size_t pos = static_cast<std::size_t>(at);
    const std::size_t n = pos < bodyIn.size() ? std::min<std::size_t>(piece.size(), bodyIn.size() - pos) : 0;
    std::fill(piece.begin(), piece.end(), 0);
    if (n) std::memcpy(piece.data(), bodyIn.data() + pos, n);
    result = SsVabTransBodyPartly(piece.data(), chunk, slot);
  }
  if (result != 1) __builtin_trap();

  const VabBank& bank = gVabBanks[slot];
  if (bank.numPrograms < 1 || bank.numPrograms > 128 || bank.numVag > 256) __builtin_trap();
  for (int i = 0; i < VAB_VAGS; ++i) {
    if (!bank.pcm[i]) continue;
    // Loop flags in any order may leave the start past the end: the voices
    // then play without a loop. Both lie inside the sample or are -1.
    if (bank.len[i] <= 0 || bank.loopE[i] > bank.len[i] || bank.loopS[i] > bank.len[i] || bank.loopS[i] < -1 ||
        bank.loopE[i] < -1) {
      __builtin_trap();
    }
  }
  // Every program's first two tones, keyed on and rendered.
  for (s16 p = 0; p < bank.numPrograms && p < 16; ++p) {
    SsUtKeyOn(static_cast<s16>(20 + p % 4), slot, p, 0, 60, 0, 127, 127);
    SsUtKeyOn(static_cast<s16>(p % 20), slot, p, 1, 72, 64, 100, 50);
  }
  PC_SpuSetMasterVolume(127, 127);
  PC_SpuRenderBlock();
  SsVabClose(slot);
  PC_SpuRenderBlock();  // nothing may still read the freed samples
  PC_AllVoicesOff();
  return 0;
}
