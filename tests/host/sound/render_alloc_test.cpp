// The block render path must not allocate: it runs inside every VSync.
#include <gtest/gtest.h>

#include <vector>

#include "host/sound/spu_mixer.h"
#include "tests/host/sound/sound_test_helpers.h"

// The counting operator new, once for the program (this file is compiled
// for both editions).
#if defined(KS_EDITION_US)
#include "tests/support/new_counter.h"
#else
extern bool gCountNew;
extern long gNewCount;
#endif

namespace KS_EDITION_NS {
namespace {

TEST(KS_EDITION_NAME(SpuRenderPath), AllocatesNothing) {
  std::vector<s16> pcm(4096);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<s16>((i * 37) % 20000 - 10000);
  for (u32 v = 0; v < SPU_VOICES; ++v) StartHeld(v, pcm.data(), 4096, 100, 4096, 3000 + 200 * v, 0.3f, 0.3f, v & 1);
  PC_SpuSetReverb(1, 0.5f);
  gNewCount = 0;
  gCountNew = true;
  for (int b = 0; b < 50; ++b) PC_SpuRenderBlock();
  gCountNew = false;
  EXPECT_EQ(gNewCount, 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
