// Console kernel services: card events, root counters on a test clock with
// the AI checks' fixed costs, and the random-number generator.
#include <gtest/gtest.h>

#include "base/edition.h"
#include "host/start/card.h"
#include "host/start/kernel.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_support.h"

using kstest::FakeClock;
using kstest::ScopedEnv;

#define Events KS_EDITION_NAME(Events)
#define RootCounters KS_EDITION_NAME(RootCounters)
#define ConsoleRandom KS_EDITION_NAME(ConsoleRandom)

namespace KS_EDITION_NS {
namespace {

// The game's eight card events, as its graphics start-up opens them.
struct CardEvents {
  s32 id[2][4];  // [software, hardware][I/O end, error, time-out, new card]
  CardEvents() {
    const u32 classes[2] = {kEventClassSwCard, kEventClassHwCard};
    const s32 types[4] = {kEventIoEnd, kEventError, kEventTimeout, kEventNewCard};
    for (int c = 0; c < 2; ++c) {
      for (int t = 0; t < 4; ++t) id[c][t] = OpenEvent(classes[c], types[t], 0x2000, nullptr);
    }
  }
  void EnableAll() {
    for (auto& row : id) {
      for (s32 e : row) EXPECT_EQ(EnableEvent(e), 1);
    }
  }
};

TEST(Events, NewCardFiresOnceForBothCardClassesAndNothingElse) {
  CardEvents ev;
  EXPECT_EQ(ev.id[0][0], 0);
  EXPECT_EQ(ev.id[1][3], 7);
  ev.EnableAll();
  for (auto& row : ev.id) {
    for (s32 e : row) EXPECT_EQ(TestEvent(e), 0) << e;
  }
  EXPECT_EQ(StartCARD(), 1);
  for (int c = 0; c < 2; ++c) {
    for (int t = 0; t < 4; ++t) EXPECT_EQ(TestEvent(ev.id[c][t]), t == 3 ? 1 : 0) << c << "," << t;
  }
  for (auto& row : ev.id) {
    for (s32 e : row) EXPECT_EQ(TestEvent(e), 0) << e;  // reported once
  }
  EXPECT_EQ(_card_info(0), 0);
  EXPECT_EQ(TestEvent(ev.id[0][0]), 1);
  EXPECT_EQ(TestEvent(ev.id[1][0]), 1);
  EXPECT_EQ(TestEvent(ev.id[0][3]), 0);
}

TEST(Events, AnEventFiredBeforeItIsEnabledIsReportedAfterwards) {
  const s32 io = OpenEvent(kEventClassSwCard, kEventIoEnd, 0x2000, nullptr);
  const s32 other = OpenEvent(2, kEventIoEnd, 0x2000, nullptr);  // not a card class
  _card_load(0);
  EXPECT_EQ(TestEvent(io), 0);
  EXPECT_EQ(EnableEvent(io), 1);
  EXPECT_EQ(EnableEvent(other), 1);
  EXPECT_EQ(TestEvent(io), 1);
  EXPECT_EQ(TestEvent(io), 0);
  _card_clear(0);
  EXPECT_EQ(TestEvent(other), 0);
  EXPECT_EQ(TestEvent(io), 1);
}

TEST(Events, SixteenSlotsThenRefusalAndInvalidIds) {
  EXPECT_EQ(EnableEvent(0), -1);  // nothing handed out yet
  EXPECT_EQ(TestEvent(0), 0);
  for (s32 i = 0; i < 16; ++i) EXPECT_EQ(OpenEvent(kEventClassSwCard, kEventIoEnd, 0, nullptr), i);
  EXPECT_EQ(OpenEvent(kEventClassSwCard, kEventIoEnd, 0, nullptr), -1);
  for (s32 id : {-1, 16, 1000}) {
    EXPECT_EQ(EnableEvent(id), -1) << id;
    EXPECT_EQ(TestEvent(id), 0) << id;
  }
}

TEST(RootCounters, HostTimeAtTheTickRatePerCounter) {
  FakeClock clock(1000);
  EXPECT_EQ(GetRCnt(0), 15734);  // never reset: measured from the clock's origin
  EXPECT_EQ(ResetRCnt(1), 0);
  clock.AdvanceMs(10);
  EXPECT_EQ(GetRCnt(1), 157);     // 0.010 s x 15,734
  EXPECT_EQ(GetRCnt(0), 15891);   // counter 0 keeps running
  EXPECT_EQ(GetRCnt(0xf2000001), 157);  // only bit 0 of spec picks the counter
  ResetRCnt(0);
  clock.AdvanceNs(63557);  // a little over one tick
  EXPECT_EQ(GetRCnt(0), 1);
}

TEST(RootCounters, AiBudgetChecksCostTheSameOnEveryHost) {
  FakeClock clock(1000);
  ResetRCnt(1);
  clock.AdvanceMs(500);  // a slow host: host time would be far past the budget
  EXPECT_EQ(PC_GetRCntCharged(1, 400, PC_AiCheckCost(400, 0, true)), 30);
  EXPECT_EQ(PC_GetRCntCharged(1, 400, PC_AiCheckCost(400, 2, false)), 60);
  EXPECT_EQ(PC_GetRCntCharged(1, 400, PC_AiCheckCost(400, 5, false)), 90);
  ResetRCnt(1);
  int checks = 0;
  while (PC_GetRCntCharged(1, 404, PC_AiCheckCost(404, 1, false)) <= kAiFrameBudget) ++checks;
  EXPECT_EQ(checks + 1, 16);  // the sixteenth check of a frame is the first over 450
  ResetRCnt(1);
  EXPECT_EQ(PC_GetRCntCharged(1, 401, PC_AiCheckCost(401, 0, true)), 285);
  EXPECT_EQ(PC_GetRCntCharged(1, 402, PC_AiCheckCost(402, 0, true)), 570);  // all AI objects share the frame
}

TEST(RootCounters, EachChargedCheckCountsUnderItsKind) {
  // Entries: lag test, 570, 400, 401, 402, 403, 404, 589. Other kinds are
  // charged but counted nowhere; counts survive resets.
  for (u32& n : gRCntCallCounts) n = 0;
  const struct {
    s32 kind;
    int calls;
  } calls[] = {{570, 2}, {400, 3}, {401, 1}, {402, 4}, {403, 5}, {404, 6}, {589, 7}, {50, 9}, {405, 2}, {13, 1}};
  for (const auto& c : calls) {
    for (int i = 0; i < c.calls; ++i) {
      PC_GetRCntCharged(1, c.kind, PC_AiCheckCost(c.kind, 0, false));
      ResetRCnt(1);
    }
  }
  const u32 expected[RCNT_CALLERS] = {0, 2, 3, 1, 4, 5, 6, 7};
  for (int i = 0; i < RCNT_CALLERS; ++i) EXPECT_EQ(gRCntCallCounts[i], expected[i]) << "entry " << i;
  // Plain counter reads are nobody's budget check.
  GetRCnt(1);
  EXPECT_EQ(gRCntCallCounts[0], 0u);
}

TEST(RootCounters, CostOfEachAiCheck) {
  struct Case {
    s32 kind, step;
    bool opens;
    s32 cost;
  } cases[] = {
      {400, 0, true, 30},  {400, 3, false, 30}, {401, 0, true, 285}, {401, 2, false, 285}, {402, 0, true, 285},
      {402, 0, false, 42}, {402, 1, true, 42},  {403, 0, true, 42},  {403, 4, true, 42},   {403, 7, true, 42},
      {403, 6, true, 30},  {403, 6, false, 30}, {404, 0, true, 30},  {589, 2, false, 30},  {50, 0, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PC_AiCheckCost(c.kind, c.step, c.opens), c.cost) << c.kind << " step " << c.step << " " << c.opens;
  }
}

TEST(RootCounters, NormalisedCounterOneCountsALongFrameAsOneField) {
  FakeClock clock(1000);
  ScopedEnv on("KS_RCNT1_NORMALIZE", "1");
  testing::internal::CaptureStderr();
  ResetRCnt(1);
  for (int frame = 0; frame < 3; ++frame) {
    clock.AdvanceNs(33400000);
    ResetRCnt(1);
  }
  clock.AdvanceNs(33400000);
  const s32 slow = GetRCnt(1);
  ResetRCnt(1);
  clock.AdvanceNs(10000000);  // a frame shorter than a field: no scaling
  ResetRCnt(1);
  clock.AdvanceNs(10000000);
  const s32 fast = GetRCnt(1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(slow, 262);  // 33.4 ms scaled to 16.68 ms, instead of 525
  EXPECT_EQ(fast, 157);
  EXPECT_EQ(err,
            "libkernel: KS_RCNT1_NORMALIZE=1 -- RCnt1 is frame-relative (sprite-decoder budget will not starve on a "
            "slow host)\n");
}

TEST(RootCounters, NormalisationIsOffForZeroAndAtLeastATwentieth) {
  {
    ScopedEnv off("KS_RCNT1_NORMALIZE", "0");
    testing::internal::CaptureStderr();
    EXPECT_EQ(PC_Rcnt1Normalize(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  FakeClock clock(1000);
  ResetRCnt(1);
  clock.AdvanceMs(33);
  ResetRCnt(1);
  clock.AdvanceMs(33);
  EXPECT_EQ(GetRCnt(1), 519);  // 0.033 s x 15,734, unscaled
}

TEST(RootCounters, NormalisationScaleStopsAtOneTwentieth) {
  FakeClock clock(1000);
  ScopedEnv on("KS_RCNT1_NORMALIZE", "yes");
  testing::internal::CaptureStderr();
  ResetRCnt(1);
  clock.AdvanceMs(5000);  // a 5 s frame would scale to 1/300
  ResetRCnt(1);
  clock.AdvanceMs(1000);
  EXPECT_EQ(GetRCnt(1), 786);  // 1 s x 0.05 x 15,734
  testing::internal::GetCapturedStderr();
}

TEST(ConsoleRandom, SequenceFromTheStartUpSeed) {
  EXPECT_EQ(PC_RandSeed(), 0u);
  EXPECT_EQ(ConsoleRand(), 0);
  EXPECT_EQ(PC_RandSeed(), 12345u);
  EXPECT_EQ(ConsoleRand(), 21468);
  EXPECT_EQ(ConsoleRand(), 9988);
  EXPECT_EQ(PC_RandSeed(), PC_RandSeed());  // reading does not draw
  for (int i = 0; i < 1000; ++i) {
    const s32 v = ConsoleRand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
