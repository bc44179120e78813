// Shared by the two halves of bench_gte: the USA/Asia copy of the geometry
// engine runs the float path, the Japanese copy the table-exact path.
#pragma once

#include <benchmark/benchmark.h>

#include "base/types.h"

inline constexpr int kBenchGteInputs = 1024;

// Heap allocations made so far by this program.
long BenchGteAllocations();

// Reports the allocations per iteration since `before` as the `allocs` counter.
void BenchGteReportAllocations(benchmark::State& state, long before);

// Writes a synthetic sine/cosine table, names it in KS_GTE_EXACT and makes the
// Japanese copy take the exact path. Call after the USA/Asia copy has chosen
// the float path.
bool BenchGtePrepareExactPath();

// RotMatrix over a spread of angles, one call per iteration.
template <typename Svector, typename Matrix, Matrix* (*Rotate)(const Svector*, Matrix*)>
void BenchGteRotMatrixLoop(benchmark::State& state) {
  Svector angles[kBenchGteInputs];
  for (int k = 0; k < kBenchGteInputs; ++k)
    angles[k] = Svector{static_cast<s16>(k * 7 - 3000), static_cast<s16>(k * 13), static_cast<s16>(-k * 5), 0};
  Matrix m{};
  int i = 0;
  const long before = BenchGteAllocations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Rotate(&angles[i], &m));
    benchmark::ClobberMemory();
    i = (i + 1) & (kBenchGteInputs - 1);
  }
  BenchGteReportAllocations(state, before);
}
