// The table-exact half of bench_gte, compiled as the Japanese edition.
#define KS_EDITION_JP 1

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_gte/bench_gte.h"
#include "host/gte/gte.h"

// Writes a table of 4096 entries, each a sine then a cosine scaled by 4096 and stored as two
// bytes, low byte first, to a file named by this process's id; names it in KS_GTE_EXACT and
// returns whether the Japanese copy loaded it.
bool BenchGtePrepareExactPath() {
  const std::string path = "/tmp/bench_gte_table_" + std::to_string(getpid()) + ".bin";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  for (int i = 0; i < 4096; ++i) {
    const double a = i * 0.0015339807878856412;
    for (const double v : {std::sin(a), std::cos(a)}) {
      // Values run from -4096 to 4096, and negatives keep their low 16 bits: -4096 is written as
      // 0x00, 0xF0.
      const long k = std::lround(4096.0 * v);
      std::fputc(static_cast<int>(k & 0xFF), f);
      std::fputc(static_cast<int>((k >> 8) & 0xFF), f);
    }
  }
  std::fclose(f);
  setenv("KS_GTE_EXACT", path.c_str(), 1);
  const jp::SVECTOR zero{};
  jp::MATRIX m{};
  jp::RotMatrix(&zero, &m);  // determines the switch: the table is read now
  // The file can go once the RotMatrix call above has read it.
  std::remove(path.c_str());
  return jp::PC_GteLoadSinCosTable(nullptr) == 1;
}

namespace {

void BM_RotMatrix_Exact(benchmark::State& state) {
  BenchGteRotMatrixLoop<jp::SVECTOR, jp::MATRIX, jp::RotMatrix>(state);
}
BENCHMARK(BM_RotMatrix_Exact);

}  // namespace
