#include <cstdio>

#include "editions/edition.h"
#include "editions/editions.h"

namespace KS_EDITION_NS {

// Default until GPU traces land: a replay cannot run.
int PC_GpuTraceReplay(const char* path) {
  fprintf(stderr, "[gpu-trace] cannot replay '%s': trace replay is not available in this build\n", path);
  return 2;
}

}  // namespace KS_EDITION_NS
