// The console calls the PC does not need answer as the console does.
#include <gtest/gtest.h>

#include <vector>

#include "base/edition.h"
#include "host/start/console_stubs.h"

#define ConsoleStubs KS_EDITION_NAME(ConsoleStubs)

namespace KS_EDITION_NS {
namespace {

// DecDCTout zeroes exactly the count of words it is given. With eight words of 0xdeadbeef and a
// count of 5, words 0 to 4 become 0 and words 5 to 7 keep the pattern. A count of 0 or below, or a
// null buffer, writes nothing.
TEST(ConsoleStubs, DecodeOutClearsExactlyTheWordsAsked) {
  std::vector<u32> buffer(8, 0xdeadbeef);
  DecDCTout(buffer.data(), 5);
  EXPECT_EQ(buffer, (std::vector<u32>{0, 0, 0, 0, 0, 0xdeadbeef, 0xdeadbeef, 0xdeadbeef}));
  buffer.assign(8, 0xdeadbeef);
  DecDCTout(buffer.data(), 0);
  DecDCTout(buffer.data(), -4);
  EXPECT_EQ(buffer, std::vector<u32>(8, 0xdeadbeef));
  DecDCTout(nullptr, 100);  // nothing to clear
}

TEST(ConsoleStubs, CallsAnswerAsTheConsoleDoesOnSuccess) {
  // A stereo setting and an even mono setting are both accepted, and both return 1.
  CdlATV stereo = {127, 0, 127, 0}, mono = {79, 79, 79, 79};
  EXPECT_EQ(CdMix(&stereo), 1);
  EXPECT_EQ(CdMix(&mono), 1);
  EXPECT_EQ(DecDCToutCallback(nullptr), 0);
  EXPECT_EQ(DecDCTvlc(nullptr, nullptr), 0);
  EXPECT_EQ(StFreeRing(nullptr), 0u);
  EXPECT_EQ(SpuClearReverbWorkArea(4), 0);
  EXPECT_EQ(ConsoleStubA(0), 0);
  EXPECT_EQ(ConsoleStubB(0), 0);
  EXPECT_EQ(ConsoleStubC(0), 0);
  EXPECT_EQ(ConsoleStubD(0), 0);
  EXPECT_EQ(ConsoleStubE(0x1010, 0x10000), 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
