// Battles built from text: the map, the unit, state and seed lines, the
// messages for bad lines, and what the fixture records.
#include "tools/battlefixture/battle_fixture.h"

#include <gtest/gtest.h>

#include "host/balance/tactical_mode.h"
#include "host/start/kernel.h"
#include "logic/battle/battle_entry.h"
#include "logic/stage/stage_grids.h"
#include "logic/units/experience.h"
#include "logic/units/spells.h"
#include "logic/core/game_state.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/scene_helpers.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {
namespace {

// This points at the two-byte cell for (row, column) in gTileUnitMap. Rows are TILE_UNIT_ROW_BYTES
// apart and each column takes two bytes, so (1, 0) is at TILE_UNIT_ROW_BYTES. Byte 0 holds the
// unit id and byte 1 the side.
const u8* UnitCell(int row, int column) { return gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2; }

TEST(KS_EDITION_NAME(BattleFixtureMap), CellsGiveTerrainHeightsUnitsAndBounds) {
  BattleFixture f;
  // A cell is a terrain number, then an optional ^height, then an optional @unit id. For example,
  // "9^-3@12" is terrain 9, height -3, unit 12, and "2@3" is terrain 2 at height 0 with unit 3.
  // Lines starting with # are skipped.
  ASSERT_TRUE(f.Load("# a small field\n"
                     "0 1^2 2@3\n"
                     "9^-3@12 0 5^1\n"))
      << f.Error();
  EXPECT_EQ(f.Rows(), 2);
  EXPECT_EQ(f.Columns(), 3);
  EXPECT_EQ(MapBounds.minRow, 0);
  EXPECT_EQ(MapBounds.maxRow, 1);
  EXPECT_EQ(MapBounds.minColumn, 0);
  EXPECT_EQ(MapBounds.maxColumn, 2);
  struct Cell {
    int row, column, height, terrain;
  } cells[] = {{0, 0, 0, 0}, {0, 1, 2, 1}, {0, 2, 0, 2}, {1, 0, -3, 9}, {1, 2, 1, 5},
               // the frame beyond the last row and column, and row -1
               {2, 0, 127, 255}, {0, 3, 127, 255}, {-1, 1, 127, 255}};
  // HeightCell gives the signed height in byte 0 and the terrain in byte 1. Any cell outside the
  // loaded rows and columns reads height 127 and terrain 255, including row -1.
  for (const Cell& c : cells) {
    EXPECT_EQ(static_cast<s8>(HeightCell(c.row, c.column)[0]), c.height) << c.row << "," << c.column;
    EXPECT_EQ(HeightCell(c.row, c.column)[1], c.terrain) << c.row << "," << c.column;
  }

  // Unit 12 on (1, 0): default fields, its TileUnitMap cell and sprite.
  BattleUnit* u = f.Unit(12);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->id, 12);
  // With no unit line, a placed unit gets level 1 and side 1, 10000 in each rating, and 100 in
  // every growth entry.
  EXPECT_EQ(u->level, 1);
  EXPECT_EQ(u->side, 1);
  EXPECT_EQ(u->healthRatio, 10000);
  EXPECT_EQ(u->attackRating, 10000);
  EXPECT_EQ(u->defenceRating, 10000);
  EXPECT_EQ(u->rating3, 10000);
  for (u16 g : u->growth) EXPECT_EQ(g, 100);
  EXPECT_EQ(UnitCell(1, 0)[0], 12);
  EXPECT_EQ(UnitCell(1, 0)[1], 1);
  ASSERT_NE(u->spriteObject, nullptr);
  EXPECT_EQ(u->spriteObject->kind, KIND_SPRITE_OBJECT);
  // The sprite's z and x carry the row and column in their high bytes. y is the height times 128,
  // so height -3 gives -384.
  EXPECT_EQ(u->spriteObject->z >> 8, 1);
  EXPECT_EQ(u->spriteObject->x >> 8, 0);
  EXPECT_EQ(u->spriteObject->y, -3 * 128);
  EXPECT_EQ(UnitAtTile(1, 0), u->spriteObject);
  EXPECT_EQ(UnitAtTile(0, 2), f.Unit(3)->spriteObject);
  EXPECT_EQ(f.Unit(4), nullptr);  // not placed
  EXPECT_EQ(UnitCell(0, 0)[0], 0);
}

