// HD pack discovery.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

// 1 when an HD pack is enabled or a language pack has a backgrounds folder.
s32 PC_HdAnySource();

}  // namespace KS_EDITION_NS
