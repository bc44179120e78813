// HD pack costs: the upload hash per MiB of pixel words, one region lookup
// over a full table of 512 regions (asked per textured triangle and band),
// and converting the largest image (8192 x 4096 RGBA) to console pixels.
#define KS_EDITION_US 1  // the benchmark drives the USA/Asia edition's copy

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "host/gpu/hd_pack.h"
#include "host/gpu/hd_upload.h"
#include "host/gpu/hires_vram.h"
#include "host/gpu/libgpu.h"

using namespace us;

namespace {

void BM_UploadHash(benchmark::State& state) {
  std::vector<u16> words(512 * 1024);  // 1 MiB
  std::mt19937 rng(3);
  for (u16& w : words) w = static_cast<u16>(rng());
  for (auto _ : state) benchmark::DoNotOptimize(PC_HdUploadHash(words.data(), static_cast<s64>(words.size())));
  state.SetBytesProcessed(static_cast<s64>(state.iterations()) * static_cast<s64>(words.size() * 2));
}
BENCHMARK(BM_UploadHash);

// 512 loaded, live regions tiled over video memory; the box asked lies in the
// last one, so the whole table is scanned.
void BM_RegionLookup(benchmark::State& state) {
  static std::vector<u16> pixels(64 * 64, 0x1234);
  static char source[] = "bench";
  gHdPack.hdPackEnvRead = 1;
  gHdPack.hdPackEnv = source;  // replacement on, as with KS_HD_PACK
  gInternalScale = 2;
  for (int i = 0; i < HD_MAX_REGIONS; i++) {
    HdRegion& r = gHdRegions[i];
    r.hash = static_cast<u64>(i) + 1;
    r.x = (i % 32) * 32, r.y = (i / 32) * 32, r.w = 32, r.h = 32;
    r.hdWidth = r.hdHeight = 64;
    r.hdPixels.store(pixels.data());
    r.live = 1;
    r.sourceDir = source;
  }
  gHdRegionCount = HD_MAX_REGIONS;
  const s32 tpage = GetTPage(1, 0, 960, 256);
  for (auto _ : state) benchmark::DoNotOptimize(PC_HdRegionLookup(tpage, 66, 120, 224, 250));
  gHdRegionCount = 0;
}
BENCHMARK(BM_RegionLookup);

void BM_ConvertLargest(benchmark::State& state) {
  const s32 count = kHdMaxSide * 4096;
  std::vector<u32> rgba(static_cast<size_t>(count));
  std::mt19937 rng(5);
  for (u32& p : rgba) p = rng();
  for (auto _ : state) {
    u16* out = PC_HdConvertRgba(rgba.data(), count);
    benchmark::DoNotOptimize(out);
    free(out);
  }
  state.SetItemsProcessed(static_cast<s64>(state.iterations()) * count);
}
BENCHMARK(BM_ConvertLargest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
