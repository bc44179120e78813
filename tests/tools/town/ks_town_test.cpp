// ks-town on both editions' demo discs: the town's set-up calls in order,
// an answered camp menu and town menu with the fields they leave, the exit
// timing, a press, an item list's description after a move, roster and depot
// values; bad arguments are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/demo_deploy_suite.h"
#include "tests/support/test_support.h"
#include "tests/support/text_lines.h"
#include "tools/common/escaped_text.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_text.h"
#include "tools/discbuilder/demo_town.h"

namespace {

// Run hands this path to RunInDeploy, while BadArgumentsPrintTheUsage runs it directly with
// kstest::RunCommand.
std::string TownTool() { return kstest::BuildDir() + "/tools/town/ks-town"; }

// The pass number of a line "N: ...".
int PassOf(const std::string& line) { return std::stoi(line.substr(0, line.find(':'))); }

class KsTown : public kstest::DemoDeploySuite {
 protected:
  // Standard output of a run on the demo deployment; the status in *status.
  static std::vector<std::string> Run(const std::string& args, int* status) {
    // The output is split into lines so that tests can search for whole lines with IndexOfLine or
    // std::find. The exit status comes back through status, and every caller asserts it is 0
    // before reading any line.
    return kstest::SplitLines(RunInDeploy(TownTool(), args, status));
  }
};

TEST_F(KsTown, State7LoadsThenPlaysTheTownsMusicAndState20LeavesTheMusicAlone) {
  for (const char* edition : {"us", "jp"}) {
    SCOPED_TRACE(edition);
    int status = -1;
    const std::vector<std::string> seven =
        Run(std::string("--edition ") + edition + " --state 7 --set townIndex=5 --passes 3", &status);
    ASSERT_EQ(status, 0);
    // Each search starts from the index where the previous line was found, so the five lines must
    // appear in the listed order. A negative index counts as missing.
    int at = 0;
    for (const char* line : {"1: message file 644", "1: sound 0x0003", "1: music track 16", "1: sound 0x0210",
                             "1: picture 340"}) {
      at = kstest::IndexOfLine(seven, line, at);
      EXPECT_GE(at, 0) << line;
    }
    const std::vector<std::string> twenty =
        Run(std::string("--edition ") + edition + " --state 20 --set townIndex=5 --passes 3", &status);
    ASSERT_EQ(status, 0);
    EXPECT_GE(kstest::IndexOfLine(twenty, "1: picture 340"), 0);
    EXPECT_GE(kstest::IndexOfLine(twenty, "1: primary 7"), 0);
    // State 20 still shows picture 340 and reaches primary 7, but no output line may hold the
    // sound 0x0003 call or any music track call.
    for (const std::string& line : twenty) {
      EXPECT_EQ(line.find("sound 0x0003"), std::string::npos) << line;
      EXPECT_EQ(line.find("music track"), std::string::npos) << line;
    }
  }
}

TEST_F(KsTown, AnsweredMenusLeaveWithTheirFieldsAfterTheFade) {
  for (const char* edition : {"us", "jp"}) {
    SCOPED_TRACE(edition);
    const std::string ed = std::string("--edition ") + edition;
    int status = -1;
    const std::vector<std::string> leave =
        Run(ed + " --state 7 --set townIndex=32 destinationScene=72 --answer 52:1 61:4 --stop-at 6", &status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(leave.empty());
    EXPECT_NE(leave.back().find("destinationScene 72 destination 29"), std::string::npos) << leave.back();
    EXPECT_EQ(leave.back().rfind("end primary 6 ", 0), 0u) << leave.back();

    const std::vector<std::string> save = Run(ed + " --state 7 --set townIndex=5 --answer 52:5 --stop-at 22", &status);
    ASSERT_EQ(status, 0);
    // PassOf reads the number before the colon, and each variable keeps the last matching line. If
    // the fade is on pass 30, primary 22 must be on pass 79.
    int fade = -1, primary = -1;
    for (const std::string& line : save) {
      if (line.find(": fade out 2 6") != std::string::npos) fade = PassOf(line);
      if (line.find(": primary 22") != std::string::npos) primary = PassOf(line);
    }
    ASSERT_GT(fade, 0);
    EXPECT_EQ(primary, fade + 49);
    ASSERT_FALSE(save.empty());
    // The end report of the save answer, 52:5, must hold resumeState 3 and state6 20.
    EXPECT_NE(save.back().find("resumeState 3 state6 20"), std::string::npos) << save.back();
  }
}

TEST_F(KsTown, TheDestinationMenuPlaysTheTravelMusicShowsItsMapAndListAndEntersTheChosenTown) {
  int status = -1;
  const std::vector<std::string> out =
      Run("--state 6 --set destinationScene=15 --answer 52:1 52:5 --stop-at 7", &status);
  ASSERT_EQ(status, 0);
  int at = 0;
  for (const char* line : {": music track 0", ": sound 0x0216", ": picture 314", ": box 52 0 0 176 126 124 16 0 6",
                           ": answer 52 5", ": primary 7"}) {
    while (at < static_cast<int>(out.size()) && out[at].find(line) == std::string::npos) ++at;
    // A missing line leaves at equal to out.size(). That fails the missing line and every line
    // after it.
    EXPECT_LT(at, static_cast<int>(out.size())) << line;
  }
  ASSERT_FALSE(out.empty());
  // The spaces on both sides keep " townIndex 9 " from matching an index such as 19 or 90.
  EXPECT_NE(out.back().find(" townIndex 9 "), std::string::npos) << out.back();
}

// Whether the lines appear in this order.
bool InOrder(const std::vector<std::string>& out, std::initializer_list<const char*> lines) {
  // InOrder searches forward from the previous match. If one output line holds two of the pieces,
  // it satisfies both, because at stays on that line.
  std::size_t at = 0;
  for (const char* line : lines) {
    while (at < out.size() && out[at].find(line) == std::string::npos) ++at;
    if (at == out.size()) {
      // This reports which piece is missing. The caller's EXPECT_TRUE then adds a second failure
      // for the same run.
      ADD_FAILURE() << "missing in order: " << line;
      return false;
    }
  }
  return true;
}

TEST_F(KsTown, TheTavernsGiftFollowsItsItemTest) {
  for (const char* edition : {"us", "jp"}) {
    SCOPED_TRACE(edition);
    const std::string ed = std::string("--edition ") + edition;
    int status = -1;
    const std::vector<std::string> gift =
        Run(ed + " --state 8 --set tavernSet=4 townIndex=11 --store 97=1 --answer 56:1 57:4", &status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(InOrder(gift, {": portrait 682 0", ": text 5 63"}));
    EXPECT_NE(std::find(gift.begin(), gift.end(), "item 71 1"), gift.end());
    // The same answers without the stored item take the other branch: portrait 688 and text 5 62,
    // with no "item 71 1" line. std::find compares whole lines, so "item 71 1" must be an entire
    // line.
    const std::vector<std::string> none = Run(ed + " --state 8 --set tavernSet=4 townIndex=11 --answer 56:1 57:4", &status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(InOrder(none, {": portrait 688 0", ": text 5 62"}));
    EXPECT_EQ(std::find(none.begin(), none.end(), "item 71 1"), none.end());
  }
}

TEST_F(KsTown, TheDojoTakesTheTrialItemBackStartsTheTrialAndAdvancesAMember) {
  for (const char* edition : {"us", "jp"}) {
    SCOPED_TRACE(edition);
    const std::string ed = std::string("--edition ") + edition;
    int status = -1;
    const std::vector<std::string> back =
        Run(ed + " --state 29 --member 1:present=1,carry1=70 --store 76=1 --stop-at 20", &status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(InOrder(back, {": text 3 22", ": primary 20"}));
    EXPECT_NE(std::find(back.begin(), back.end(), "member 1 weapon 0 head 0 body 0 carried 0 0 path 0 adv 0 0"),
              back.end());
    const std::vector<std::string> trial =
        Run(ed + " --state 9 --member 1:present=1,carry1=71,carry2=70 --answer 54:3 59:1 --stop-at 27", &status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(trial.empty());
    // The end report is the second-to-last line because member 1's roster line follows it, just as
    // depot and roster lines follow the end report in APressAnswersTheFocusedList.
    EXPECT_NE(trial[trial.size() - 2].find("end primary 27 "), std::string::npos);
    EXPECT_NE(trial[trial.size() - 2].find(" mapNum 1 "), std::string::npos);
    const std::vector<std::string> advance = Run(
        ed + " --state 9 --member 2:present=1,level=10,weapon=19 --answer 54:2 56:1 64:2 57:1 circle@800 --passes 1400",
        &status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(InOrder(advance, {": sound 0x1364", ": sound 0x0052", ": sound 0x0364", ": sound 0x0053"}));
    EXPECT_NE(std::find(advance.begin(), advance.end(), "item 19 1"), advance.end());
    EXPECT_NE(std::find(advance.begin(), advance.end(), "member 2 weapon 33 head 0 body 0 carried 0 0 path 1 adv 10 0"),
              advance.end());
    const std::vector<std::string> low =
        Run(ed + " --state 9 --member 2:present=1,level=9,weapon=19 --answer 54:2 56:1", &status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(InOrder(low, {": answer 56 1", ": text 3 14"}));
  }
}

TEST_F(KsTown, APressAnswersTheFocusedListAndTheRosterAndDepotAreReported) {
  int status = -1;
  const std::vector<std::string> out =
      Run("--state 7 --set townIndex=5 gold=120 --member 3:present=1,weapon=18,carry2=40,pathB=1,advFirst=10,level=12 "
          "--store 7=3 --answer circle@12 --passes 20",
          &status);
  ASSERT_EQ(status, 0);
  // The number after @ is the pass of the press: circle@12 prints "12: press circle".
  EXPECT_GE(kstest::IndexOfLine(out, "12: press circle"), 0);
  bool townList = false;
  // The press picked "Move", so box 61 must open at the stated position and size.
  for (const std::string& line : out) townList |= line.find(": box 61 328 0 176 108 10 10 0 5") != std::string::npos;
  EXPECT_TRUE(townList) << "the press chose \"Move\": the town list opened";
  const int end = kstest::IndexOfLine(out, "end primary 7 resumeState 0 state6 0 townIndex 5 destinationScene 0 destination 0 "
                               "tavernSet 0 scene 0 mapNum 0 gold 120 textSpeed 1 soundMode 0 cameraMode 0");
  ASSERT_GE(end, 0);
  // After the end report come exactly the depot lines and then the roster lines. Item 7 3 is from
  // --store 7=3. For member 3, weapon 18 comes from weapon, carried 0 40 from carry2, path 1 from
  // pathB and adv 10 from advFirst. The level of 12 does not appear in the line, and gold stays
  // 120 because nothing was bought.
  EXPECT_EQ(std::vector<std::string>(out.begin() + end + 1, out.end()),
            (std::vector<std::string>{"item 7 3", "member 3 weapon 18 head 0 body 0 carried 0 40 path 1 adv 10 0"}));
}

// The longest arrival plays an XA track of the demo disc; it ends in its
// story step on both editions.
TEST_F(KsTown, AnArrivalWithAnXaTrackRunsToItsStoryStep) {
  for (const char* edition : {"us", "jp"}) {
    SCOPED_TRACE(edition);
    int status = -1;
    const std::vector<std::string> out =
        Run(std::string("--edition ") + edition + " --state 7 --set townIndex=29 --stop-at 26", &status);
    ASSERT_EQ(status, 0);
    bool xa = false;
    // Town 29's arrival must call sound 0x0360 at some point before the run stops at primary 26
    // with scene 73.
    for (const std::string& line : out) xa |= line.find(": sound 0x0360") != std::string::npos;
    EXPECT_TRUE(xa);
    ASSERT_FALSE(out.empty());
    EXPECT_NE(out.back().find(" scene 73 "), std::string::npos) << out.back();
    EXPECT_EQ(out.back().rfind("end primary 26 ", 0), 0u) << out.back();
  }
}

TEST_F(KsTown, TheShopSellsForExactlyTheGoldAndRefusesOneGoldLess) {
  struct Case {
    const char* gold;
    const char* end;
    const char* item;  // the depot line, or null when nothing was bought
    bool refused;
  } cases[] = {{"60", " gold 0 ", "item 12 1", false}, {"59", " gold 59 ", nullptr, true}};
  for (const char* edition : {"us", "jp"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(edition) + " gold " + c.gold);
      int status = -1;
      const std::vector<std::string> out =
          Run(std::string("--edition ") + edition + " --state 5 --set townIndex=0 gold=" + c.gold +
                  " --answer 56:1 57:1 58:1 55:1 59:1",
              &status);
      ASSERT_EQ(status, 0);
      bool refused = false;
      // The shop's line 9 (the gold does not cover the price), its first row
      // as the tool prints it.
      const std::string text = ksdisc::DemoShopLine(edition[0] == 'u' ? 1 : 2, 9);
      // Only the text before the first newline is kept. If there is no newline, find returns npos
      // and substr keeps the whole text. The text is then escaped the way the tool prints it.
      const std::string line9 = kstools::Escaped(text.substr(0, text.find('\n')).c_str());
      for (const std::string& line : out)
        refused |= line.find(": print ") != std::string::npos && line.find(line9) != std::string::npos;
      EXPECT_EQ(refused, c.refused);
      std::string end, item;
      for (const std::string& line : out) {
        if (line.rfind("end ", 0) == 0) end = line;
        // Each loop keeps the last line with the given prefix. If no item line is printed, item
        // stays empty, and that matches the null case.
        if (line.rfind("item ", 0) == 0) item = line;
      }
      EXPECT_NE(end.find(c.end), std::string::npos) << end;
      // Without an item line, item stays empty. The null case compares it with "", so buying
      // nothing must print no item line at all.
      EXPECT_EQ(item, c.item ? c.item : "");
    }
  }
}

// A move in an item list prints the highlighted item's description into
// the message box: the data file's text with line breaks, in the Japanese
// edition its one item table.
TEST_F(KsTown, AMoveInAnItemListPrintsTheItemsDescription) {
  struct Case {
    const char* what;
    const char* args;
    int item;  // on the list's second line
  } cases[] = {
      // The press comes once the list is open and steers it.
      {"the shop's BUY list", "--state 5 --set townIndex=0 --answer 56:1 57:1 down@40 --passes 150", 13},
      {"the item screen's member items", "--state 21 --member 1:present=1,weapon=12,head=46 --answer 59:1 down@40 --passes 150",
       46},
  };
  for (const char* edition : {"us", "jp"}) {
    const int ed = edition[0] == 'u' ? 1 : 2;
    // The Japanese edition reads gItemDescriptions and the US edition reads gItemDescriptions2.
    // The entry width comes from the table name and the record's size.
    const char* table = ed == 2 ? "gItemDescriptions" : "gItemDescriptions2";
    const std::vector<std::uint8_t> record = ksdisc::DemoRecord(table, ed);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(edition) + " " + c.what);
      const std::string text =
          ksdisc::DemoTableEntry(record, ksdisc::DemoDescriptionWidth(table, record.size()), static_cast<std::size_t>(c.item));
      ASSERT_NE(text, "");
      int status = -1;
      const std::vector<std::string> out = Run(std::string("--edition ") + edition + " " + c.args, &status);
      ASSERT_EQ(status, 0);
      // The description must be printed in quotes and escaped, somewhere after the press down at
      // pass 40. That press moves the highlight to the list's second line, which holds the case's
      // item.
      EXPECT_TRUE(InOrder(out, {": press down", (": print \"" + kstools::Escaped(text.c_str()) + "\"").c_str()}));
    }
  }
}

TEST_F(KsTown, BadArgumentsPrintTheUsage) {
  // Each command must be refused, with the numbers checked before they are narrowed. 4294967303 is
  // 2^32 + 7, so cut to 32 bits it would be state 7. 4294967297 passes is 2^32 + 1.
  for (const char* args : {"", "--state 99", "--state 7 --set", "--state 7 --set nosuch=1",
                           "--state 7 --set townIndex=256", "--state 7 --set townMenuState[6]=1",
                           "--state 7 --set townIndex=99999999999999999999", "--state 7 --passes 4294967297",
                           "--state 4294967303",
                           "--state 7 --member 13:present=1", "--state 7 --member 1:level=0", "--state 7 --store 150=1",
                           "--state 7 --answer 61", "--state 7 --answer square@3", "--state 7 --answer left@3", "--edition fr --state 7"}) {
    SCOPED_TRACE(args);
    std::string out;
    // The output is captured in out, and every case must exit with status 2 and print the usage
    // line.
    const int status = kstest::RunCommand(TownTool() + " " + args, &out);
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find("usage: ks-town"), std::string::npos) << out;
  }
}

}  // namespace
