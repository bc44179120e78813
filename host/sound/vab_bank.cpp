#include "host/sound/vab_bank.h"

namespace KS_EDITION_NS {

VabBank gVabBanks[VAB_BANKS];

}  // namespace KS_EDITION_NS
