// Rendering one 512-frame mixer block (11.6 ms of audio) with 0, 8, 24 and 32
// looping voices, reverb off and on. "xRealTime" is how many times faster
// than real time the block renders; "allocs" counts heap allocations inside
// the timed loop (the render path and the sequencer tick must make none).
// The sound library: the sequencer tick at its event budget with a block of
// 20 held voices, the tone fallback search over 128 x 16 tones, the first
// mixer call of a run (12 blocks) against one video field, VAG decoding and
// the call that completes a 500 KB bank body.
// The XA stream: one sector decoded and queued for each coding ("xRealTime":
// how many times faster than the sector plays), and the twelve sectors a
// movie's first pump queues, against one video field.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "host/sound/al_backend.h"
#include "host/sound/seq_slots.h"
#include "host/sound/seq_tick.h"
#include "host/sound/spu_mixer.h"
#include "host/sound/spu_voice.h"
#include "host/sound/ss_audio.h"
#include "host/sound/vab_bank.h"
#include "host/sound/voice_slots.h"
#include "host/sound/xa_stream.h"
#include "tests/support/new_counter.h"
#include "tools/discbuilder/sound_data.h"

namespace {

using namespace KS_EDITION_NS;

constexpr u16 kAdsr1 = (8 << 10) | (6 << 4) | 11;  // attack, decay to 24576
constexpr u16 kAdsr2 = (31 << 8) | (3 << 6) | 10;  // held sustain

const std::vector<s16>& Sample() {
  static std::vector<s16> pcm = [] {
    std::vector<s16> p(4096);
    u32 seed = 12345;
    for (s16& s : p) {
      seed = seed * 1103515245 + 12345;
      s = static_cast<s16>((seed >> 16) % 40000 - 20000);
    }
    return p;
  }();
  return pcm;
}

void BM_SpuBlock(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const bool reverb = state.range(1) != 0;
  PC_SpuVoicesReset();
  const std::vector<s16>& pcm = Sample();
  for (int v = 0; v < voices; ++v) {
    // Pitches from a fifth below to two octaves above the sample's own rate.
    const u32 step = 2731 + static_cast<u32>(v) * 431;
    PC_SpuVoiceStart(static_cast<u32>(v), pcm.data(), static_cast<s32>(pcm.size()), 1024,
                     static_cast<s32>(pcm.size()), step, 0.3f, 0.25f, kAdsr1, kAdsr2, reverb && (v & 1) == 0);
  }
  PC_SpuSetMasterVolume(127, 127);
  PC_SpuSetReverb(reverb ? 1 : 0, 0.47f);
  PC_SpuRenderBlock();  // past the attack

  gNewCount = 0;
  gCountNew = true;
  for (auto _ : state) {
    PC_SpuRenderBlock();
    benchmark::DoNotOptimize(gSpuMixer.block);
  }
  gCountNew = false;
  for (int v = 0; v < voices; ++v) {
    if (!PC_SpuVoiceActive(static_cast<u32>(v))) state.SkipWithError("a voice fell silent");
  }
  const double blockSeconds = static_cast<double>(SPU_BLOCK_FRAMES) / SPU_MIX_RATE;
  state.counters["xRealTime"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * blockSeconds, benchmark::Counter::kIsRate);
  state.counters["allocs"] = static_cast<double>(gNewCount);
}

BENCHMARK(BM_SpuBlock)
    ->ArgNames({"voices", "reverb"})
    ->ArgsProduct({{0, 8, 24, 32}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// --- The sound library ---

char gFakeContext;

// An audio context flag for the bank decoder, and an OpenAL stand-in that
// takes every block and has always played all of them.
ALCcontext* CurrentContext() { return reinterpret_cast<ALCcontext*>(&gFakeContext); }
void GenNames(ALsizei n, ALuint* names) {
  for (ALsizei i = 0; i < n; ++i) names[i] = static_cast<ALuint>(i + 1);
}
int gQueued;
void GetSourcei(ALuint, ALenum param, ALint* value) {
  *value = param == AL_BUFFERS_PROCESSED ? gQueued : param == AL_BUFFERS_QUEUED ? gQueued : AL_PLAYING;
}
void Unqueue(ALuint, ALsizei n, ALuint*) { gQueued -= n; }
void BufferData(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei) {}
void Queue(ALuint, ALsizei n, const ALuint*) { gQueued += n; }
void Play(ALuint) {}
void Stop(ALuint) {}
void Sourcef(ALuint, ALenum, ALfloat) {}
const PC_AlBackend kNullAl = {nullptr, nullptr, nullptr, CurrentContext, nullptr, GenNames, GenNames,
                              GetSourcei, Unqueue, BufferData, Queue, Play, Stop, Sourcef, nullptr, nullptr};

void UseContext() {
  gAlContext = reinterpret_cast<ALCcontext*>(&gFakeContext);
  gAlBackend = &kNullAl;
}

// Loads `spec` into bank 1 and decodes it.
void LoadBank(const ksdisc::VabSpec& spec) {
  UseContext();
  SsVabClose(1);
  std::vector<u8> header = ksdisc::BuildVabHeader(spec);
  std::vector<u8> body = ksdisc::BuildVabBody(spec);
  PC_VabOpenHead(header.data(), static_cast<s32>(header.size()), 1, static_cast<s64>(body.size()));
  SsVabTransBodyPartly(body.data(), static_cast<s32>(body.size()), 1);
}

std::vector<s16> LoopPcm() {
  const std::vector<s16>& pcm = Sample();
  return std::vector<s16>(pcm.begin(), pcm.begin() + 28 * 40);
}

// Program 0: one looping tone over every key, held sustain.
ksdisc::VabSpec HeldBank() {
  ksdisc::VabSpec spec;
  ksdisc::VabProgramSpec p;
  ksdisc::VabToneSpec t;
  t.vag = 1;
  t.adsr1 = kAdsr1;
  t.adsr2 = kAdsr2;
  p.tones = {t};
  spec.programs = {p};
  spec.vags = {ksdisc::EncodeVag(LoopPcm(), 28 * 10)};
  return spec;
}

void StopAll() {
  for (s16 s = 0; s < SEQ_SLOTS; ++s) SsSeqClose(s);
  PC_AllVoicesOff();
}

// SeqTick(512) and a block: 20 held voices, and a stream of zero-delta
// controller events that fills the 20,000-event budget of every call.
void BM_SeqTickAtBudget(benchmark::State& state) {
  LoadBank(HeldBank());
  ksdisc::SeqWriter w;
  for (int n = 0; n < 20; ++n) w.NoteOn(0, n % 16, 40 + n, 100);
  w.Control(0, 0, 7, 100);
  for (int n = 0; n < 60000; ++n) w.Running(0, {7, static_cast<u8>(100 + n % 20)});
  w.End(0);
  static std::vector<u8> seq;
  seq = w.bytes();
  StopAll();
  const s16 slot = PC_SeqOpenData(seq.data(), static_cast<s32>(seq.size()), 1);
  SsSeqPlay(slot, 1, 0);
  PC_SpuSetMasterVolume(127, 127);
  PC_SpuSetReverb(0, 0);
  SeqTick(512);
  PC_SpuRenderBlock();

  gNewCount = 0;
  gCountNew = true;
  for (auto _ : state) {
    SeqTick(512);
    PC_SpuRenderBlock();
    benchmark::DoNotOptimize(gSpuMixer.block);
  }
  gCountNew = false;
  int held = 0;
  for (u32 v = 0; v < SEQ_VOICES; ++v) held += PC_SpuVoiceActive(v) && !PC_SpuVoiceReleased(v);
  if (held != 20) state.SkipWithError("the 20 voices are not all held");
  state.counters["events"] = benchmark::Counter(static_cast<double>(state.iterations()) * SEQ_EVENT_BUDGET,
                                                benchmark::Counter::kIsRate);
  state.counters["xRealTime"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * SPU_BLOCK_FRAMES / SPU_MIX_RATE, benchmark::Counter::kIsRate);
  state.counters["allocs"] = static_cast<double>(gNewCount);
  StopAll();
}
BENCHMARK(BM_SeqTickAtBudget)->Unit(benchmark::kMicrosecond);

// Note-ons whose program has no tone for the note: each searches all 128
// programs' 16 tones for the nearest keyMin (none covers the note).
void BM_ToneFallbackSearch(benchmark::State& state) {
  ksdisc::VabSpec spec;
  for (int p = 0; p < 128; ++p) {
    ksdisc::VabProgramSpec prog;
    prog.number = p;
    for (int t = 0; t < 16; ++t) {
      ksdisc::VabToneSpec tone;
      tone.vag = 1;
      tone.keyMin = tone.keyMax = 100 + (p * 16 + t) % 27;
      prog.tones.push_back(tone);
    }
    spec.programs.push_back(prog);
  }
  spec.vags = {ksdisc::EncodeVag(LoopPcm(), 0)};
  LoadBank(spec);
  constexpr int kNotes = 1000;
  ksdisc::SeqWriter w;
  w.Program(0, 0, 0);
  for (int n = 0; n < kNotes; ++n) w.NoteOn(0, 0, 20 + n % 60, 100);
  w.End(0);
  static std::vector<u8> seq;
  seq = w.bytes();
  StopAll();
  const s16 slot = PC_SeqOpenData(seq.data(), static_cast<s32>(seq.size()), 1);
  for (auto _ : state) {
    SsSeqPlay(slot, 1, 1);
    SeqTick(512);  // all notes in one call
  }
  if (gVabBanks[1].numPrograms != 128) state.SkipWithError("bank not loaded");
  state.counters["notes"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kNotes, benchmark::Counter::kIsRate);
  StopAll();
}
BENCHMARK(BM_ToneFallbackSearch)->Unit(benchmark::kMicrosecond);

// The first mixer call of a run fills all 12 buffers: 12 ticks and blocks,
// here with 20 held voices and reverb, measured against one video field
// (16.683 ms): "field" is the share of the field it takes.
void BM_FirstMixerCall(benchmark::State& state) {
  LoadBank(HeldBank());
  ksdisc::SeqWriter w;
  for (int n = 0; n < 20; ++n) w.NoteOn(0, n % 16, 40 + n, 100);
  w.End(9600);
  static std::vector<u8> seq;
  seq = w.bytes();
  StopAll();
  const s16 slot = PC_SeqOpenData(seq.data(), static_cast<s32>(seq.size()), 1);
  PC_SpuSetMasterVolume(127, 127);
  PC_SpuSetReverb(1, 0.47f);
  for (auto _ : state) {
    state.PauseTiming();
    SsSeqPlay(slot, 1, 0);
    gSpuMixer.created = 0;
    gQueued = 0;
    state.ResumeTiming();
    PC_SpuMix();
    state.PauseTiming();
    if (gQueued != SPU_MIX_BUFFERS) state.SkipWithError("not 12 blocks");
    PC_AllVoicesOff();
    state.ResumeTiming();
  }
  state.counters["field"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.016683,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  StopAll();
}
BENCHMARK(BM_FirstMixerCall)->Unit(benchmark::kMicrosecond);

// A noisy VAG of 500 KB (32,000 blocks).
const std::vector<u8>& BigVag() {
  static std::vector<u8> vag = [] {
    std::vector<u8> v(512000);
    u32 seed = 777;
    for (size_t b = 0; b < v.size(); b += 16) {
      for (size_t k = 0; k < 16; ++k) {
        seed = seed * 1103515245 + 12345;
        v[b + k] = static_cast<u8>(seed >> 16);
      }
      v[b] = static_cast<u8>(((seed >> 8) % 5) << 4 | (seed >> 4) % 13);
      v[b + 1] = 0;
    }
    return v;
  }();
  return vag;
}

void BM_DecodeVag(benchmark::State& state) {
  const std::vector<u8>& vag = BigVag();
  for (auto _ : state) {
    s16* pcm = nullptr;
    s32 loopS, loopE;
    benchmark::DoNotOptimize(DecodeVag(vag.data(), static_cast<s32>(vag.size()), &pcm, &loopS, &loopE));
    delete[] pcm;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(vag.size()));
}
BENCHMARK(BM_DecodeVag)->Unit(benchmark::kMillisecond);

// The call that completes a body of 500 KB (250 VAGs of 2 KB): the last
// chunk's copy and the decode of every VAG.
void BM_CompleteBankBody(benchmark::State& state) {
  UseContext();
  ksdisc::VabSpec spec;
  ksdisc::VabProgramSpec p;
  ksdisc::VabToneSpec t;
  t.vag = 1;
  p.tones = {t};
  spec.programs = {p};
  const std::vector<u8>& big = BigVag();
  for (int i = 0; i < 250; ++i) spec.vags.emplace_back(big.begin() + i * 2048, big.begin() + (i + 1) * 2048);
  const std::vector<u8> header = ksdisc::BuildVabHeader(spec);
  std::vector<u8> body = ksdisc::BuildVabBody(spec);
  const s32 chunk = 90 * 2048;
  for (auto _ : state) {
    state.PauseTiming();
    PC_VabOpenHead(header.data(), static_cast<s32>(header.size()), 1, static_cast<s64>(body.size()));
    s32 at = 0;
    for (; at + chunk < static_cast<s32>(body.size()); at += chunk) SsVabTransBodyPartly(body.data() + at, chunk, 1);
    state.ResumeTiming();
    if (SsVabTransBodyPartly(body.data() + at, static_cast<s32>(body.size()) - at, 1) != 1) {
      state.SkipWithError("body not complete");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
  SsVabClose(1);
}
BENCHMARK(BM_CompleteBankBody)->Unit(benchmark::kMillisecond);

// A raw audio sector of noise with valid parameters (every filter, shifts
// 0..12) in the given coding.
std::vector<u8> NoiseSector(u8 coding, u32 seed) {
  std::vector<u8> raw(XA_SECTOR_BYTES, 0);
  raw[XA_FILE_AT] = 1;
  raw[XA_SUBMODE_AT] = 0x64;
  raw[XA_CODING_AT] = coding;
  for (int g = 0; g < XA_GROUPS; ++g) {
    u8* group = &raw[XA_GROUPS_AT + g * XA_GROUP_BYTES];
    for (int i = 0; i < XA_GROUP_BYTES; ++i) {
      seed = seed * 1103515245 + 12345;
      group[i] = static_cast<u8>(seed >> 16);
    }
    for (int k = 0; k < 16; ++k) group[k] = static_cast<u8>(((group[k] >> 4) % 5) << 4 | (group[k] & 15) % 13);
  }
  return raw;
}

void BM_XaSector(benchmark::State& state) {
  UseContext();
  gQueued = 0;
  const u8 coding = static_cast<u8>(state.range(0));
  const std::vector<u8> raw = NoiseSector(coding, 99);
  const XaCoding c = PC_XaCoding(coding);
  PC_XaQueueSector(raw.data(), -1, -1);  // creates the source
  gNewCount = 0;
  gCountNew = true;
  for (auto _ : state) {
    if (!PC_XaQueueSector(raw.data(), -1, -1)) state.SkipWithError("sector refused");
  }
  gCountNew = false;
  const double seconds = static_cast<double>(c.bytes / 2 / (c.stereo ? 2 : 1)) / c.rate;
  state.counters["xRealTime"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * seconds, benchmark::Counter::kIsRate);
  state.counters["allocs"] = static_cast<double>(gNewCount);
  PC_XaStop();
}
// 4-bit mono, 4-bit stereo, 4-bit stereo at 18,900 Hz, 8-bit mono, 8-bit stereo.
BENCHMARK(BM_XaSector)->ArgName("coding")->Arg(0x00)->Arg(0x01)->Arg(0x05)->Arg(0x10)->Arg(0x11)
    ->Unit(benchmark::kMicrosecond);

void BM_XaMovieBurst(benchmark::State& state) {
  UseContext();
  gQueued = 0;
  std::vector<std::vector<u8>> sectors;
  for (u32 i = 0; i < 12; ++i) sectors.push_back(NoiseSector(0x01, 1000 + i));
  PC_XaQueueSector(sectors[0].data(), -1, -1);
  gNewCount = 0;
  gCountNew = true;
  for (auto _ : state) {
    for (const std::vector<u8>& raw : sectors) PC_XaQueueSector(raw.data(), -1, -1);
    PC_XaEnsurePlaying();
  }
  gCountNew = false;
  state.counters["field"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.016683,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs"] = static_cast<double>(gNewCount);
  PC_XaStop();
}
BENCHMARK(BM_XaMovieBurst)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
