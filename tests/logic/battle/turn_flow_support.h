// What the turn-flow tests share: a battle fixture with its units' map
// objects and the standing turn controller, an AI whose decisions the test
// scripts, and a record of the units the controller picked.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/edition.h"
#include "logic/stage/battle_objects.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/combat/ai_signals.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {

// A scripted decision for the unit on the AI object's tile.
struct ScriptedDecision {
  int destRow = -1, destColumn = -1;  // -1: the unit's own tile
  u8 action = AI_ACTION_MOVE;
  u16 facing = AI_KEEP_FACING;
  u8 itemReceived = 0;  // as if a defeat during the action dropped it
};

class TurnWorld {
 public:
  TurnWorld() { savedAi_ = ObjectKindTable[KIND_AI_CONTROLLER]; }
  ~TurnWorld() { ObjectKindTable[KIND_AI_CONTROLLER] = savedAi_; }

  // The fixture, its units' objects, a few frames for them to go idle and
  // the turn controller; the AI is scripted unless `realAi`.
  bool Load(const std::string& text, bool realAi = false) {
    if (!f.Load(text) || !f.SpawnUnitObjects()) return false;
    if (gState.turnNumber == 0) gState.turnNumber = 1;
    f.RunFrames(13);
    if (!realAi) ObjectKindTable[KIND_AI_CONTROLLER] = ScriptedAi;
    controller = SpawnObject();
    controller->kind = KIND_TURN_CONTROLLER;
    self_ = this;
    f.Mark();
    return true;
  }

  // One frame; the units the controller picks are recorded with the turn
  // number at the pick.
  void Run(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      const int before = turnUnitIndex;
      const u16 step = controller->step;
      f.RunFrames(1);
      if (step == TURN_PICK_UNIT && controller->step == TURN_RANGE && turnUnitIndex != before)
        picks.push_back({turnUnitIndex, gState.turnNumber});
      ++frame;
    }
  }
  // Frames until `done` holds, at most `limit`; -1 if never.
  int RunUntil(const std::function<bool()>& done, int limit = 3000) {
    for (int n = 1; n <= limit; ++n) {
      Run();
      if (done()) return n;
    }
    return -1;
  }
  int Step() const { return controller->kind == KIND_TURN_CONTROLLER ? controller->step : -1; }

  struct Pick {
    int index;
    int turn;
  };
  std::vector<Pick> picks;
  std::function<ScriptedDecision(int row, int column)> decide = [](int, int) { return ScriptedDecision{}; };
  BattleFixture f;
  GameObject* controller = nullptr;
  int frame = 0;

 private:
  static void ScriptedAi(GameObject* o) {
    const int row = static_cast<u16>(o->z) >> 8, column = static_cast<u16>(o->x) >> 8;
    const ScriptedDecision d = self_->decide(row, column);
    AiDecision.aiDestRow = static_cast<u8>(d.destRow < 0 ? row : d.destRow);
    AiDecision.aiDestColumn = static_cast<u8>(d.destColumn < 0 ? column : d.destColumn);
    AiDecision.aiTargetRow = AiDecision.aiDestRow;
    AiDecision.aiTargetColumn = AiDecision.aiDestColumn;
    aiActionKind = d.action;
    aiFacing = d.facing;
    gState.itemReceived = d.itemReceived;
    aiDone = 1;
    o->kind = 0;
  }
  static inline TurnWorld* self_ = nullptr;
  ObjectHandler savedAi_;
};

}  // namespace KS_EDITION_NS
