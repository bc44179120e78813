#include "host/sound/seq_tick.h"

namespace KS_EDITION_NS {

// Default until the sequencer is built: no sequence plays, so a block of
// frames changes nothing.
void SeqTick(s32 /*frames*/) {}

}  // namespace KS_EDITION_NS
