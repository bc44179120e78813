// The battle's end: what follows a won battle on each map, the banners'
// timing, the one reading of the outcome and the debug skip; and the
// results: icons by defeat and fallen member, the penalty rows, the grid's
// wrap and the total that never falls below 0.
#include <map>
#include <string>
#include <vector>

#include "host/start/pad.h"
#include "logic/battle/battle_end.h"
#include "logic/battle/battle_entry.h"
#include "logic/stage/battle_maps.h"
#include "logic/units/party_roster.h"
#include "logic/battle/results_screen.h"
#include "tests/logic/battle/turn_flow_support.h"

namespace KS_EDITION_NS {
namespace {

// Scans every slot of the pool, free ones included, so a kind that was replaced or removed drops
// out of the count on the frame it changes.
int Count(u16 kind) {
  int n = 0;
  for (const GameObject& o : ObjectPool) n += o.kind == kind;
  return n;
}

// Each case gives the state after the given map; -1 means the field must keep the sentinel 200,
// and a primary of 77 means it kept its start value. For example, map 26 sets primary 6,
// destination 15 and destinationScene 43 but leaves scene at 200.
TEST(KS_EDITION_NAME(BattleEnd), EachMapHasItsNextState) {
  struct Case {
    int map;
    u32 primary;
    int scene, destination, destinationScene;  // -1: unchanged
  };
  const Case cases[] = {
      {0, 29, -1, -1, -1},  {5, 29, -1, -1, -1},  {6, 77, -1, -1, -1}, {8, 77, -1, -1, -1}, {10, 18, 2, -1, -1},
      {14, 19, 16, -1, -1}, {16, 12, 7, -1, -1},  {21, 19, 33, -1, -1}, {26, 6, -1, 15, 43}, {34, 6, -1, 22, 61},
      {37, 6, -1, 27, 66},  {40, 6, -1, 30, 72},  {43, 12, 93, -1, -1}, {44, 77, -1, -1, -1}, {255, 77, -1, -1, -1},
  };
  for (const Case& c : cases) {
    // Sentinels 5 and 200 make any field that the call leaves alone show up in the checks below.
    gState = {};
    gState.primary = 77;
    gState.secondary = gState.state3 = gState.state4 = 5;
    gState.scene = gState.destination = gState.destinationScene = 200;
    EnterNextState(c.map);
    EXPECT_EQ(gState.primary, c.primary) << "map " << c.map;
    // The sub-states must be cleared for every map, even those (6, 8, 44, 255) whose primary stays
    // 77.
    EXPECT_EQ(gState.secondary + gState.state3 + gState.state4, 0u) << "map " << c.map;
    EXPECT_EQ(gState.scene, c.scene < 0 ? 200 : c.scene) << "map " << c.map;
    EXPECT_EQ(gState.destination, c.destination < 0 ? 200 : c.destination) << "map " << c.map;
    EXPECT_EQ(gState.destinationScene, c.destinationScene < 0 ? 200 : c.destinationScene) << "map " << c.map;
  }
}

TEST(KS_EDITION_NAME(BattleEnd), BannersAnswerOnTheir108thFrameAndEndOnThe109th) {
  for (const u16 kind : {KIND_VICTORY_BANNER, KIND_DEFEAT_BANNER}) {
    BattleFixture f;
    ASSERT_TRUE(f.Load("0@1\nunit 1 side=1 characterId=1\nstate mapNum=10"));
    // The compass (kind 19) is spawned before the banner, and its absence after the first frame
    // shows the banner removed it.
    GameObject* compass = SpawnObject();
    compass->kind = 19;
    GameObject* banner = SpawnObject();
    banner->kind = kind;
    int answered = 0, ended = 0, mostPieces = 0;
    bool compassGone = false;
    // The cap of 120 frames makes a banner that never changes kind fail with ended 0 instead of
    // looping forever.
    for (int frame = 1; frame <= 120 && !ended; ++frame) {
      f.RunFrames(1);
      if (frame == 1) compassGone = Count(19) == 0;
      mostPieces = std::max(mostPieces, Count(KIND_BANNER_PIECE));
      // The answer is either a results object appearing or actionDone reaching 1; only the first
      // such frame is kept.
      if (!answered && (Count(KIND_BATTLE_RESULTS) || actionDone == 1)) answered = frame;
      if (banner->kind != kind) ended = frame;
    }
    EXPECT_EQ(answered, 108) << "kind " << kind;
    EXPECT_EQ(ended, 109) << "kind " << kind;
    EXPECT_EQ(mostPieces, 32) << "four pieces on each of four places";
    EXPECT_TRUE(compassGone) << "the banner removes the compass";
    // Victory pieces go when the results start; defeat pieces stay.
    EXPECT_EQ(Count(KIND_BANNER_PIECE), kind == KIND_VICTORY_BANNER ? 0 : 32);
  }
}

// The outcome is set to 2 for three frames and then to 1; only the victory jingle 0x0217 may
// sound, which shows the later value is never read.
TEST(KS_EDITION_NAME(BattleEnd), TheOutcomeIsReadOnceAndCircleLeaves) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0@1\nunit 1 side=1 characterId=1\nstate mapNum=10 primary=97"));
  GameObject* end = SpawnObject();
  end->kind = KIND_BATTLE_END;
  f.RunFrames(5);
  EXPECT_TRUE(f.SoundWords().empty()) << "nothing until an outcome";
  gState.outcome = 2;
  f.RunFrames(3);
  gState.outcome = 1;  // a later defeat test changes nothing
  int frames = 0;
  // Runs for at most 600 frames, until the primary leaves 97.
  while (gState.primary == 97 && frames < 600) {
    f.RunFrames(1);
    ++frames;
    // The press is set after the frame it reacts to, so circle is seen on the frame after
    // actionDone became 1.
    gPadPressed = actionDone == 1 ? PAD_CIRCLE : 0;
  }
  gPadPressed = 0;
  const std::vector<s32>& words = f.SoundWords();
  EXPECT_NE(std::find(words.begin(), words.end(), 0x0217), words.end()) << "the victory jingle";
  EXPECT_EQ(std::find(words.begin(), words.end(), 0x0218), words.end()) << "no defeat jingle";
  EXPECT_EQ(gState.primary, 18u);
  EXPECT_EQ(gState.scene, 2);
}

// Start is held for one frame only; the primary must still be 97 after it and change to 18 on the
// next frame only with debugMode 1, with no victory banner shown in either case.
TEST(KS_EDITION_NAME(BattleEnd), DebugStartEndsTheBattleNextFrame) {
  for (const u32 debug : {0u, 1u}) {
    BattleFixture f;
    ASSERT_TRUE(f.Load("0@1\nunit 1 side=1 characterId=1\nstate mapNum=10 primary=97 debugMode=" +
                       std::to_string(debug)));
    GameObject* end = SpawnObject();
    end->kind = KIND_BATTLE_END;
    gPadPressed = PAD_START;
    f.RunFrames(1);
    gPadPressed = 0;
    EXPECT_EQ(gState.primary, 97u);
    f.RunFrames(1);
    EXPECT_EQ(gState.primary, debug ? 18u : 97u) << "debugMode " << debug;
    EXPECT_EQ(Count(KIND_VICTORY_BANNER), 0);
  }
}

// The results on a fixture: the icons in the order they appear, as
// {cell, penalty}, and the frames until the results answered.
struct Results {
  // One entry per icon seen in a slot, in order of appearance, so an icon is logged once however
  // many frames it lives.
  std::vector<std::pair<int, int>> icons;
  // The largest number of reward icons alive in any one frame.
  int mostLive = 0;
  // Stays -1 when actionDone never reaches 1 within 3000 frames.
  int frames = -1;
};

Results RunResults(BattleFixture& f) {
  Results r;
  GameObject* o = SpawnObject();
  o->kind = KIND_BATTLE_RESULTS;
  actionDone = 0;
  // operator[] inserts 0 for an unseen slot, and cell + 1 is never 0 for a cell of 0 or more, so 0
  // means no icon was recorded there.
  std::map<int, int> seen;  // slot -> cell + 1
  for (int frame = 1; frame <= 3000; ++frame) {
    f.RunFrames(1);
    int live = 0;
    for (int i = 0; i < OBJECT_POOL_SIZE; ++i) {
      GameObject& icon = ObjectPool[i];
      if (icon.kind != KIND_REWARD_ICON) {
        seen.erase(i);
        continue;
      }
      ++live;
      const RewardIcon* d = RewardIconOf(&icon);
      // A slot counts as a new icon when its cell differs from the last one it held, so a slot
      // reused after the grid clears is logged again.
      if (seen[i] != d->cell + 1) r.icons.push_back({d->cell, d->penalty});
      seen[i] = d->cell + 1;
    }
    r.mostLive = std::max(r.mostLive, live);
    if (actionDone == 1) {
      r.frames = frame;
      return r;
    }
  }
  return r;
}

TEST(KS_EDITION_NAME(BattleResults), IconsPenaltiesAndTheTotal) {
  using Icons = std::vector<std::pair<int, int>>;
  struct Case {
    const char* what;
    std::string lines;
    Icons icons;
    s32 gold;  // from 1000
  };
  // Gold starts at 1000. In the first case the tallies 1×200 + 2×100 give 1400. Fallen member 2
  // costs 70, giving 1330, and its icon lands in cell 8, the start of the second row of eight. On
  // map 16, 3×190 − 120 gives 1450. In the third case 50 minus two penalties is clamped to a total
  // of 0.
  const Case cases[] = {
      {"valued defeats count up", "state mapNum=10\nlineup 3 64\nlineup 4 70\ntally 64 1 200\ntally 70 2 100\n",
       {{0, 0}, {1, 0}, {2, 0}}, 1400},
      {"a fallen member starts a new grid row and costs the map's penalty",
       "state mapNum=10\nlineup 1 5\nlineup 3 64\ntally 64 1 200\ntally 70 2 100\nlineup 4 70\nfallen 2\n",
       {{0, 0}, {1, 0}, {2, 0}, {8, 1}}, 1330},
      {"penalties never take the total below 0", "state mapNum=10\ntally 80 1 50\nfallen 1\nfallen 2\n",
       {{0, 0}, {8, 1}, {9, 1}}, 1000},
      {"a negative map value starts the penalty rows",
       "state mapNum=16\nlineup 7 71\nlineup 8 72\ntally 71 3 190\ntally 72 1 -120\n",
       {{0, 0}, {1, 0}, {2, 0}, {8, 1}}, 1450},
      {"a value of 0 or a count of 0 gives no icon", "state mapNum=10\ntally 64 3 0\ntally 70 0 100\n", {}, 1000},
      {"a type in no line-up slot has no penalty mark", "state mapNum=16\ntally 99 1 10\n", {{0, 0}}, 1010},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load("0@1\nunit 1 side=1 characterId=1\n" + c.lines)) << c.what << ": " << f.Error();
    gState.gold = 1000;
    const Results r = RunResults(f);
    EXPECT_GT(r.frames, 0) << c.what;
    EXPECT_EQ(r.icons, c.icons) << c.what;
    EXPECT_EQ(gState.gold, c.gold) << c.what;
    // resultsTotal must equal exactly what was added to the gold.
    EXPECT_EQ(gState.gold - 1000, resultsTotal) << c.what;
  }
}

