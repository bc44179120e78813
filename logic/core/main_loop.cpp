#include "editions/edition.h"
#include "editions/editions.h"

namespace KS_EDITION_NS {

// Until the game core lands, the main loop idles.
[[noreturn]] void RunMainLoop() {
  for (;;) {
  }
}

}  // namespace KS_EDITION_NS
