// Default until the XA feeder lands: no stream to pump.
#include "host/start/xa_pump.h"

namespace KS_EDITION_NS {

void PC_PumpXa() {}

}  // namespace KS_EDITION_NS
