#include "host/sound/seq_slots.h"

#include "host/start/switches.h"

namespace KS_EDITION_NS {

SeqSlot gSeqSlots[SEQ_SLOTS];
s32 gSeqNotesOn;
s32 gSeqVoicesOff;

FILE* PC_SeqLogFile() {
  static int decided = 0;
  static FILE* log = nullptr;
  if (!decided) {
    decided = 1;
    if (ks::EnvValue("KS_SEQ_LOG")) log = fopen("ks_seq_log.txt", "w");
  }
  return log;
}

}  // namespace KS_EDITION_NS
