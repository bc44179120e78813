// The block render path must not allocate: it runs inside every VSync.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "host/sound/spu_mixer.h"
#include "tests/host/sound/sound_test_helpers.h"

// Counts operator new while a test asks for it. Defined once for the program
// (this file is compiled for both editions).
extern bool gCountNew;
extern long gNewCount;

#if defined(KS_EDITION_US)
bool gCountNew;
long gNewCount;

void* operator new(std::size_t size) {
  if (gCountNew) ++gNewCount;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // our new is malloc
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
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
