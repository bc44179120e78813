// Every edition global the initial-data file fills, by the identifier its
// record carries, and the work done once they are in. The process-wide
// loader reaches them through the edition entries (editions/editions.h).
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "host/start/initial_data.h"

namespace KS_EDITION_NS {

const ks::InitialDataGlobal* InitialDataGlobals(std::size_t* count);
void FinishInitialData();

}  // namespace KS_EDITION_NS
