#include "host/sound/xa_stream.h"

namespace KS_EDITION_NS {

// Default until the XA stream lands: nothing is ever queued.
void PC_XaStop() {}

}  // namespace KS_EDITION_NS
