// ks-tone: renders a looping sine tone through the sound library's real path
// (SsInit, PC_SpuVoiceStart with an ADSR envelope, key off, AudioUpdate with
// the block mixer and, on request, the reverb unit).
//
//   ks-tone OUT.wav [--seconds S] [--hz F] [--reverb]
//       captures the mixer's blocks into OUT.wav (16-bit stereo, 44,100 Hz)
//   ks-tone --openal [--seconds S] [--hz F] [--reverb]
//       plays on the default OpenAL device in real time; with OpenAL Soft's
//       wave writer (ALSOFT_DRIVERS=wave and a [wave] file= setting in the
//       file named by ALSOFT_CONF) the device output lands in a file
#include <SDL.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/sound/al_backend.h"
#include "host/sound/spu_mixer.h"
#include "host/sound/spu_voice.h"
#include "host/sound/ss_audio.h"
#include "tools/common/cli_args.h"
#include "tools/tonegen/wav_capture.h"

using namespace KS_EDITION_NS;

namespace {

constexpr int kPeriod = 128;               // samples of one sine period in the PCM
constexpr int kPeriods = 8;                // the first is played once, the other seven loop
constexpr u16 kAdsr1 = (8 << 10) | (6 << 4) | 11;         // linear attack, decay to 24576
constexpr u16 kAdsr2 = (31 << 8) | (3 << 6) | 0x20 | 10;  // held sustain, exponential release
constexpr double kReleaseSeconds = 0.25;

// A whole argument as a finite number.
bool ParseNumber(const char* text, double* out) { return kstools::ParseReal(text, -DBL_MAX, DBL_MAX, out); }

int Usage() {
  fprintf(stderr,
          "usage: ks-tone OUT.wav [--seconds S] [--hz F] [--reverb]\n"
          "       ks-tone --openal [--seconds S] [--hz F] [--reverb]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* out = nullptr;
  bool openal = false, reverb = false;
  double seconds = 2.0, hz = 440.0;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--openal")) {
      openal = true;
    } else if (!strcmp(argv[i], "--reverb")) {
      reverb = true;
    } else if (!strcmp(argv[i], "--seconds") && i + 1 < argc) {
      if (!ParseNumber(argv[++i], &seconds)) return Usage();
    } else if (!strcmp(argv[i], "--hz") && i + 1 < argc) {
      if (!ParseNumber(argv[++i], &hz)) hz = 0;  // reported as out of range below
    } else if (argv[i][0] != '-' && !out) {
      out = argv[i];
    } else {
      return Usage();
    }
  }
  // The pitch step plays one 128-sample period per output period of the tone.
  const double step = hz * kPeriod * 4096.0 / SPU_MIX_RATE;
  // Written so that NaN fails every test: it is no number in range.
  const bool stepOk = step >= 1 && step <= SPU_STEP_MAX;
  if ((!out && !openal) || !(seconds > 0 && seconds <= 600) || !stepOk) {
    if (!stepOk) fprintf(stderr, "ks-tone: --hz must lie between 11 and 1378\n");
    return Usage();
  }

  if (!openal) {
    if (!kscapture::Begin(out)) {
      fprintf(stderr, "ks-tone: %s\n", kscapture::Error());
      return kscapture::Refused() ? 2 : 1;
    }
  }

  SsInit();
  if (!gAlContext) {
    fprintf(stderr, "ks-tone: no OpenAL device\n");
    if (!openal) kscapture::Finish(false);
    return 1;
  }
  SsSetMVol(127, 127);
  if (reverb) {
    SsUtReverbOn();
    SsUtSetReverbDepth(60, 60);
  }

  std::vector<s16> pcm(kPeriod * kPeriods);
  for (size_t i = 0; i < pcm.size(); ++i) {
    pcm[i] = static_cast<s16>(std::lround(24000.0 * std::sin(2.0 * M_PI * static_cast<double>(i) / kPeriod)));
  }
  PC_SpuVoiceStart(0, pcm.data(), static_cast<s32>(pcm.size()), kPeriod, static_cast<s32>(pcm.size()),
                   static_cast<u32>(std::lround(step)), 0.7f, 0.7f, kAdsr1, kAdsr2, reverb ? 1 : 0);
  PC_SpuVoiceSetInfo(0, 0, 0, 69);

  const u32 held = static_cast<u32>(seconds * SPU_MIX_RATE);
  const u32 total = held + static_cast<u32>(kReleaseSeconds * SPU_MIX_RATE);
  if (openal) {
    // Real time: one update per video field, as VSync would call it.
    const Uint32 start = SDL_GetTicks();
    bool released = false;
    for (Uint32 t = 0; t < total * 1000.0 / SPU_MIX_RATE; t = SDL_GetTicks() - start) {
      if (!released && t >= held * 1000.0 / SPU_MIX_RATE) {
        PC_SpuVoiceKeyOff(0);
        released = true;
      }
      AudioUpdate();
      SDL_Delay(16);
    }
    SDL_Delay(200);  // let the queued blocks play out
    // The game never closes the device; the tool does, so that a wave writer
    // finishes its file.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(gAlContext);
    alcCloseDevice(gAlDevice);
    fprintf(stderr, "ks-tone: played %.2f s at %.1f Hz\n", static_cast<double>(total) / SPU_MIX_RATE, hz);
    return 0;
  }

  while (kscapture::CapturedFrames() < held) AudioUpdate();
  PC_SpuVoiceKeyOff(0);
  const u32 end = kscapture::CapturedFrames() + (total - held);
  while (kscapture::CapturedFrames() < end) AudioUpdate();

  if (!kscapture::Finish()) {
    fprintf(stderr, "ks-tone: %s\n", kscapture::Error());
    return 1;
  }
  fprintf(stderr, "ks-tone: wrote %s (%u frames, 44100 Hz stereo, %.1f Hz)\n", out, kscapture::CapturedFrames(), hz);
  return 0;
}
