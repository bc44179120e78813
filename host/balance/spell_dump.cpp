/*
 * An empty spell dump: every call returns at once and writes nothing.
 */
#include "host/balance/spell_dump.h"

namespace KS_EDITION_NS {

void PC_SpellDump(int, int, int, int, int, int, const u8*) {}

}  // namespace KS_EDITION_NS
