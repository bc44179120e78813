// ks-items prints a town's shop lists and an item's values in its fixed
// formats, bounded ids included, and refuses what it cannot read.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

std::string Tool() { return kstest::BuildDir() + "/tools/items/ks-items"; }

TEST(KsItems, PrintsTownsAndItems) {
  struct Case {
    const char* args;
    const char* output;
  } cases[] = {
      {"--town 17", "town 17 shop 4\nweapons 13 14 20 21 27 28 33 38 42\narmour 47 48 53 54 59 60 65 66\nitems 1 2 3 4 5 10\n"},
      {"--town 99", "town 99 shop 9\nweapons 15 16 22 24 29 31 34 36 39 40 43 45\narmour 49 51 55 57 61 63 67 69\n"
                    "items 2 4 5 6 7\n"},
      {"--item 46", "item 46 price 40 sell 20 kind 7 power 2 equip 0 1\n"},
      {"--item 18", "item 18 price 0 sell - kind 0 power 40 equip 0\n"},
      {"--item 26", "item 26 price 40 sell 20 kind 2 power 1 equip 5 6\n"},
      {"--item 150", "item 150 price 0 sell - kind 13 power 0 equip -\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(kstest::RunCommand(Tool() + " " + c.args, &out), 0) << c.args;
    EXPECT_EQ(out, c.output) << c.args;
  }
}

TEST(KsItems, RefusesBadArguments) {
  for (const char* args : {"", "--town x", "--item 5x", "--shop 3", "--town 1 2"}) {
    std::string out;
    EXPECT_EQ(kstest::RunCommand(Tool() + " " + args, &out), 2) << args;
    EXPECT_NE(out.find("usage: ks-items"), std::string::npos) << args;
  }
}

}  // namespace
