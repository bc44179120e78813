// The attack targeting on a small fixture: which tiles circle accepts (own
// tile, empty tile, an ally unless in debug mode, chests at any marked
// value, 255 included), the confirmation's windows and faces, its cancel
// marking the range again, and the actions it starts; its face boxes leave
// the terrain label's picture whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/gpu/libgpu.h"
#include "logic/battle/attack_targeting.h"
#include "logic/battle/battle_entry.h"
#include "logic/battle/command_menu.h"
#include "logic/battle/terrain_window.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/attack_action.h"
#include "logic/combat/examine_action.h"
#include "logic/stage/range_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/render/sprite_tables.h"
#include "logic/text/portraits.h"
#include "logic/text/text_boxes.h"
#include "tests/logic/battle/menu_test_support.h"

namespace KS_EDITION_NS {
namespace {

// An archer (unit 1, lines of two) on (0, 1): the enemy 2 on (0, 0), the
// ally 3 on (0, 2), a chest on (1, 1); (0, 3) is an empty tile in range,
// (2, 3) lies out of range.
constexpr char kAttackField[] = R"(0@2 0@1 0@3 0
0 0 0 0
0 0 0 0
unit 1 side=1 characterId=1 unitCategory=3 attackRangeKind=2
unit 2 side=2
unit 3 side=1 characterId=2
chest 1 1 40
)";

class AttackWorld : public MenuWorld {
 public:
  bool Load(const std::string& extra = "") {
    StandIn(KIND_ATTACK_ACTION);
    StandIn(KIND_EXAMINE_ACTION);
    StandIn(KIND_WINDOW_FACE);
    if (!f.Load(std::string(kAttackField) + extra)) return false;
    gInputLocked = 0;
    actionDone = 0;
    At(0, 1);
    targeting = SpawnOn(KIND_ATTACK_TARGETING, 0, 1);
    Frame();  // the range is marked
    return true;
  }
  u8 Layer(int layer, int row, int column) { return *LayerCell(RangeLayer(layer), row, column); }
  int Faces() const {
    int n = 0;
    for (const GameObject& o : ObjectPool) n += o.kind == KIND_WINDOW_FACE;
    return n;
  }
  bool Alive() const { return targeting->kind == KIND_ATTACK_TARGETING; }

