// The built program on the demo discs with Tactical Mode switched on at
// start-up: the balance dump, then the start-up line, in both editions.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"

namespace {

// The demo deployment holds both releases, so one build serves the "us" and "jp" runs below; each
// movie is written one frame long.
TEST(TacticalProgram, StartsInTacticalModeWithTheDumpOnTheDemoDiscs) {
  kstest::TempDir dir;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir.path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err,
                                      /*movies=*/true, /*movieFrames=*/1))
      << err;
  struct Case {
    const char* region;
    const char* entries;
  } cases[] = {{"us", "89"}, {"jp", "81"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region);
    std::string out;
    // env -u clears variables that could steer the run, KS_TACTICAL=1 turns the mode on at start,
    // KS_BALANCE_DUMP set even to empty asks for the dump, and timeout 120 ends a run that hangs.
    const int status = kstest::RunCommand(
        "cd '" + dir.path() + "' && env -u KS_DISC_IMAGE -u KS_SMOKE_LINGER -u KS_SPELL_DUMP -u KS_LANG KS_REGION=" +
            c.region + " KS_DEPLOY_DIR='" + dir.path() + "' KS_TACTICAL=1 KS_BALANCE_DUMP= KS_SMOKE=1 timeout 120 " +
            kstest::BuildDir() + "/kestrune",
        &out);
    EXPECT_EQ(status, 0) << out;
    // The dump is matched exactly from its first line up to the first patch address, which is left
    // unchecked; only the patch count differs by region.
    const std::string dump = std::string("[baldump] nPatch=") + c.entries +
                             "  26(f=1 p=13 mp=10) 27(f=3 mp=6) 28(f=3 p=15 mp=6) 30(f=3 p=14 mp=14)\n"
                             "[baldump] 32(area=2 tgt=4 rng=0 fld=3 mp=35 | objMain=60 objTgt=112 objDef=143 eff=7)\n"
                             "[baldump] patch#21 addr=";
    const std::size_t at = out.find(dump);
    ASSERT_NE(at, std::string::npos) << out;
    const std::size_t second = out.find("[baldump] patch#23 addr=", at);
    ASSERT_NE(second, std::string::npos) << out;
    // Patch#21's line must end with tac, orig and cur all 1 before patch#23's line begins, and
    // patch#23's line is followed directly by the start-up message.
    EXPECT_NE(out.find(" size=1 tac=1 orig=1 cur=1\n[baldump] patch#23", at), std::string::npos) << out;
    EXPECT_NE(out.find(" size=1 tac=10 orig=10 cur=10\nPC_Balance: Tactical Mode ON at startup\n", second),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("SMOKE: reached the title screen after "), std::string::npos) << out;
  }
}

}  // namespace
