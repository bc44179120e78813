// Default until the options overlay is built: no return to the title is
// ever pending.
#include "logic/saves/title_entries.h"

namespace KS_EDITION_NS {

void CheckReturnToTitle() {}

}  // namespace KS_EDITION_NS
