#include "host/sound/ss_audio.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "host/platform/verbose.h"

#include "host/sound/al_backend.h"
#include "host/sound/seq_slots.h"
#include "host/sound/spu_mixer.h"
#include "host/sound/spu_voice.h"
#include "host/sound/vab_bank.h"
#include "host/sound/voice_slots.h"
#include "host/sound/xa_stream.h"

namespace KS_EDITION_NS {

ALCdevice* gAlDevice;
ALCcontext* gAlContext;
s16 gMasterVolL = 127;
s16 gMasterVolR = 127;
s32 gReverbOn;
float gReverbDepth = 1.0f;
s32 gVoicesLogCount;

namespace {

const PC_AlBackend* gAlOpenedBy;  // the calls that opened gAlDevice

// Every 10th update while the sequence log is open: the sounding voices.
void VoicesReport(FILE* log, s32 active) {
  if (++gVoicesLogCount % 10 != 0) return;
  int seqPlaying = 0;
  for (const SeqSlot& s : gSeqSlots) {
    if (s.open && s.playing) seqPlaying = 1;
  }
  fprintf(log,
          "[voices] t=%ums activeSeq=%d seqPlaying=%d ons=%d offs=%d mvol=%d/%d reverbOn=%d depth=%.2f | "
          "seqSetIdx=%d seqCurrentID=%u\n",
          static_cast<unsigned>(SDL_GetTicks()), active, seqPlaying, gSeqNotesOn, gSeqVoicesOff, gMasterVolL,
          gMasterVolR, gReverbOn, gReverbDepth, gSeqDriverWords().setIndex,
          static_cast<unsigned>(gSeqDriverWords().currentId));
  for (u32 v = 0; v < SPU_VOICES; ++v) {
    if (!PC_SpuVoiceActive(v)) continue;
    const VoiceSlot& slot = gVoiceSlots[v];
    fprintf(log, "    voice=%d ownSeq=%d ch=%d note=%d %s\n", static_cast<int>(v), slot.ownSeq, slot.ch, slot.note,
            PC_SpuVoiceReleased(v) ? "releasing" : "HELD");
  }
  fflush(log);
}

// Standard error, held in a file while the audio libraries open a device.
// Without any device OpenAL Soft and ALSA under it report each backend and
// card they tried, a run of lines the player can do nothing about; they are
// kept back and one line says the game goes on without sound (KS_VERBOSE
// lets them through). A device that opens passes on whatever they wrote.
struct HeldStderr {
  std::FILE* held = nullptr;
  int saved = -1;  // the real standard error while held
};

HeldStderr HoldStderr() {
  HeldStderr h;
  std::fflush(stderr);
  h.held = std::tmpfile();
  if (!h.held) return h;  // nowhere to hold it: the lines go out as they come
  h.saved = dup(STDERR_FILENO);
  if (h.saved >= 0 && dup2(fileno(h.held), STDERR_FILENO) >= 0) return h;
  if (h.saved >= 0) close(h.saved);
  h.saved = -1;
  return h;
}

// Gives standard error back, with what was written meanwhile when `pass`.
void ReleaseStderr(HeldStderr& h, bool pass) {
  if (h.saved >= 0) {
    std::fflush(stderr);
    dup2(h.saved, STDERR_FILENO);
    close(h.saved);
    if (pass) {
      std::rewind(h.held);
      char block[4096];
      for (std::size_t n; (n = std::fread(block, 1, sizeof block, h.held)) > 0;) std::fwrite(block, 1, n, stderr);
      std::fflush(stderr);
    }
  }
  if (h.held) std::fclose(h.held);
}

ALCdevice* OpenDevice(const PC_AlBackend& al) {
  HeldStderr h = HoldStderr();
  ALCdevice* device = al.openDevice(nullptr);
  ReleaseStderr(h, device || PC_Verbose());
  if (!device)
    std::fprintf(stderr, "[sound] no audio device could be opened -- the game goes on without sound%s\n",
                 PC_Verbose() ? "" : " (KS_VERBOSE=1 shows the audio library's messages)");
  return device;
}

}  // namespace

void SsInit() {
  const PC_AlBackend& al = *gAlBackend;
  // Called again on an open device (the game reset), the device and its
  // context stay: the mixer's and the stream's sources belong to that
  // context, and opening another would leave the first one open with its
  // mixing thread, and those sources naming nothing. A device left without
  // a context, or opened through other calls, is closed first.
  if (gAlDevice && (!gAlContext || gAlOpenedBy != &al)) PC_SsClose();
  if (!gAlDevice) {
    gAlDevice = OpenDevice(al);
    if (!gAlDevice) return;  // no device: the library runs without sound
    gAlOpenedBy = &al;
    // Every way out of the program (the quit dialog, the window's close,
    // Escape, a fatal dialog, the smoke and soak runs) ends in exit().
    static bool closeAtExit = false;
    if (!closeAtExit) closeAtExit = std::atexit(PC_SsClose) == 0;
    gAlContext = al.createContext(gAlDevice, nullptr);
  }
  al.makeContextCurrent(gAlContext);
  for (VabBank& bank : gVabBanks) bank = VabBank{};
  for (VoiceSlot& slot : gVoiceSlots) {
    slot = VoiceSlot{};
    slot.ownSeq = -1;
  }
}

void PC_SsClose() {
  if (!gAlDevice) return;
  const PC_AlBackend& al = *gAlOpenedBy;  // closed through the calls that opened it
  if (gAlContext) {
    if (al.makeContextCurrent) al.makeContextCurrent(nullptr);
    if (al.destroyContext) al.destroyContext(gAlContext);
  }
  if (al.closeDevice) al.closeDevice(gAlDevice);
  gAlContext = nullptr;
  gAlDevice = nullptr;
  gAlOpenedBy = nullptr;
}

void SsSetMVol(s16 volL, s16 volR) {
  gMasterVolL = volL;
  gMasterVolR = volR;
  if (gAlContext) gAlBackend->listenerf(AL_GAIN, static_cast<float>((volL + volR) / 2) / 127.0f);
}

void SsSetSerialVol(s16 /*channel*/, s16 volL, s16 volR) { PC_XaSetGain(volL, volR); }

void SsUtReverbOn() { gReverbOn = 1; }

void SsUtSetReverbDepth(s16 depthL, s16 depthR) {
  const s32 s = depthL + depthR;
  gReverbDepth = s < -1 ? 0.0f : s > 255 ? 1.0f : static_cast<float>(s / 2) / 127.0f;
}

void AudioUpdate() {
  PC_SpuSetMasterVolume(gMasterVolL, gMasterVolR);
  PC_SpuSetReverb(gReverbOn, gReverbDepth);
  PC_SpuMix();
  s32 active = 0;
  for (u32 v = 0; v < SPU_VOICES; ++v) active += PC_SpuVoiceActive(v) ? 1 : 0;
  if (FILE* log = PC_SeqLogFile()) VoicesReport(log, active);
}

void SsStart() {}
void SsSetTickMode(s32 /*mode*/) {}
void SsSetTableSize(char* /*table*/, s16 /*s*/, s16 /*t*/) {}
s16 SsSetReservedVoice(s16 voices) { return voices; }
s16 SsUtSetReverbType(s16 /*type*/) { return 0; }
void SsSetMono() {}
void SsSetStereo() {}
void SsSetSerialAttr(s16 /*channel*/, s16 /*attribute*/, s16 /*on*/) {}

}  // namespace KS_EDITION_NS
