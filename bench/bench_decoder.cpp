// The sliced picture decoder on a sprite sheet of mixed content (runs,
// repeats, noise), on the real clock: "bytes_per_second" of output when the
// whole sheet goes in one call, with the root counter read after every item
// as in the game; and "frames" per sheet when each frame restarts the
// counter as the frame driver does.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <vector>

#include "host/start/kernel.h"
#include "logic/core/game_object.h"
#include "logic/render/sliced_decoder.h"
#include "tools/discbuilder/lz_encode.h"

namespace {

using namespace KS_EDITION_NS;

const std::vector<u8>& SheetBlock() {
  static const std::vector<u8> block = [] {
    std::vector<u8> sheet(SHEET_BYTES);
    std::uint32_t seed = 99;
    for (std::size_t i = 0; i < sheet.size(); ++i) {
      seed = seed * 1103515245u + 12345u;
      sheet[i] = (i / 1024) % 4 == 0 ? static_cast<u8>(seed >> 24) : static_cast<u8>((i % 48) < 24 ? 0x11 : i / 96);
    }
    return ksdisc::LzBlock(ksdisc::EncodeSheetLz(sheet));
  }();
  return block;
}

int DecodeSheet() {
  const std::vector<u8>& block = SheetBlock();
  StartSheetDecode(block.data(), block.size());
  int frames = 0;
  while (gDecoderObject.kind != 0) {
    ResetRCnt(1);
    RunDecoderObject();
    ++frames;
  }
  return frames;
}

void BM_DecoderSheet(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) frames += DecodeSheet();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * SHEET_BYTES);
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["block_bytes"] = static_cast<double>(SheetBlock().size());
}
BENCHMARK(BM_DecoderSheet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
