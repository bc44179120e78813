// GPU trace replay: any bytes, read as a trace at internal scale 2 with two
// band threads, must end in a result or a refusal, never a crash; the replay
// poisons what no record supplied, so a read past a record is reported too.
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/gpu/trace.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("KS_INTERNAL_SCALE", "2", 1);
  setenv("KS_RASTER_THREADS", "2", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  FILE* f = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (!f) return 0;
  const int status = us::PC_GpuTraceReplayFile(f, "fuzz input");
  if (status != 0 && status != 2) __builtin_trap();
  return 0;
}