// Forty icons of value 1: cells 0 to 31 fill, the grid clears, and the last eight take cells 0 to
// 7, which are still alive at the end.
TEST(KS_EDITION_NAME(BattleResults), TheGridWrapsAfter32Icons) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0@1\nunit 1 side=1 characterId=1\nstate mapNum=10\nlineup 5 90\ntally 90 40 1\n"));
  const Results r = RunResults(f);
  const auto& words = f.SoundWords();
  EXPECT_EQ(std::count(words.begin(), words.end(), 0x05EF), 40) << "one sound per icon";
  EXPECT_EQ(r.mostLive, 32);
  ASSERT_GE(r.icons.size(), 32u);
  EXPECT_EQ(r.icons[31].first, 31);
  EXPECT_EQ(r.icons.back().first, 7) << "the 40th icon is the 8th of a cleared grid";
  EXPECT_EQ(Count(KIND_REWARD_ICON), 8);
  EXPECT_EQ(resultsTotal, 40);
}

// Unit 1 is on side 1 with characterId 3, so its growth value 77 must be copied into roster entry
// 3.
TEST(KS_EDITION_NAME(BattleResults), SurvivorsGoBackToTheRosterFirst) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0@1 0@2\nunit 1 side=1 characterId=3 growth[0]=77\nunit 2 side=2 characterId=20\n"
                     "state mapNum=10\n"));
  RunResults(f);
  EXPECT_EQ(PartyRoster[3].growth[0], 77) << "a party character is stored";
}

}  // namespace
}  // namespace KS_EDITION_NS