TEST(KS_EDITION_NAME(BattleFixtureLines), UnitStateAndSeedLinesSetTheirFields) {
  BattleFixture f;
  // The unit 2 line comes before the row that places it, so unit lines may precede the map. 2^64
  // is read as a power and hex is accepted. Text after # on a state line is ignored.
  ASSERT_TRUE(f.Load("unit 2 side=2 level=12 facing=2048 healthRatio=-5 experience=2^64 equipment[2]=37\n"
                     "0@2 0@5\n"
                     "unit 5 growth[3]=0x40 spells[0]=9 levelBonus[1]=-1 expPercent=0xFFFF\n"
                     "state mapNum=21 expBaseRow=9 chapter=3 mapEventBytes[19]=1 combatWork=1965  # award so far\n"
                     "state currentSpell=44 gTacticalMode=1 cameraCue=99 actionTargetRow=-1\n"
                     "seed 77\n"))
      << f.Error();
  const BattleUnit* a = f.Unit(2);
  EXPECT_EQ(a->side, 2);
  // Setting side also rewrites byte 1 of the unit's map cell. In the same way, facing is copied to
  // the drawn sprite.
  EXPECT_EQ(UnitCell(0, 0)[1], 2);  // the map cell follows the side
  EXPECT_EQ(a->level, 12);
  EXPECT_EQ(a->facing, 2048);
  EXPECT_EQ(Drawn(a->spriteObject)->facing, 2048);  // and the sprite the facing
  EXPECT_EQ(a->healthRatio, -5);
  EXPECT_TRUE(BigNumberValue(a->experience) == (static_cast<unsigned __int128>(1) << 64));
  EXPECT_EQ(a->equipment[2], 37);
  // Only the indexed entry is set; equipment[0] and growth[2] keep their defaults.
  EXPECT_EQ(a->equipment[0], 0);
  const BattleUnit* b = f.Unit(5);
  EXPECT_EQ(b->growth[3], 0x40);
  EXPECT_EQ(b->growth[2], 100);
  EXPECT_EQ(b->spells[0], 9);
  EXPECT_EQ(b->levelBonus[1], -1);
  EXPECT_EQ(b->expPercent, 0xFFFF);
  EXPECT_EQ(gState.mapNum, 21);
  EXPECT_EQ(gState.expBaseRow, 9);
  EXPECT_EQ(gState.chapter, 3);
  EXPECT_EQ(gState.mapEventBytes[19], 1);
  EXPECT_TRUE(BigNumberValue(gState.combatWork) == 1965);
  EXPECT_EQ(currentSpell, 44);
  EXPECT_EQ(gTacticalMode, 1);
  EXPECT_EQ(cameraCue, 99);
  EXPECT_EQ(actionTargetRow, -1);
  EXPECT_EQ(PC_RandSeed(), 77u);

  // A second load starts from nothing.
  ASSERT_TRUE(f.Load("0\n")) << f.Error();
  EXPECT_EQ(gState.mapNum, 0);
  EXPECT_EQ(gTacticalMode, 0);
  EXPECT_EQ(gBattleUnits[2].id, 0);
  EXPECT_EQ(f.Unit(2), nullptr);
}

