/*
 * Tests the per-frame token registry that links ordering-table entries and primitives. ClearOTag
 * resets the registry and gives every entry but the last a token resolving to the next entry.
 * AddPrim pushes a primitive at the head of an entry's chain. Once the registry is full, new
 * tokens are 0, chains end early, and the warning prints once until the next clear. The tests read
 * the registry's count, kind, ptr and warned fields directly.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "host/gpu/libgpu.h"

namespace KS_EDITION_NS {
namespace {

// Token 0 ends a chain and is never handed out, so tokens run from 1 to kUsableTokens.
constexpr u32 kUsableTokens = PC_OT_MAX_TOKENS - 1;

// 1024 entries take 1023 tokens, numbered 1..1023 in order, each resolving to the following entry.
// The last entry holds 0.
TEST(KS_EDITION_NAME(OrderingTable), ClearLinksEveryEntryToTheNext) {
  static OtToken ot[1024];
  EXPECT_EQ(ClearOTag(ot, 1024), ot);
  EXPECT_EQ(gOtTokenRegistry.count, 1023u);
  for (int i = 0; i < 1023; i++) {
    ASSERT_EQ(ot[i], static_cast<OtToken>(i + 1));
    ASSERT_EQ(PC_OtTokenResolve(ot[i]), &ot[i + 1]);
    ASSERT_EQ(gOtTokenRegistry.kind[ot[i]], kOtTableEntry);
  }
  EXPECT_EQ(ot[1023], 0u);
}

// A table as long as the registry or longer: the entries that find a token
// link in order, the rest end the chain (0), and the registry warns once.
TEST(KS_EDITION_NAME(OrderingTable), ATableLongerThanTheRegistryLinksWhatFitsAndWarnsOnce) {
  const std::string warning =
      "[libgpu] OT token registry full (65536/frame) -- primitives dropped. Raise PC_OT_MAX_TOKENS.\n";
  constexpr int kTokens = static_cast<int>(kUsableTokens);
  struct Case {
    int entries;
    int linked;  // entries holding a token
    bool warns;
  };
  // kTokens entries need kTokens - 1 tokens, and one more entry uses exactly all of them without
  // warning. From kTokens + 2 on, entries past index kTokens - 1 get 0 and the warning prints
  // once.
  const Case cases[] = {
      {kTokens, kTokens - 1, false},
      {kTokens + 1, kTokens, false},
      {kTokens + 2, kTokens, true},
      {kTokens + 5, kTokens, true},
  };
  static OtToken ot[kUsableTokens + 5];
  for (const Case& c : cases) {
    // Filling with 7 shows which entries ClearOTag wrote.
    for (OtToken& e : ot) e = 7;
    testing::internal::CaptureStderr();
    ClearOTag(ot, c.entries);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warns ? warning : "") << c.entries;
    EXPECT_EQ(gOtTokenRegistry.count, static_cast<u32>(c.linked)) << c.entries;
    EXPECT_EQ(gOtTokenRegistry.warned, c.warns ? 1 : 0) << c.entries;
    int wrong = -1;
    for (int i = 0; i < c.entries && wrong < 0; i++) {
      const bool linked = i < c.linked;
      if (ot[i] != (linked ? static_cast<OtToken>(i + 1) : 0u) ||
          (linked && (PC_OtTokenResolve(ot[i]) != &ot[i + 1] || gOtTokenRegistry.kind[ot[i]] != kOtTableEntry)))
        wrong = i;
    }
    EXPECT_EQ(wrong, -1) << c.entries << " entries: entry " << wrong << " holds " << (wrong >= 0 ? ot[wrong] : 0);
    // The entry just past the table still holds 7, so ClearOTag writes only the count it was
    // given.
    if (c.entries < static_cast<int>(std::size(ot))) {
      EXPECT_EQ(ot[c.entries], 7u) << c.entries;
    }
  }
}

// Counts of 0 and -3 return the table and leave both the entries and the registry's count of 2 as
// they were. One entry needs no token, but still resets the count to 0 and ends its chain.
TEST(KS_EDITION_NAME(OrderingTable), OneEntryResetsWithoutATokenAndEmptyTablesChangeNothing) {
  OtToken ot[4] = {7, 7, 7, 7};
  int prim = 0;
  PC_OtTokenNew(&prim, kOtPrimitive);
  PC_OtTokenNew(&prim, kOtPrimitive);
  EXPECT_EQ(ClearOTag(ot, 0), ot);
  EXPECT_EQ(ClearOTag(ot, -3), ot);
  EXPECT_EQ(gOtTokenRegistry.count, 2u);
  EXPECT_EQ(ot[0], 7u);

  ClearOTag(ot, 1);
  EXPECT_EQ(gOtTokenRegistry.count, 0u);
  EXPECT_EQ(ot[0], 0u);
  EXPECT_EQ(ot[1], 7u);
}

// AddPrim pushes at the head. After a then b, entry 5 resolves to b, b to a, and a to entry 6. The
// later primitive of an entry therefore comes first.
TEST(KS_EDITION_NAME(OrderingTable), PrimitivesOfOneEntryComeInReverseOrderBeforeTheNextEntry) {
  OtToken ot[8];
  ClearOTag(ot, 8);
  TILE a{}, b{};
  AddPrim(&ot[5], &a);
  AddPrim(&ot[5], &b);
  ASSERT_EQ(PC_OtTokenResolve(ot[5]), &b);
  EXPECT_EQ(gOtTokenRegistry.kind[ot[5]], kOtPrimitive);
  ASSERT_EQ(PC_OtTokenResolve(b.tag), &a);
  EXPECT_EQ(PC_OtTokenResolve(a.tag), &ot[6]);
}

// Hands out tokens until the registry holds its last usable one.
void FillRegistry() {
  // Static, so the pointer stored with every token stays valid after the function returns.
  static int item;
  while (gOtTokenRegistry.count < kUsableTokens) {
    const u32 expected = gOtTokenRegistry.count + 1;
    ASSERT_EQ(PC_OtTokenNew(&item, kOtPrimitive), expected);
  }
}

// Two failed requests on a full registry return 0, leave the count alone, and print the warning
// once. A ClearOTag re-arms it, so the next overflow prints again.
TEST(KS_EDITION_NAME(OrderingTable), FullRegistryWarnsOncePerReset) {
  const std::string warning =
      "[libgpu] OT token registry full (65536/frame) -- primitives dropped. Raise PC_OT_MAX_TOKENS.\n";
  int item;
  testing::internal::CaptureStderr();
  FillRegistry();
  // The last usable token is stored and resolves like any other.
  EXPECT_EQ(PC_OtTokenResolve(kUsableTokens), gOtTokenRegistry.ptr[kUsableTokens]);
  EXPECT_NE(PC_OtTokenResolve(kUsableTokens), nullptr);
  EXPECT_EQ(PC_OtTokenNew(&item, kOtPrimitive), 0u);
  EXPECT_EQ(PC_OtTokenNew(&item, kOtPrimitive), 0u);
  EXPECT_EQ(gOtTokenRegistry.count, kUsableTokens);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), warning);

  OtToken ot[2];
  ClearOTag(ot, 2);
  testing::internal::CaptureStderr();
  FillRegistry();
  EXPECT_EQ(PC_OtTokenNew(&item, kOtPrimitive), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), warning);
}

// With the registry full, the primitive's tag takes the entry's old link, but the primitive gets
// no token. The entry is left holding 0, ending its chain there.
TEST(KS_EDITION_NAME(OrderingTable), AddPrimWithAFullRegistryEndsTheChainAtItsEntry) {
  OtToken ot[4];
  ClearOTag(ot, 4);
  const OtToken before = ot[2];
  static int item;
  while (gOtTokenRegistry.count < kUsableTokens) PC_OtTokenNew(&item, kOtPrimitive);
  TILE t{};
  testing::internal::CaptureStderr();
  AddPrim(&ot[2], &t);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(t.tag, before);
  EXPECT_EQ(ot[2], 0u);
}

}  // namespace
}  // namespace KS_EDITION_NS
