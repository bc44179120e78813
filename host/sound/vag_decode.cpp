// VAG decoding (the console SPU's 4-bit ADPCM) and the decoded-sample dumps.
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/platform/log_file.h"
#include "host/platform/output_file.h"
#include "host/platform/switches.h"
#include "host/sound/vab_bank.h"
#include "host/sound/vag_dump.h"
#include "host/sound/wav_file.h"

namespace KS_EDITION_NS {

namespace {

constexpr s32 kBlockBytes = 16;
constexpr s32 kBlockSamples = 28;
constexpr s32 kK0[5] = {0, 60, 115, 98, 122};
constexpr s32 kK1[5] = {0, 0, -52, -55, -60};

inline s32 Clamp16(s32 x) { return x > 32767 ? 32767 : x < -32768 ? -32768 : x; }

}  // namespace

s32 DecodeVag(const u8* data, s32 bytes, s16** pcmOut, s32* loopStartOut, s32* loopEndOut) {
  // A trailing partial block is dropped: 40 bytes give 2 blocks and 56 samples; zero or negative
  // bytes give no buffer and a length of 0.
  const s32 blocks = bytes > 0 ? bytes / kBlockBytes : 0;
  s16* out = blocks > 0 ? new s16[static_cast<size_t>(blocks) * kBlockSamples] : nullptr;
  // s1 and s2 carry across blocks, so each block predicts from the previous block's last two
  // samples.
  s32 s1 = 0, s2 = 0;
  s32 loopS = -1, loopE = -1;
  for (s32 b = 0; b < blocks; ++b) {
    const u8* block = data + static_cast<size_t>(b) * kBlockBytes;
    s32 filter = block[0] >> 4;
    // Filter codes above 4 all use the last table entries.
    if (filter > 4) filter = 4;
    const s32 shift = block[0] & 15;
    const s32 k0 = kK0[filter], k1 = kK1[filter];
    const u8 flags = block[1];
    s16* o = out + static_cast<size_t>(b) * kBlockSamples;
    for (s32 j = 0; j < kBlockSamples; ++j) {
      // Sample j sits in byte 2 + j/2; even j takes the low nibble, odd j the high one.
      const s32 nibble = (block[2 + (j >> 1)] >> ((j & 1) * 4)) & 15;
      // The nibble is moved to the top of a 16-bit word so the cast sign-extends it, then the
      // shift scales it: nibble 15 with shift 4 gives -4096, then -256.
      const s32 d = static_cast<s16>(static_cast<u16>(nibble << 12)) >> shift;
      // The weights are in 64ths; adding 32 rounds to nearest before the shift.
      const s32 sample = Clamp16(d + ((s1 * k0 + s2 * k1 + 32) >> 6));
      o[j] = static_cast<s16>(sample);
      s2 = s1;
      s1 = sample;
    }
    // The last block with flag bit 2 sets the loop start; a block with both low flag bits puts the
    // loop end just past its samples.
    if (flags & 4) loopS = b * kBlockSamples;
    if ((flags & 3) == 3) loopE = (b + 1) * kBlockSamples;
  }
  // Without a loop end the start is dropped; an end without a start loops from sample 0.
  if (loopE < 0) {
    loopS = -1;
  } else if (loopS < 0) {
    loopS = 0;
  }
  *pcmOut = out;
  *loopStartOut = loopS;
  *loopEndOut = loopE;
  return blocks * kBlockSamples;
}

void PC_VagDump(s32 vab, s32 vag, const s16* pcm, s32 len, s32 loopS, s32 loopE) {
  // Read once, on the first call.
  static const bool on = ks::EnvFirstCharOne("KS_SPU_DUMPVAG");
  static bool manifestStarted = false;
  if (!on || len <= 0 || !pcm) return;
  char name[64];
  snprintf(name, sizeof name, "ks_vag_%d_%d.wav", vab, vag);
  {
    const u32 dataBytes = static_cast<u32>(len) * 2;
    std::vector<u8> wav(PC_WAV_HEADER_BYTES + dataBytes);
    PC_WavHeader(wav.data(), 1, 44100, dataBytes);
    // Little-endian on this host, as the file wants.
    std::memcpy(wav.data() + PC_WAV_HEADER_BYTES, pcm, dataBytes);
    platform::OutputFile out;
    // Refused (a folder in the way, a file the process reads) or failed:
    // said, as nothing else would show the dump is missing.
    if (platform::WriteOutputFile(&out, name, wav.data(), wav.size()) != 0)
      fprintf(stderr, "[vagdump] %s\n", out.error);
  }
  // The row is written also when the WAV could not be created.
  static bool manifestRefused = false;
  // Once the log file is refused, later calls stop trying; the header row goes out only before the
  // first row.
  if (manifestRefused) return;
  FILE* m = platform::OpenLogFile("ks_vag_manifest.csv", manifestStarted, &manifestRefused);
  if (!m) return;
  if (!manifestStarted) {
    fputs("vab,vag,len,loopS,loopE\n", m);
    manifestStarted = true;
  }
  fprintf(m, "%d,%d,%d,%d,%d\n", vab, vag, len, loopS, loopE);
  fclose(m);
}

}  // namespace KS_EDITION_NS
