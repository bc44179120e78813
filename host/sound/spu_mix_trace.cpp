// Per-block CSV trace of the voice mixer (KS_SPU_TRACE): every active voice's
// state and the mixer's globals, written after the sequencer tick and before
// the block is rendered.
#include "host/platform/log_file.h"
#include "host/platform/switches.h"
#include "host/sound/spu_mixer.h"
#include "host/sound/spu_voice.h"

namespace KS_EDITION_NS {

// Any non-null result for KS_SPU_TRACE turns the trace on; PC_SpuMix writes rows only while
// traceState is 1.
void PC_SpuTraceDecide() { gSpuMixer.traceState = ks::EnvValue("KS_SPU_TRACE") ? 1 : 0; }

// On the first call, opens both CSV files and writes their headers. If either file fails to open,
// traceState drops to 0 and no rows are ever written.
void PC_SpuTraceBlock() {
  SpuMixer& m = gSpuMixer;
  if (!m.traceVoices || !m.traceGlobals) {
    if (!m.traceVoices) m.traceVoices = platform::OpenLogFile("ks_spu_voices_ours.csv");
    if (!m.traceGlobals) m.traceGlobals = platform::OpenLogFile("ks_spu_globals_ours.csv");
    if (!m.traceVoices || !m.traceGlobals) {
      m.traceState = 0;
      return;
    }
    fputs("block,voice,vag,prog,note,step,sampleHz,gainL,gainR,adsrVol,adsrPhase,len,loopS,loopE,loops\n",
          m.traceVoices);
    fputs("block,revOn,revDepth,masterL,masterR,nActive\n", m.traceGlobals);
  }
  int active = 0;
  for (u32 i = 0; i < SPU_VOICES; ++i) {
    const SpuVoice& v = gSpuVoices[i];
    if (!v.active) continue;
    // One row per active voice. sampleHz is step × 44100 / 4096, so step 4096 gives 44100.0 and
    // step 2048 gives 22050.0; loops is 1 when loopE > loopS.
    fprintf(m.traceVoices, "%ld,%d,%d,%d,%d,%u,%.1f,%.4f,%.4f,%d,%d,%d,%d,%d,%d\n",
            static_cast<long>(m.traceBlock), static_cast<int>(i), v.vag, v.prog, v.note, v.step,
            v.step * 44100.0 / 4096.0, v.gainL, v.gainR, v.adsrVol, v.adsrPhase, v.len, v.loopS, v.loopE,
            v.loopE > v.loopS ? 1 : 0);
    ++active;
  }
  // nActive counts the voice rows just written for this block.
  fprintf(m.traceGlobals, "%ld,%d,%.4f,%.4f,%.4f,%d\n", static_cast<long>(m.traceBlock), m.revOn, m.revDepth,
          m.masterL, m.masterR, active);
  fflush(m.traceVoices);
  fflush(m.traceGlobals);
  // The block number is shared by the voice rows and the global row of the same block.
  ++m.traceBlock;
}

}  // namespace KS_EDITION_NS
