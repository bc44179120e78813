// ks-balance in both editions: the patched values word by word, the texts,
// the table image that comes back, the marker, the dumps and bad arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Standard output (and standard error when `withErrors`) of a run; the status in *status.
std::string RunBalance(const std::string& args, int* status, bool withErrors = false) {
  // The command runs in a brace group with KS_BALANCE_DUMP, KS_SPELL_DUMP, KS_LANGPACK and KS_LANG
  // removed by env -u, so the caller's environment cannot add dump lines or change the texts.
  // Standard error is discarded unless withErrors merges it into the captured output with 2>&1.
  std::string out;
  *status = kstest::RunCommand("{ env -u KS_BALANCE_DUMP -u KS_SPELL_DUMP -u KS_LANGPACK -u KS_LANG " +
                                   kstest::BuildDir() + "/tools/balance/ks-balance " + args +
                                   (withErrors ? " 2>&1; }" : " 2>/dev/null; }"),
                               &out);
  return out;
}

// These lines are shared by both editions. The first spell 32 line is printed with the mode off;
// the second spell 32 line and the spell 26, bonus and expbase lines follow "on". The two spell 32
// records differ, for example 15 against 35.
const char* const kSpellsOffAndOn =
    "spell 32 record 1 1 4 0 1 15 effects 60 113 143 76 7 sound 0x0000\n"
    "spell 32 record 2 4 0 3 1 35 effects 60 112 143 76 7 sound 0x038F\n"
    "spell 26 record 2 3 5 1 13 10 effects 224 128 129 130 0 sound 0x0394\n"
    "bonus 44 12\n"
    "expbase 29 18\n";

