// A battle built from text, for tests and tools: the map's terrain and
// heights (optionally as a tile mesh), units on their tiles, gState fields,
// the camera and the random seed, the saved map objects, the map-event
// set-up and further objects; then a record of what the code under test did:
// ConsoleRand draws, sound words, window calls, spawned objects and
// TileCommand posts. The text format is docs/battle-fixture.md. Compiled once
// per edition.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/edition.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// A whole decimal or 0x-hexadecimal number with an optional minus sign, or
// (with allowPower) 2^N; false when the text is anything else or needs more
// than 128 bits. Tools take their numbers in the same form.
bool ParseNumber(std::string_view s, unsigned __int128* magnitude, bool* negative, bool allowPower = true);
// The decimal digits of a 128-bit number.
std::string DecimalText(unsigned __int128 value);

// A new unit with the fixture's defaults (level 1, side 1, full health,
// ratings 10000, growth 100) on (row, column) of the map: its record, a
// sprite object from the pool at the tile's centre and height, and its
// TileUnitMap cell. The id must be 1..39 and the tile on the map.
BattleUnit* PlaceFixtureUnit(int id, int row, int column);

struct FixtureSpawn {
  int slot;
  u16 kind;
  s16 x, y, z;
};

struct FixtureTileWrite {
  int row, column, command, argument;
};

class BattleFixture {
 public:
  BattleFixture();   // listens to the services
  ~BattleFixture();  // stops listening
  BattleFixture(const BattleFixture&) = delete;
  BattleFixture& operator=(const BattleFixture&) = delete;

  // Resets the battle state and builds the battle the text describes. On a
  // bad line returns false; Error() names the line. Marks (Mark()) just
  // before the set-up and object lines, so their work is recorded.
  bool Load(std::string_view text);
  // Called by Load once the map, units and settings are in, before the mark
  // and the set-up and object lines (a tool takes its first picture here).
  std::function<void()> onBuilt;
  bool LoadFile(const std::string& path);
  const std::string& Error() const { return error_; }
  // The status a tool ends with when LoadFile failed: 2 when the file was
  // refused (a FIFO, a device, past its bound: the caller's mistake), 1
  // when it could not be read or holds a bad line.
  int LoadFailure() const { return refused_ ? 2 : 1; }

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  BattleUnit* Unit(int id) const;  // a placed unit, or null

  // Gives every placed unit its unit map object (kind 14) on its tile in
  // place of the fixture's plain sprite; the object makes its own sprite in
  // its first frame. False when the pool has no room.
  bool SpawnUnitObjects();

  // Starts the counts and records afresh.
  void Mark();
  // Runs the object pool `frames` times, each pass followed by Respond(),
  // noting what each frame spawned; root counter 1 is reset after each
  // pass, as the frame end does.
  void RunFrames(int frames);
  // A battle command of `kind` as its spawners start it: at the top of the
  // pool, on the centre of (row, column), aimed at (targetRow, targetColumn)
  // through actionTargetRow/Column, with actionDone 0.
  GameObject* SpawnCommand(u16 kind, int row, int column, int targetRow, int targetColumn);
  // RunFrames until actionDone is 99: the frames that took, or -1 when it
  // is not 99 after `limit` frames.
  int RunUntilDone(int limit);
  // The units' and chests' answers to the requests in the tile cells, over
  // MapBounds in row order: a unit without a live unit map object answers
  // through AnswerUnitRequest (logic/battle/command_responder.h); a chest
  // answers 19 with its item in the cell's argument and clears 18, 19 and 20.
  void Respond();

  int Draws() const;  // ConsoleRand draws since the mark; -1 past a million
  const std::vector<s32>& SoundWords() const { return sounds_; }
  const std::vector<std::string>& WindowCalls() const { return windows_; }  // "Name(a,b,...)"
  const std::vector<std::string>& Calls() const { return calls_; }          // every service call
  const std::vector<FixtureTileWrite>& TileWrites() const { return tileWrites_; }
  const std::vector<FixtureSpawn>& Spawns();  // objects that appeared since the mark
  int SpawnCount(u16 kind);                   // those of `kind`

 private:
  friend struct FixtureListener;
  bool Fail(int line, std::string_view text, const std::string& why);
  bool ApplyLine(int line, std::string_view text);
  bool ApplyMap(bool mesh);
  bool ApplySaved(int line, std::string_view text, const std::vector<std::string_view>& words);
  bool ApplyObjects(const std::vector<std::pair<int, std::string_view>>& lines);
  void ScanSpawns();

  std::string error_;
  bool refused_ = false;
  int rows_ = 0;
  int columns_ = 0;
  std::vector<std::vector<std::string_view>> mapCells_;
  std::vector<std::string_view> mapText_;
  std::vector<int> mapLines_;
  bool placed_[BATTLE_UNIT_COUNT] = {};
  struct Chest {
    int row, column, item;
  };
  std::vector<Chest> chests_;
  int savedCounts_[3] = {};  // chests, boxes, blocks given by `saved` lines
  u32 markSeed_ = 0;
  u16 seenKinds_[OBJECT_POOL_SIZE] = {};
  std::vector<s32> sounds_;
  std::vector<std::string> windows_;
  std::vector<std::string> calls_;
  std::vector<FixtureTileWrite> tileWrites_;
  std::vector<FixtureSpawn> spawns_;
};

}  // namespace KS_EDITION_NS
