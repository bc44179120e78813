// ks-items prints a town's shop lists and an item's values in its fixed
// formats, bounded ids included, the list texts of both editions from a
// demo deployment's names, and refuses what it cannot read.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/demo_deploy_suite.h"
#include "tests/support/test_support.h"

namespace {

// The binary is taken from the build directory.
std::string Tool() { return kstest::BuildDir() + "/tools/items/ks-items"; }

// Each output is compared whole, trailing newline included. In these cases sell is half of a price
// of 40, and "-" where the price is 0. An empty equip list prints "-".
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

// Each case must exit 2 and print the usage. Some numbers are out of their field's range:
// 4294967313 is 2^32 + 17, 2147483648 is 2^31, and 4294967296 is 2^32, so none can pass by being
// cut to a narrower type.
TEST(KsItems, RefusesBadArguments) {
  for (const char* args : {"", "--town x", "--item 5x", "--shop 3", "--town 1 2", "--list", "--list stock 0 0 0",
                           "--list stock 10 0 0 1", "--list stock 0 0 0 8", "--list depot 3 0 1",
                           "--list depot 0 0 1 --store", "--list depot 0 0 1 --store 150=1",
                           "--list depot 0 0 1 --store 5", "--list member 1,2,3,4", "--list member 1,2,3,4,256",
                           "--compare 14 15", "--gold", "--gold 0 --two-byte", "--edition jp --gold 0 --one-byte",
                           "--edition xx --town 1", "--item -1", "--item 256", "--town -1", "--town 4294967313",
                           "--gold 2147483648", "--list stock 0 0 4294967296 1"}) {
    std::string out;
    EXPECT_EQ(kstest::RunCommand(Tool() + " " + args, &out), 2) << args;
    EXPECT_NE(out.find("usage: ks-items"), std::string::npos) << args;
  }
}

// The lists need the demo deployment's names, so the fixture points KS_DEPLOY_DIR at it, for the
// child command only, and discards stderr.
class KsItemsLists : public kstest::DemoDeploySuite {
 protected:
  static std::string Run(const std::string& args, int* status) {
    std::string out;
    *status = kstest::RunCommand("KS_DEPLOY_DIR=" + DeployDir() + " " + Tool() + " " + args + " 2>/dev/null", &out);
    return out;
  }
};

// Each case runs in both editions; an empty jp string means the Japanese output must equal the US
// one.
TEST_F(KsItemsLists, PrintsTheListTextsOfBothEditions) {
  const std::string sp = "8140";
  const std::string item07 = "826882738264826C824F8256" + sp + sp;  // ＩＴＥＭ０７ and two spaces
  // A blank field is eight sp.
  const std::string blank = sp + sp + sp + sp + sp + sp + sp + sp;
  struct Case {
    const char* args;
    std::string us, jp;  // jp empty: as us
  } cases[] = {
      {"--list stock 0 0 0 1", "line 0 826882738264826C82508251814081408140814081408255824F0A\nend 00\n", ""},
      {"--list stock 0 2 3 2",  // shop 0's items from entry 3: item 8 at 2000, then past the end
       "line 0 826882738264826C824F8257" + sp + sp + sp + "8251824F824F824F0A\nline 1 " + blank + sp + sp +
           sp + sp + sp + "0A\nend 00\n",
       ""},
      {"--list depot 2 0 0 --store 5=3", "end 00\n", ""},
      {"--list depot 1 0 1 --prices", "line 0 " + blank + sp + sp + sp + sp + sp + "0A\nend 00\n", ""},
      {"--list member 7,0,0,0,0",
       "line 0 8194" + item07 + sp + sp + sp + sp + "0A\nline 1 8194" + blank + sp + sp + sp + sp +
           "0A\nline 2 8194" + blank + sp + sp + sp + sp + "0A\nline 3 " + sp + blank + sp + sp + sp + sp +
           "0A\nline 4 " + sp + blank + sp + sp + sp + sp + "0A\nend 00\n",
       "line 0 9590" + item07 + sp + sp + sp + sp + "0A\nline 1 93AA" + blank + sp + sp + sp + sp +
           "0A\nline 2 91CC" + blank + sp + sp + sp + sp + "0A\nline 3 " + sp + blank + sp + sp + sp + sp +
           "0A\nline 4 " + sp + blank + sp + sp + sp + sp + "0A\nend 00\n"},
      {"--compare 14 15 0", "text 8260827381400A817C8140825700\n", "text 8D558C8297CD0A817C8140825700\n"},
      {"--compare 14 15 1", "text 8140814081400A81408140814000\n", "text 919594F50A8140957389C200\n"},
      {"--gold 0", "text 81408140814081408140824F826600\n", ""},
      {"--gold 0 --one-byte", "text \"0G\"\n", ""},
  };
  for (const Case& c : cases) {
    for (const char* edition : {"us", "jp"}) {
      const bool jp = edition[0] == 'j';
      // The one-byte form is skipped in the Japanese edition, because RefusesBadArguments expects
      // that combination to be refused with status 2.
      if (jp && std::string(c.args).find("--one-byte") != std::string::npos) continue;
      SCOPED_TRACE(std::string(edition) + " " + c.args);
      int status = -1;
      const std::string out = Run(std::string("--edition ") + edition + " " + c.args, &status);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(out, jp && !c.jp.empty() ? c.jp : c.us);
    }
  }
}

// Without a deployment the list fails with status 1, and the stderr folded into out carries the
// tool's "ks-items:" prefix.
TEST(KsItems, ListsNeedADeployment) {
  std::string out;
  EXPECT_EQ(kstest::RunCommand("KS_DEPLOY_DIR=/nonexistent " + Tool() + " --list stock 0 0 0 1 2>&1", &out), 1);
  EXPECT_NE(out.find("ks-items:"), std::string::npos) << out;
}

}  // namespace