TEST(KS_EDITION_NAME(BattleFixtureLines), BadLinesAreNamed) {
  std::string tooManyRows;
  // 29 rows go one past the 28-row limit, and 65 cells go one past the 64-cell limit.
  for (int r = 0; r < 29; ++r) tooManyRows += "0\n";
  std::string tooWide;
  for (int c = 0; c < 65; ++c) tooWide += "0 ";
  struct Case {
    std::string text;
    const char* expected;  // the start of the message
  } cases[] = {
      {"0 x\n", "line 1: bad terrain in cell 'x': 0 x"},
      {"0\n0^\n", "line 2: height not in -128..126 in cell '0^'"},
      {"0^127\n", "line 1: height not in -128..126"},
      {"0^2^3\n", "line 1: height not in"},
      {"0 0\n0 1^x\n", "line 2: height not in -128..126 in cell '1^x': 0 1^x"},
      {"0%1\n", "line 1: bad cell '0%1'"},
      {"0@40\n", "line 1: unit id not in 1..39"},
      {"0@0\n", "line 1: unit id not in 1..39"},
      {"0@3 0@3\n", "line 1: unit 3 placed twice"},
      {"0 0\n0\n", "line 2: rows of different lengths"},
      {tooManyRows, "line 29: more than 28 map rows"},
      {tooWide, "line 1: more than 64 cells in a row"},
      {"# nothing\n", "no map rows"},
      {"0@1\nunit 1 levle=3\n", "line 2: unknown field 'levle': unit 1 levle=3"},
      {"0@1\nunit 2 level=3\n", "line 2: unit 2 is not on the map"},
      {"0@1\nunit\n", "line 2: unit needs an id 1..39"},
      {"0@1\nunit 1 level=256\n", "line 2: '256' does not fit 'level'"},
      {"0@1\nunit 1 healthRatio=-32769\n", "line 2: '-32769' does not fit 'healthRatio'"},
      {"0@1\nunit 1 level=3x\n", "line 2: bad number '3x'"},
      {"0@1\nunit 1 growth=5\n", "line 2: 'growth' needs an index"},
      {"0@1\nunit 1 growth[4]=5\n", "line 2: index out of range for 'growth'"},
      {"0@1\nunit 1 experience=-1\n", "line 2: negative experience"},
      {"0@1\nunit 1 level\n", "line 2: expected name=value, not 'level'"},
      {"0\nstate mapnum=3\n", "line 2: unknown field 'mapnum'"},
      {"0\nseed\n", "line 2: seed needs one number"},
      {"0\nseed -4\n", "line 2: seed needs one number"},
      {"0\nseed 1 2\n", "line 2: seed needs one number"},
  };
  // Each case gets a fresh fixture. Only the start of Error() is compared, so any text after the
  // expected message is allowed.
  for (const Case& c : cases) {
    BattleFixture f;
    EXPECT_FALSE(f.Load(c.text)) << c.text;
    EXPECT_EQ(f.Error().rfind(c.expected, 0), 0u) << "got: " << f.Error();
  }
  // LoadFile reports an unreadable path with a message that has no line number.
  BattleFixture missing;
  EXPECT_FALSE(missing.LoadFile("/nonexistent/field.txt"));
  EXPECT_EQ(missing.Error(), "cannot read /nonexistent/field.txt");
}

TEST(KS_EDITION_NAME(BattleFixtureRecording), DrawsSoundsWindowsSpawnsAndTileCommands) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0@1 0@2\nseed 5\n")) << f.Error();
  EXPECT_EQ(f.Draws(), 0);
  // With the seed set by the load, each ConsoleRand call adds one to Draws.
  ConsoleRand();
  ConsoleRand();
  ConsoleRand();
  EXPECT_EQ(f.Draws(), 3);

  IssueSoundCommand(0x1324);
  OpenTextBox(4, 0, 0, 10, 2, 16, 16, 0, 0);
  CloseWindow(4);
  PostTileCommand(0, 1, 5);
  // The four-argument form also sets the tile command's argument, and it is read back through
  // TileCommandAt.
  PostTileCommand(0, 0, 30, 12);
  EXPECT_EQ(TileCommandAt(0, 0)->command, 30);
  EXPECT_EQ(TileCommandAt(0, 0)->argument, 12);
  EXPECT_EQ(f.SoundWords(), std::vector<s32>{0x1324});
  ASSERT_EQ(f.WindowCalls().size(), 2u);
  EXPECT_EQ(f.WindowCalls()[0].rfind("OpenTextBox(4,", 0), 0u);
  EXPECT_EQ(f.WindowCalls()[1], "CloseWindow(4)");
  ASSERT_EQ(f.TileWrites().size(), 2u);
  EXPECT_EQ(f.TileWrites()[0].row, 0);
  EXPECT_EQ(f.TileWrites()[0].column, 1);
  EXPECT_EQ(f.TileWrites()[0].command, 5);
  EXPECT_EQ(f.TileWrites()[1].argument, 12);
  // Calls holds all five calls above: the sound, the two window calls and the two tile commands.
  EXPECT_EQ(f.Calls().size(), 5u);

  // Spawns: the unit sprites of the load are not counted; an object that
  // appears since is, with its position.
  EXPECT_TRUE(f.Spawns().empty());
  // The new object is checked only after RunFrames(1), once it has shown up among the objects.
  GameObject* camera = SpawnAt(f.Unit(2)->spriteObject, KIND_CAMERA_MOVE);
  f.RunFrames(1);
  ASSERT_EQ(f.Spawns().size(), 1u);
  EXPECT_EQ(f.Spawns()[0].kind, KIND_CAMERA_MOVE);
  EXPECT_EQ(f.Spawns()[0].x, camera->x);
  EXPECT_EQ(cameraCue, 0);  // on its way to the unit

  // Mark clears the draws, sound words, calls and spawns recorded so far.
  f.Mark();
  EXPECT_EQ(f.Draws(), 0);
  EXPECT_TRUE(f.SoundWords().empty());
  EXPECT_TRUE(f.Calls().empty());
  EXPECT_TRUE(f.Spawns().empty());
}

}  // namespace
}  // namespace KS_EDITION_NS
