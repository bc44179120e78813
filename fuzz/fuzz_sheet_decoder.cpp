// The sliced picture decoder: any block, in an exact-size buffer, decodes
// to its end without reading past the block, uploads and goes idle.
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/start/kernel.h"
#include "logic/core/game_object.h"
#include "logic/render/sliced_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace us;
  const std::vector<u8> block(data, data + size);
  StartSheetDecode(block.data(), block.size());
  for (int frame = 0; gDecoderObject.kind != 0; ++frame) {
    if (frame > 100000) __builtin_trap();  // every frame makes progress
    ResetRCnt(1);
    RunDecoderObject();
  }
  if (gDecoderBusy != 0) __builtin_trap();
  return 0;
}
