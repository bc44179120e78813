// Geometry engine: nanoseconds per vertex of RotTransPers and RotTransPers4,
// and per call of RotMatrix on the float path (this file, the USA/Asia copy)
// and the table-exact path (bench_gte/exact_path.cpp, the Japanese copy).
// The `allocs` counter is the number of heap allocations per iteration.
#define KS_EDITION_US 1

// The counting operator new below pairs with free(); GCC cannot see that.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bench/bench_gte/bench_gte.h"
#include "host/gte/gte.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

long BenchGteAllocations() { return gAllocations.load(std::memory_order_relaxed); }

void BenchGteReportAllocations(benchmark::State& state, long before) {
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(BenchGteAllocations() - before), benchmark::Counter::kAvgIterations);
}

namespace {

// Vertices spread over a map-sized box.
struct Mesh {
  us::SVECTOR v[kBenchGteInputs];
  Mesh() {
    for (int i = 0; i < kBenchGteInputs; ++i)
      v[i] = us::SVECTOR{static_cast<s16>((i * 37) % 640 - 320), static_cast<s16>((i * 11) % 200 - 100),
                         static_cast<s16>((i * 53) % 400 - 200), 0};
  }
};
const Mesh kMesh;

// A camera like the map's: pitched and turned, the scene in front of it.
void SetUpCamera() {
  us::InitGeom();
  us::SetGeomOffset(160, 120);
  us::SetGeomScreen(512);
  const us::SVECTOR angles{300, 700, 0, 0};
  us::MATRIX m{};
  us::RotMatrix(&angles, &m);
  m.t[2] = 1200;
  us::SetRotMatrix(&m);
  us::SetTransMatrix(&m);
}

void BM_RotTransPers(benchmark::State& state) {
  SetUpCamera();
  long sxy = 0, p = 0, flag = 0;
  int i = 0;
  const long before = BenchGteAllocations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(us::RotTransPers(&kMesh.v[i], &sxy, &p, &flag));
    benchmark::DoNotOptimize(sxy);
    i = (i + 1) & (kBenchGteInputs - 1);
  }
  BenchGteReportAllocations(state, before);
}
BENCHMARK(BM_RotTransPers);

void BM_RotTransPers4(benchmark::State& state) {
  SetUpCamera();
  long s0 = 0, s1 = 0, s2 = 0, s3 = 0, p = 0, flag = 0;
  int i = 0;
  const long before = BenchGteAllocations();
  for (auto _ : state) {
    const us::SVECTOR* v = &kMesh.v[i];
    benchmark::DoNotOptimize(us::RotTransPers4(&v[0], &v[1], &v[2], &v[3], &s0, &s1, &s2, &s3, &p, &flag));
    benchmark::DoNotOptimize(s3);
    i = (i + 4) & (kBenchGteInputs - 1);
  }
  BenchGteReportAllocations(state, before);
  state.counters["per_vertex"] =
      benchmark::Counter(4, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RotTransPers4);

void BM_RotMatrix_Float(benchmark::State& state) {
  BenchGteRotMatrixLoop<us::SVECTOR, us::MATRIX, us::RotMatrix>(state);
}
BENCHMARK(BM_RotMatrix_Float);

}  // namespace

int main(int argc, char** argv) {
  for (const char* v : {"KS_GTE_EXACT", "KS_GTE_EXACT_CHECK", "KS_GTE_AB", "KS_GTE_AB_USE"}) unsetenv(v);
  const us::SVECTOR zero{};
  us::MATRIX m{};
  us::RotMatrix(&zero, &m);  // the USA/Asia copy settles on the float path
  if (!BenchGtePrepareExactPath()) {
    std::fprintf(stderr, "bench_gte: could not load the synthetic sin/cos table\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
