// Default until the save screens are built: nothing waits on card events yet.
#include "logic/saves/card_events.h"

namespace KS_EDITION_NS {

void OpenCardEvents() {}

}  // namespace KS_EDITION_NS