// One argument list is read left to right, and each off or on switches the mode for the queries
// after it. Each query prints one line in argument order. Only desc 13 differs between editions,
// so it is spliced in between the shared prefix and the learn, level and mpfactor lines.
TEST(KsBalance, SpellsAndTablesOffThenOnInBothEditions) {
  struct Case {
    const char* edition;
    std::string desc13;
  } cases[] = {
      {"us", "desc 13 \"Attack magic  Rng:0  Fld:3  MP:8\"\n"},
      {"jp", "desc 13 \"\\x8dU\\x8c\\x82\\x96\\x82\\x96@\\x81@\\x8e\\xcb\\x92\\xf6\\x82O\\x81@\\x94\\xcd\\x88\\xcd\\x82R"
             "\\x81@\\x8f\\xc1\\x94\\xef\\x82l\\x82o\\x82W\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    int status = -1;
    // The same query gives different values once the mode is switched. learn 4 1 3 gives 13 while
    // on and 26 after off. mpfactor 2 gives 2 on and 1 off. level 26 gives 21 on and 12 off.
    EXPECT_EQ(RunBalance(std::string("--edition ") + c.edition +
                      " off spell 32 on spell 32 spell 26 bonus 44 expbase 29 desc 13 learn 4 1 3 learn 11 0 7 "
                      "level 13 level 26 mpfactor 2 off learn 4 1 3 mpfactor 2 level 26",
                  &status),
              std::string(kSpellsOffAndOn) + c.desc13 +
                  "learn 4 1 3 13\nlearn 11 0 7 26\nlevel 13 12\nlevel 26 21\nmpfactor 2 2\n"
                  "learn 4 1 3 26\nmpfactor 2 1\nlevel 26 12\n");
    EXPECT_EQ(status, 0);
  }
}

// Before any switch the mode is off, so name 26 is empty. After on it has a name. item 94 prints
// two quoted strings. After off, item 94 and desc 29 are empty again.
TEST(KsBalance, TextsOfTheNewSpellAndItsItem) {
  int status = -1;
  EXPECT_EQ(RunBalance("name 26 on name 26 item 94 desc 29 off item 94 desc 29", &status),
            "name 26 \"\"\n"
            "name 26 \"Searing Beam\"\n"
            "item 94 \"Casts Searing Beam\" \"Casts Searing Beam\"\n"
            "desc 29 \"Protect Magic  Rng:6  F:0  MP:12\"\n"
            "item 94 \"\" \"\"\n"
            "desc 29 \"\"\n");
  EXPECT_EQ(RunBalance("--edition jp on name 26", &status),
            "name 26 \"\\x8f\\xc4\\x82\\xab\\x90s\\x82\\xad\\x82\\xb7\\x8c\\xf5\\x90\\xfc\"\n");
}

// The image of every patched table: changed while on, the same as at the
// start once off again; the marker follows.
TEST(KsBalance, OffBringsBackTheFirstImage) {
  for (const char* edition : {"us", "jp"}) {
    SCOPED_TRACE(edition);
    int status = -1;
    const std::string out =
        RunBalance(std::string("--edition ") + edition + " marker image off marker image on marker image on off marker image",
            &status);
    EXPECT_EQ(status, 0);
    // This is the entries count the marker is expected to report for the edition.
    const std::string entries = edition == std::string("us") ? "89" : "81";
    std::vector<std::string> images;
    std::string markers;
    // The output is split on newlines. Lines starting with "image " must be 22 characters long and
    // are kept in order. Every other line is added to the marker text.
    for (std::size_t at = 0; at < out.size();) {
      const std::size_t end = out.find('\n', at);
      const std::string line = out.substr(at, end - at);
      if (line.rfind("image ", 0) == 0) {
        EXPECT_EQ(line.size(), 22u) << line;
        images.push_back(line);
      } else {
        markers += line + "\n";
      }
      at = end + 1;
    }
    // The four markers follow the arguments. The first comes before anything, so all three values
    // are 0. The second comes after off and reports the entries with nothing applied. The third
    // comes after on and reports 84 with applied 1. The fourth comes after "on off" and is back to
    // 0 applied 0.
    EXPECT_EQ(markers, "marker 0 applied 0 entries 0\nmarker 0 applied 0 entries " + entries +
                           "\nmarker 84 applied 1 entries " + entries + "\nmarker 0 applied 0 entries " + entries +
                           "\n");
    // ASSERT stops the test here, so the index reads below never go past fewer than four images.
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(images[1], images[0]) << "the first apply, with the mode off, changes nothing";
    EXPECT_NE(images[2], images[0]);
    // Because "on off" ends with the mode off, the last image must match the starting image
    // exactly.
    EXPECT_EQ(images[3], images[0]);
  }
}

TEST(KsBalance, DumpsWhenTheirVariablesAreSet) {
  int status = -1;
  // With both variables unset, no dump line appears even when standard error is merged in.
  EXPECT_EQ(RunBalance("on spelldump 4 2 17 1 10 0 3 0 7 0 0 0 0 0 0 0", &status, true), "") << "both off without them";
  std::string both;
  // Setting the variables turns both dumps on, even with an empty value or 0. nPatch=81 matches
  // the jp entries count seen in the marker test.
  EXPECT_EQ(kstest::RunCommand("KS_BALANCE_DUMP= KS_SPELL_DUMP=0 " + kstest::BuildDir() +
                                   "/tools/balance/ks-balance --edition jp on spelldump 4 2 17 1 10 0 3 0 7 0 0 0 0 0 0 0 "
                                   "2>&1",
                               &both),
            0);
  EXPECT_NE(both.find("[baldump] nPatch=81  26(f=1 p=13 mp=10) 27(f=3 mp=6) 28(f=3 p=15 mp=6) 30(f=3 p=14 mp=14)\n"),
            std::string::npos)
      << both;
  // spelldump echoes its sixteen numbers. The first six are name through advSecond, and the last
  // ten are the spells. n counts the non-zero spells: here 3 and 7, so n=2.
  EXPECT_NE(both.find("[spelldump] name=4 class=2 lvl=17 pathB=1 advFirst=10 advSecond=0 n=2 spells=[3 0 7 0 0 0 0 0 0 0 ]\n"),
            std::string::npos)
      << both;
}

TEST(KsBalance, BadArgumentsGiveTheUsage) {
  // Among these cases, "spelldump 1 2 3" gives fewer than the sixteen numbers used above, and
  // "--edition" has no value.
  for (const char* args : {"", "spell", "spell 72", "learn 13 0 0", "learn 1 2 0", "item 101", "expbase -1",
                           "bonus x", "--edition", "--edition uk on", "sideways", "spelldump 1 2 3"}) {
    SCOPED_TRACE(args);
    int status = -1;
    const std::string out = RunBalance(args, &status, true);
    EXPECT_EQ(status, 2);
    // rfind with position 0 matches only at the start, so this checks that the output begins with
    // the usage line.
    EXPECT_EQ(out.rfind("usage: ks-balance", 0), 0u) << out;
  }
}

}  // namespace
