// KS_SPU_DUMPVAG: every decoded VAG written as "ks_vag_<bank>_<vag>.wav"
// (mono, 44,100 Hz) with a row in "ks_vag_manifest.csv", in the working
// directory. The switch is read at the first decoded VAG. A WAV that is not
// written (refused, as a folder in the way or a file the process reads, or
// failed) is said in one line, "[vagdump] cannot write 'NAME': WHY".
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

void PC_VagDump(s32 vab, s32 vag, const s16* pcm, s32 len, s32 loopS, s32 loopE);

}  // namespace KS_EDITION_NS
