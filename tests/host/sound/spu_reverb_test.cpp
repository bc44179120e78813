/*
 * Drives the reverb unit through its global gSpuReverb state. PC_SpuReverbProcess takes one left
 * and right send per frame, files them in the input rings and returns a stereo pair, while the
 * stage functions read the work buffer relative to currentAddress. The tests pin down frame
 * ordering, the handling of sends and of the return, and single reflection, comb and all-pass
 * stages against hand-worked numbers.
 */
#include <gtest/gtest.h>

#include "host/sound/spu_reverb.h"

namespace KS_EDITION_NS {
namespace {

// Indexes the work buffer the way the stages read it: relative to currentAddress and wrapped
// modulo its length. This lets a test plant a value exactly where a tap will read it.
s16& WorkAt(s32 offset) { return gSpuReverb.work[(gSpuReverb.currentAddress + offset) % SPU_REVERB_WORK_SAMPLES]; }

bool WorkIsSilent() {
  for (s16 s : gSpuReverb.work) {
    if (s != 0) return false;
  }
  return true;
}

TEST(KS_EDITION_NAME(SpuReverb), SilenceInGivesSilenceOut) {
  for (int n = 0; n < 20000; ++n) {
    const SpuReverbReturn r = PC_SpuReverbProcess(0.0f, 0.0f);
    ASSERT_EQ(r.left, 0) << n;
    ASSERT_EQ(r.right, 0) << n;
  }
  EXPECT_TRUE(WorkIsSilent());
  EXPECT_EQ(gSpuReverb.currentAddress, 10000);  // one half-rate step every second frame
}

TEST(KS_EDITION_NAME(SpuReverb), FirstFrameOnlyFillsTheRings) {
  PC_SpuReverbProcess(30000.0f, -30000.0f);
  EXPECT_EQ(gSpuReverb.currentAddress, 0);
  EXPECT_EQ(gSpuReverb.inputL[0], 30000);
  EXPECT_EQ(gSpuReverb.inputR[0], -30000);
  EXPECT_EQ(gSpuReverb.inputIndex, 1);
  EXPECT_EQ(gSpuReverb.outputIndex, 1);
  EXPECT_TRUE(WorkIsSilent());
  PC_SpuReverbProcess(0.0f, 0.0f);
  EXPECT_EQ(gSpuReverb.currentAddress, 1);  // the first half-rate step runs on the second frame
}

TEST(KS_EDITION_NAME(SpuReverb), SendsAreTruncatedAndClamped) {
  const struct {
    float send;
    s16 stored;
  } cases[] = {{1e6f, 32767},     {-1e6f, -32768},  {40000.7f, 32767}, {32767.9f, 32767},
               {-32768.5f, -32768}, {-123.9f, -123}, {123.9f, 123}};
  // -123.9 is stored as -123, so sends are truncated toward zero rather than rounded.
  for (const auto& c : cases) {
    // Read before the call, because the call advances inputIndex.
    const s32 slot = gSpuReverb.inputIndex;
    PC_SpuReverbProcess(c.send, -c.send);
    EXPECT_EQ(gSpuReverb.inputL[slot], c.stored) << c.send;
    // Each send is stored twice, SPU_REVERB_TAPS slots apart, and both copies must hold the same
    // value.
    EXPECT_EQ(gSpuReverb.inputL[slot + SPU_REVERB_TAPS], c.stored) << c.send;
  }
}

// The return doubles the filtered output ring and clamps after doubling. On
// the first frame the filter window starts at slot 1, so slot 20 meets the
// centre tap (16384) and slot 19 the tap before it (10246).
TEST(KS_EDITION_NAME(SpuReverb), ReturnIsDoubledThenClamped) {
  // Only the centre tap meets this slot: 20000 x 16384 / 32768 = 10000, which doubling brings back
  // to 20000.
  PC_SpuReverbRingStore(gSpuReverb.outputL, 20, 20000);
  PC_SpuReverbRingStore(gSpuReverb.outputR, 20, -20000);
  SpuReverbReturn r = PC_SpuReverbProcess(0.0f, 0.0f);
  EXPECT_EQ(r.left, 20000);
  EXPECT_EQ(r.right, -20000);

  gSpuReverb = SpuReverb{};
  for (s32 slot : {19, 20}) {
    // 20317 alone fits in s16, so only the doubling pushes the result past the limit.
    PC_SpuReverbRingStore(gSpuReverb.outputL, slot, 25000);
    PC_SpuReverbRingStore(gSpuReverb.outputR, slot, -25000);
  }
  r = PC_SpuReverbProcess(0.0f, 0.0f);
  EXPECT_EQ(r.left, 32767);  // 2 x 20317
  EXPECT_EQ(r.right, -32768);
}

TEST(KS_EDITION_NAME(SpuReverb), ReflectionReadsRelativeToTheCurrentAddress) {
  for (s32 address : {0, 100, 14000}) {
    // All three start addresses must give one result, so the reads follow currentAddress rather
    // than fixed indices.
    gSpuReverb = SpuReverb{};
    gSpuReverb.currentAddress = address;
    WorkAt(4 * 3579 - 1) = 1000;  // [mLSAME - 1]
    WorkAt(4 * 2905) = 2000;      // [dLSAME]
    // wall = 2000 x -22912 / 32768 = -1398; 1000 + (3000 - 1398 - 1000) x 28512 / 32768 = 1523
    EXPECT_EQ(PC_SpuReverbReflect(3000, SpuRev::dLSAME, SpuRev::mLSAME), 1523) << address;
  }
}

TEST(KS_EDITION_NAME(SpuReverb), CombScalesEachTapOnItsOwn) {
  for (s32 offset : {4 * 3337, 4 * 3033, 4 * 2028, 4 * 1775}) WorkAt(offset) = 2994;  // mLCOMB1..4
  EXPECT_EQ(PC_SpuReverbComb(SpuRev::mLCOMB1), 387);  // 386 if scaled after summing
  // Only left taps were written, so the right comb reads zeros.
  EXPECT_EQ(PC_SpuReverbComb(SpuRev::mRCOMB1), 0);
}

TEST(KS_EDITION_NAME(SpuReverb), AllPassWritesClampedAndPassesUnclamped) {
  // 40000 is outside s16, so the value stored in the work buffer and the value returned differ.
  const s32 result = PC_SpuReverbAllPass(40000, SpuRev::mLAPF1, SpuRev::dAPF1, SpuRev::vAPF1);
  EXPECT_EQ(WorkAt(4 * 796), 32767);  // [mLAPF1]
  EXPECT_EQ(result, 27031);           // 40000 x 22144 / 32768; 22143 had it been clamped first
}

TEST(KS_EDITION_NAME(SpuReverb), AnImpulseLeavesALongBoundedTail) {
  int late = 0;
  for (int n = 0; n < 40000; ++n) {
    // Eight frames of 30000, then silence. More than 1000 non-zero frames after frame 2000 show
    // that the feedback keeps ringing while every output stays in range.
    const float send = n < 8 ? 30000.0f : 0.0f;
    const SpuReverbReturn r = PC_SpuReverbProcess(send, send);
    ASSERT_GE(r.left, -32768);
    ASSERT_LE(r.left, 32767);
    if (n > 2000 && (r.left != 0 || r.right != 0)) ++late;
  }
  EXPECT_GT(late, 1000);
  EXPECT_FALSE(WorkIsSilent());
}

}  // namespace
}  // namespace KS_EDITION_NS
