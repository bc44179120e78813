// ks-seqrender: plays a sequence on a sound bank through the sound library's
// own calls and writes what the mixer renders.
//
//   ks-seqrender HEADER BODY SEQFILE OUT.wav [--offset N] [--seconds S] [--repeat N]
//
// The bank goes into slot 1 (SsVabOpenHead's work with the body's size
// rounded up to whole sectors, then the body in the disc loader's chunks);
// the sequence starts at byte N of SEQFILE and may use the rest of the file.
// It plays N times (default 1, 0 without end) at master volume 127/127 with
// the reverb off; AudioUpdate renders it, block by block, into OUT.wav (16-bit
// stereo, 44,100 Hz). Without --seconds the render ends when the sequence has
// ended and its voices have fallen silent (a sequence without end: 30 s).
// KS_SEQ_LOG and the other sound switches work as in the game.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/sound/seq_slots.h"
#include "host/sound/spu_mixer.h"
#include "host/sound/spu_voice.h"
#include "host/sound/ss_audio.h"
#include "host/sound/vab_bank.h"
#include "tools/common/cli_args.h"
#include "tools/common/input_file.h"
#include "tools/tonegen/wav_capture.h"

using namespace KS_EDITION_NS;

namespace {

constexpr s32 kChunk = 90 * 2048;  // the disc loader's chunk
constexpr double kMaxSeconds = 600;
constexpr double kEndlessSeconds = 30;

int Usage() {
  fprintf(stderr, "usage: ks-seqrender HEADER BODY SEQFILE OUT.wav [--offset N] [--seconds S] [--repeat N]\n");
  return 2;
}

// A bank or a sequence is far smaller than this (docs/input-files.md).
constexpr std::int64_t kMaxInputBytes = std::int64_t{16} << 20;

// 0 with the file in `out`, else the exit status after a line.
int ReadInput(const char* path, std::vector<u8>* out) {
  kstools::Input in = kstools::OpenInput(path, kMaxInputBytes);
  if (!in.file) {
    fprintf(stderr, "ks-seqrender: cannot read %s: %s\n", path, in.reason.c_str());
    return kstools::InputFailure(in, 1);
  }
  if (kstools::ReadAll(in, out)) return 0;
  fprintf(stderr, "ks-seqrender: cannot read %s\n", path);
  return 1;
}


bool AnyVoiceActive() {
  for (u32 v = 0; v < SPU_VOICES; ++v) {
    if (PC_SpuVoiceActive(v)) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const char* paths[4] = {};
  int npaths = 0;
  long long offset = 0, repeat = 1;
  double seconds = -1;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--offset") && i + 1 < argc) {
      if (!kstools::ParseLong(argv[++i], 0, kMaxInputBytes, &offset)) return Usage();
    } else if (!strcmp(argv[i], "--repeat") && i + 1 < argc) {
      if (!kstools::ParseLong(argv[++i], 0, 32767, &repeat)) return Usage();
    } else if (!strcmp(argv[i], "--seconds") && i + 1 < argc) {
      if (!kstools::ParseReal(argv[++i], 0, kMaxSeconds, &seconds) || seconds == 0) return Usage();
    } else if (argv[i][0] != '-' && npaths < 4) {
      paths[npaths++] = argv[i];
    } else {
      return Usage();
    }
  }
  if (npaths != 4) return Usage();

  std::vector<u8> header, body, seq;
  for (auto [path, data] : {std::pair{paths[0], &header}, std::pair{paths[1], &body}, std::pair{paths[2], &seq}}) {
    if (const int status = ReadInput(path, data)) return status;
  }
  if (static_cast<size_t>(offset) >= seq.size()) {
    fprintf(stderr, "ks-seqrender: --offset %lld lies past the end of %s (%zu bytes)\n", offset, paths[2], seq.size());
    return 1;
  }
  if (!kscapture::Begin(paths[3], paths, 3)) {
    fprintf(stderr, "ks-seqrender: %s\n", kscapture::Error());
    return kscapture::Refused() ? 2 : 1;
  }

  SsInit();
  SsSetMVol(127, 127);
  const s64 capacity = (static_cast<s64>(body.size()) + 2047) / 2048 * 2048;
  if (PC_VabOpenHead(header.data(), static_cast<s32>(header.size() > 0x7fffffff ? 0x7fffffff : header.size()), 1,
                     capacity) != 1) {
    fprintf(stderr, "ks-seqrender: the sound library refused the bank header %s\n", paths[0]);
    kscapture::Finish(false);
    return 1;
  }
  // The body in the loader's chunks; the last one is padded to whole sectors.
  body.resize(static_cast<size_t>(capacity), 0);
  std::vector<u8> chunk(kChunk);
  s16 result = -2;
  for (size_t at = 0; result == -2; at += kChunk) {
    const size_t n = at < body.size() ? std::min<size_t>(kChunk, body.size() - at) : 0;
    std::fill(chunk.begin(), chunk.end(), 0);
    if (n) std::memcpy(chunk.data(), body.data() + at, n);
    result = SsVabTransBodyPartly(chunk.data(), kChunk, 1);
  }
  const s16 slot = PC_SeqOpenData(seq.data() + offset, static_cast<s32>(seq.size() - static_cast<size_t>(offset)), 1);
  if (slot < 0) {
    fprintf(stderr, "ks-seqrender: no sequence at byte %lld of %s\n", offset, paths[2]);
    kscapture::Finish(false);
    return 1;
  }
  SsSeqPlay(slot, 1, static_cast<s16>(repeat));

  const double limit = seconds > 0 ? seconds : repeat == 0 ? kEndlessSeconds : kMaxSeconds;
  const u32 frames = static_cast<u32>(limit * SPU_MIX_RATE);
  while (kscapture::CapturedFrames() < frames) {
    AudioUpdate();
    if (seconds <= 0 && !gSeqSlots[slot].playing && !AnyVoiceActive()) break;
  }
  if (!kscapture::Finish()) {
    fprintf(stderr, "ks-seqrender: %s\n", kscapture::Error());
    return 1;
  }
  fprintf(stderr, "ks-seqrender: wrote %s (%u frames, 44100 Hz stereo, %d notes)\n", paths[3],
          kscapture::CapturedFrames(), gSeqNotesOn);
  return 0;
}
