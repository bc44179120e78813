// HD packs: the upload hook that registers uploaded pictures for replacement.
#pragma once

#include "editions/edition.h"
#include "host/gpu/gpu_types.h"

namespace KS_EDITION_NS {

// Called by LoadImage after the copy (not during a trace replay); pixels are
// the caller's w x h words.
void PC_HdOnLoadImage(const RECT* rect, const u16* pixels);

}  // namespace KS_EDITION_NS