  GameObject* targeting = nullptr;
};

TEST(KS_EDITION_NAME(AttackTargeting), CircleAcceptsEnemiesAndChestsOnly) {
  enum Result { NOTHING, ATTACK, CHEST };
  struct Case {
    int row, column;
    bool debug, at255;
    Result result;
    const char* what;
  };
  const Case cases[] = {
      {0, 1, false, false, NOTHING, "its own tile"},
      {0, 3, false, false, NOTHING, "an empty tile in range"},
      {2, 3, false, false, NOTHING, "a tile out of range"},
      {0, 2, false, false, NOTHING, "an ally"},
      {0, 0, false, false, ATTACK, "an enemy"},
      {0, 2, true, false, ATTACK, "an ally in debug mode"},
      {1, 1, false, false, CHEST, "a chest"},
      {1, 1, false, true, CHEST, "a chest marked 255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AttackWorld w;
    ASSERT_TRUE(w.Load(c.debug ? "state debugMode=1\n" : "")) << w.f.Error();
    EXPECT_EQ(w.Layer(TARGET_RANGE_LAYER, 0, 1), 255);
    if (c.at255) *LayerCell(RangeLayer(TARGET_RANGE_LAYER), c.row, c.column) = 255;
    w.At(c.row, c.column);
    w.Frame();
    EXPECT_EQ(gState.cursorOffRange, c.row == 2 ? 1 : 0);
    w.f.Mark();
    w.Frame(PAD_CIRCLE);
    switch (c.result) {
      case NOTHING:
        EXPECT_EQ(w.targeting->step, TARGETING_CHOOSE);
        EXPECT_EQ(gInputLocked, 0);
        EXPECT_TRUE(w.Named("OpenWindow").empty());
        break;
      case ATTACK:
        EXPECT_EQ(w.targeting->step, TARGETING_CONFIRM_ATTACK);
        EXPECT_EQ(gInputLocked, 1);
        EXPECT_EQ(actionTargetRow, c.row);
        EXPECT_EQ(actionTargetColumn, c.column);
        EXPECT_EQ(w.Layer(TARGET_RANGE_LAYER, 0, 0), 0) << "the range is cleared";
        EXPECT_EQ(w.Layer(TARGET_CHOSEN_LAYER, c.row, c.column), 1);
        for (const char* open : {"OpenWindow(29,", "OpenWindow(30,", "OpenWindow(65,", "OpenWindow(66,"})
          EXPECT_EQ(w.Count(open), 1) << open;
        EXPECT_EQ(w.Count(c.debug ? "OpenWindow(30,0,1,0,0,0," : "OpenWindow(30,0,1,0,0,23,"), 1)
            << "the target's panel in its side's colours";
        EXPECT_EQ(w.Faces(), 2);
        break;
      case CHEST:
        EXPECT_EQ(gInputLocked, 1);
        w.Frame();  // the title, then the confirmation in the same frame
        EXPECT_EQ(w.targeting->step, TARGETING_CONFIRM_CHEST);
        EXPECT_EQ(w.Count("OpenWindow(26,"), 1);
        EXPECT_EQ(w.Faces(), 1);
        if constexpr (!kJapanese) EXPECT_TRUE(w.Printed("Treasure Chest"));
        else EXPECT_EQ(w.Count("PrintWindowText(83,62,"), 1);
        break;
    }
  }
}

TEST(KS_EDITION_NAME(AttackTargeting), ACancelledConfirmationMarksTheRangeAgain) {
  AttackWorld w;
  ASSERT_TRUE(w.Load()) << w.f.Error();
  w.At(0, 0);
  w.Frame(PAD_CIRCLE);
  ASSERT_EQ(w.targeting->step, TARGETING_CONFIRM_ATTACK);
  w.f.Mark();
  w.Frame(PAD_CROSS);  // read with the input locked
  for (const char* close : {"CloseWindow(29)", "CloseWindow(30)", "CloseWindow(65)", "CloseWindow(66)"})
    EXPECT_EQ(w.Count(close), 1) << close;
  EXPECT_EQ(w.Faces(), 0);
  EXPECT_EQ(w.Count("OpenWindow(30,0,1,0,0,23,"), 1) << "the target's panel is shown again";
  EXPECT_EQ(gInputLocked, 0);
  w.Frame();
  EXPECT_NE(w.Layer(TARGET_RANGE_LAYER, 0, 0), 0);
  EXPECT_EQ(w.targeting->step, TARGETING_CHOOSE);
  // Chosen again and confirmed: the attack starts from the top of the pool.
  w.Frame(PAD_CIRCLE);
  w.f.Mark();
  w.Frame(PAD_CIRCLE);
  EXPECT_EQ(actionDone, 2);
  ASSERT_EQ(w.Spawned(KIND_ATTACK_ACTION), 1);
  const GameObject* attack = w.LastSpawn(KIND_ATTACK_ACTION);
  EXPECT_GT(attack, w.targeting);
  EXPECT_EQ(attack->x >> 8, 1);
  EXPECT_EQ(attack->z >> 8, 0);
  EXPECT_EQ(w.Layer(TARGET_RANGE_LAYER, 0, 0), 0);
  w.Frame();
  EXPECT_TRUE(w.Alive()) << "until the attack has finished";
  actionDone = 99;
  w.Frame();
  EXPECT_FALSE(w.Alive());
}

TEST(KS_EDITION_NAME(AttackTargeting), TheChestIsOpenedOrLeftAndCrossCancels) {
  {
    AttackWorld w;
    ASSERT_TRUE(w.Load()) << w.f.Error();
    w.At(1, 1);
    w.Frame(PAD_CIRCLE);
    w.Frame();
    w.f.Mark();
    w.Frame(PAD_CROSS);
    EXPECT_EQ(w.Count("CloseWindow(26)"), 1);
    EXPECT_EQ(gInputLocked, 0);
    w.Frame();
    EXPECT_EQ(w.targeting->step, TARGETING_CHOOSE);
    w.Frame(PAD_CIRCLE);
    w.Frame();
    w.f.Mark();
    w.Frame(PAD_CIRCLE);
    EXPECT_EQ(actionDone, 2);
    EXPECT_EQ(w.Spawned(KIND_EXAMINE_ACTION), 1);
    EXPECT_EQ(actionTargetRow, 1);
    EXPECT_EQ(actionTargetColumn, 1);
  }
  {
    AttackWorld w;
    ASSERT_TRUE(w.Load()) << w.f.Error();
    w.Frame(PAD_CROSS);
    EXPECT_EQ(actionDone, 1);
    w.Frame();
    EXPECT_FALSE(w.Alive());
    EXPECT_EQ(w.Layer(TARGET_RANGE_LAYER, 0, 0), 0);
  }
}

// The terrain label's picture in video memory: its sprite's texels and the
// two lines filled below them, row by row.
std::vector<u16> LabelPicture() {
  const int sprite = WINDOW_SPRITE_BASE + TERRAIN_LABEL_WINDOW;
  const SpriteRectEntry& r = SpriteRect[sprite];
  const int page = gSpriteTpageIndex[sprite];
  const int x0 = 64 * (page % 16) + r.u / 4, y0 = 256 * (page / 16) + r.v;
  std::vector<u16> out;
  for (int y = y0; y < y0 + r.h + 2; ++y)
    for (int x = x0; x < x0 + r.w / 4; ++x) out.push_back(gVram[y * 1024 + x]);
  return out;
}

// The confirmation composes both face boxes while the terrain label is only
// hidden: the label opens again after the attack as it was composed, so
// neither box may be composed over its picture.
TEST(KS_EDITION_NAME(AttackTargeting), TheFaceBoxesLeaveTheTerrainLabelWhole) {
  AttackWorld w;
  ASSERT_TRUE(w.Load()) << w.f.Error();
  // Every word of the font sheet tells its cell and line, so that no two
  // frame pieces' lines look alike.
  std::vector<u16> sheet;
  for (int c = 0; c < 256; ++c)
    for (int line = 0; line < 9; ++line)
      for (int k = 0; k < 2; ++k) {
        u16& word = gVram[(FONT_SHEET_Y + 9 * (c >> 5) + line) * 1024 + FONT_SHEET_X + 2 * (c & 31) + k];
        sheet.push_back(word);
        word = static_cast<u16>(line << 8 | c);
      }
  uiBusy = 1;  // the command menu holds the map keys while the targeting runs
  w.SpawnOn(KIND_TERRAIN_WINDOW, 0, 1);
  w.Frame();  // the label is composed and opens
  w.Frame();  // its terrain printed
  ASSERT_GT(SpriteRect[WINDOW_SPRITE_BASE + TERRAIN_LABEL_WINDOW].w, 0);
  const std::vector<u16> label = LabelPicture();
  w.At(0, 0);
  w.Frame(PAD_CIRCLE);
  ASSERT_EQ(w.targeting->step, TARGETING_CONFIRM_ATTACK);
  EXPECT_EQ(w.Count("OpenTextBox(66,"), 1);
  EXPECT_TRUE(LabelPicture() == label) << "a face box was composed over the terrain label";
  size_t i = 0;
  for (int c = 0; c < 256; ++c)
    for (int line = 0; line < 9; ++line)
      for (int k = 0; k < 2; ++k)
        gVram[(FONT_SHEET_Y + 9 * (c >> 5) + line) * 1024 + FONT_SHEET_X + 2 * (c & 31) + k] = sheet[i++];
}

TEST(KS_EDITION_NAME(AttackTargeting), AnAttackThatCannotRunEndsAtOnce) {
  AttackWorld w;
  ASSERT_TRUE(w.Load()) << w.f.Error();
  w.StandIn(KIND_ATTACK_ACTION, nullptr);
  w.At(0, 0);
  w.Frame(PAD_CIRCLE);
  w.Frame(PAD_CIRCLE);
  EXPECT_EQ(actionDone, 99) << "nothing would ever answer 99";
  w.Frame();
  EXPECT_FALSE(w.Alive());
}

}  // namespace
}  // namespace KS_EDITION_NS
