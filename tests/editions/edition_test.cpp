/*
 * Checks that each edition's build of this test gets its own namespace copy of a global, and that
 * the edition constant matches the build macro.
 */
#include <gtest/gtest.h>

#include "base/edition.h"
#include "editions/editions.h"

namespace KS_EDITION_NS {
namespace {
int gProbe = 0;  // one copy per edition

TEST(KS_EDITION_NAME(Edition), EachEditionHasItsOwnGlobalsAndConstant) {
  gProbe = kJapanese ? 2 : 1;
#if defined(KS_EDITION_US)
  EXPECT_EQ(kEdition, ks::Edition::UsaAsia);
#else
  EXPECT_EQ(kEdition, ks::Edition::Japan);
#endif
  EXPECT_EQ(gProbe, kJapanese ? 2 : 1);
}
}  // namespace
}  // namespace KS_EDITION_NS
