/*
 * Writes one notice to standard error and returns 0 at once.
 */
#include "host/start/region_main.h"

#include <cstdio>

#include "editions/editions.h"

int PC_RegionMain(int, char**) {
  fprintf(stderr, "PC_RegionMain: start-up not built yet\n");
  return 0;
}
