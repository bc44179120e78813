// Initial-data files: any bytes, against a small set of globals.
#include <cstdint>

#include "host/start/initial_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::uint8_t a[4], b[64], c[1];
  static const ks::InitialDataGlobal globals[] = {{"gA", a, sizeof a}, {"gB", b, sizeof b}, {"c", c, sizeof c}};
  ks::ApplyInitialData(data, size, ks::Edition::UsaAsia, globals, 3, "fuzz");
  return 0;
}
