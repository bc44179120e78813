/*
 * Counts the CPUs this process may run on from its affinity mask, or 0 when the mask cannot be
 * read.
 */
#include <sched.h>

#include "host/platform/platform.h"

namespace platform {

int UsableCpuCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  return CPU_COUNT(&set);
}

}  // namespace platform
