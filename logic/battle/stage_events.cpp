/*
 * Picks and plays the scripted moment at the start of a player or enemy phase. Both entry points
 * go through RunEventObject: on its first frame the object asks the phase's chooser for an event
 * number from map, turn and mapEventBytes, keeps it in step when the phase has a script for it,
 * and otherwise ends at once. Each later frame RunScript runs the chosen Op array from step2 until
 * an instruction waits, keeping its counters, flags and remembered tiles in the StageEvent view.
 * When OP_END is reached the object clears the turn-hook byte and battleEventBusy and frees
 * itself.
 */
#include "logic/battle/stage_events.h"

#include <initializer_list>

#include "logic/stage/battle_maps.h"
#include "logic/stage/deployment.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/combat/unit_creation.h"
#include "logic/battle/unit_talk.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/effects/hit_effects.h"
#include "logic/effects/unit_effects.h"
#include "logic/effects/unit_glows.h"
#include "logic/sound/sound_driver.h"
#include "logic/sound/sound_loaders.h"

namespace KS_EDITION_NS {

// Read as {row, column, slot, level, expShift}: {2, 19, 17, 29, 20} starts its search at row 2,
// column 19 and creates slot 17 at level 29. OP_REINFORCE in enemy event 17 places the rows in
// this order.
const ReinforcementRow EnemyPhaseReinforcements[6] = {
    {2, 19, 17, 29, 20}, {4, 19, 18, 25, 12}, {3, 18, 18, 25, 12},
    {3, 20, 18, 25, 12}, {1, 18, 19, 24, 12}, {1, 20, 19, 24, 12},
};

namespace {

// A step value no chooser returns: events are 10..29 and 0 means not yet decided.
constexpr u16 kEventEnd = 99;
// The lowest row PlaceReinforcement tries in a column before it moves to the next column.
constexpr int kLastReinforcementRow = 15;

// Script instructions. Each frame the script runs until an instruction
// waits or ends the frame.
enum EventOp : u8 {
  OP_END,
  OP_TALK,          // a b c: speaker, portrait, line; d: panel flag
  OP_TALK_IF,       // the same, only when the speaker is present
  OP_WAIT,          // a frames
  OP_SOUND,         // a word
  OP_MUSIC,         // a track
  OP_ADVANCE,       // the map's event: stage + 1, then until it has run
  OP_DEPLOY,        // a b c d: member, row, column, facing
  OP_CREATE,        // a..d slot, row, column, level; then side, facing, ai, shift, wake in e..
  OP_REMOVE,        // a b: row, column
  OP_FLASH,         // a b: row, column
  OP_SET_BYTE,      // mapEventBytes[a] = b
  OP_WAIT_TALK,     // until the last line has ended
  OP_FRAME,         // ends the frame
  OP_REINFORCE,     // the six rows of EnemyPhaseReinforcements
  OP_HIDDEN_UNIT,   // event 16: the hidden arrival in column 2
  OP_BLINK_IN,      // event 16: the arrival swells in
  OP_TRANSFORM,     // event 16: the change's effect on the speaker, the word it waits for
  OP_TRANSFORM_WAIT,  // a: frames before the change's line closes by itself; then the change ends
  OP_SWAP_OUT,      // event 16: the changed unit leaves, the arrival swells out
  OP_SWAP_IN,       // event 16: the new enemy on the changed unit's tile
};

// One script instruction. Fields a..d carry the arguments listed beside each EventOp; e carries
// the five small arguments of OP_CREATE. Fields left out of a brace list are zero.
struct Op {
  EventOp op;
  s16 a = 0, b = 0, c = 0, d = 0;
  s8 e[5] = {};
};

// A line with panel flag 0; Ts below is the same line with panel flag 1.
constexpr Op T(int c, int p, int l) { return {OP_TALK, static_cast<s16>(c), static_cast<s16>(p), static_cast<s16>(l), 0}; }
constexpr Op Ts(int c, int p, int l) { return {OP_TALK, static_cast<s16>(c), static_cast<s16>(p), static_cast<s16>(l), 1}; }
// Wait(3) holds the script for three frames; the following instruction runs on the fourth.
constexpr Op Wait(int n) { return {OP_WAIT, static_cast<s16>(n)}; }
constexpr Op Sound(int w) { return {OP_SOUND, static_cast<s16>(w)}; }
constexpr Op D(int m, int r, int c, int f) {
  return {OP_DEPLOY, static_cast<s16>(m), static_cast<s16>(r), static_cast<s16>(c), static_cast<s16>(f)};
}
constexpr Op kEnd{OP_END};

// Player phase.
constexpr Op kEvent10[] = {T(3, 15, 13), T(1, 1, 14), T(2, 8, 15), T(3, 15, 16), kEnd};
constexpr Op kEvent11[] = {T(1, 1, 17), kEnd};
constexpr Op kEvent12[] = {T(3, 15, 13), T(4, 25, 14), T(3, 15, 15), T(4, 25, 16), kEnd};
constexpr Op kEvent13[] = {T(1, 1, 13), kEnd};
constexpr Op kEvent16[] = {T(1, 5, 14), kEnd};
constexpr Op kEvent17[] = {T(1, 1, 13), {OP_TALK_IF, 11, 71, 14, 0}, kEnd};
constexpr Op kEvent18[] = {T(1, 1, 14), kEnd};
constexpr Op kEvent19[] = {T(1, 1, 15), kEnd};
constexpr Op kEvent20[] = {T(1, 1, 16), kEnd};
constexpr Op kEvent23[] = {T(10, 66, 13), T(9, 60, 14), T(8, 50, 15), T(10, 64, 16), T(9, 59, 17), T(10, 66, 18), kEnd};
constexpr Op kEvent24[] = {T(2, 8, 19), T(6, 36, 20), T(2, 8, 21), T(6, 36, 22), kEnd};
constexpr Op kEvent25[] = {Ts(1, 675, 13), T(1, 1, 14), kEnd};
constexpr Op kEvent26[] = {Ts(1, 678, 15), T(1, 5, 16), kEnd};
constexpr Op kEvent27[] = {Ts(1, 681, 17), T(1, 6, 18), kEnd};
// OP_FRAME ends the frame right after the deployment, so the three-frame wait starts on the next
// frame.
constexpr Op kEvent28[] = {D(6, 9, 8, 2), {OP_FRAME}, Wait(3), T(6, 36, 17), T(1, 1, 18), T(6, 36, 19), kEnd};
// The unit created at row 19, column 13 is removed from that tile three frames before member 1 is
// deployed there, and the flash later marks the same tile.
constexpr Op kEvent29[] = {
    Sound(0x134d), T(20, 561, 14),
    {OP_CREATE, 18, 19, 13, 10, {2, 2, 1, 20, 1}},
    T(34, 560, 15), T(20, 562, 16), Ts(20, 686, 22), Wait(2),
    {OP_REMOVE, 19, 13}, Wait(3),
    D(1, 19, 13, 3), D(3, 20, 13, 3), D(5, 21, 14, 3), D(7, 20, 14, 3), D(8, 18, 13, 3), D(10, 18, 14, 3),
    D(11, 19, 14, 3), Sound(0x034d),
    {OP_WAIT_TALK}, Sound(0x0038), Wait(20),
    Sound(0x0006), {OP_MUSIC, 23}, Wait(1), Wait(10),
    {OP_FLASH, 19, 13}, Wait(30),
    Sound(0x0202), T(1, 1, 17), T(2, 8, 18), T(1, 1, 19), T(20, 562, 20), kEnd};

// Enemy phase.
constexpr Op kEnemy10[] = {T(21, 480, 13), T(1, 1, 14), T(21, 483, 15), kEnd};
// Writes the same 2 that the map-26 chooser has already stored when it picked this event.
constexpr Op kEnemy11[] = {{OP_SET_BYTE, STAGE_FLAG_BYTE, 2}, T(19, 514, 19), kEnd};
// Enemy events 12 to 15 end with OP_ADVANCE, so each of them starts the map's next event stage and
// waits until that stage has cleared the busy byte.
constexpr Op kEnemy12[] = {Ts(22, 463, 13), T(22, 516, 14), {OP_ADVANCE}, kEnd};
constexpr Op kEnemy13[] = {Ts(22, 463, 15), T(22, 516, 16), {OP_ADVANCE}, kEnd};
constexpr Op kEnemy14[] = {Ts(22, 463, 17), T(22, 516, 18), {OP_ADVANCE}, kEnd};
constexpr Op kEnemy15[] = {T(22, 516, 19), {OP_ADVANCE}, kEnd};
// Setting the stage byte to 2 first means the map-40 chooser, which picks this event while that
// byte is 1, will not pick it again in a later enemy phase.
constexpr Op kEnemy16[] = {
    Sound(0x131c), {OP_SET_BYTE, MAP_EVENT_STAGE, 2}, T(21, 482, 16), {OP_HIDDEN_UNIT},
    T(27, 585, 17), Wait(2), Sound(0x031c), {OP_BLINK_IN},
    T(21, 480, 18), T(27, 585, 19), T(21, 483, 20), T(27, 585, 21), T(21, 482, 22), T(27, 585, 23),
    Sound(0x0020), Wait(20), Sound(0x0006), {OP_MUSIC, 25},
    Sound(0x05e6), {OP_TRANSFORM}, T(21, 684, 24), {OP_TRANSFORM_WAIT, 200}, {OP_WAIT_TALK},
    {OP_SWAP_OUT}, Wait(30), {OP_SWAP_IN},
    T(1, 1, 26), T(21, 485, 29), {OP_WAIT_TALK}, Sound(0x0021), Wait(75), Sound(0x0201), kEnd};
// Writes 1 into the stage flag byte before the reinforcements arrive.
constexpr Op kEnemy17[] = {{OP_SET_BYTE, STAGE_FLAG_BYTE, 1}, T(24, 506, 20), Wait(3), {OP_REINFORCE},
                           T(21, 480, 13), T(24, 506, 14), T(1, 1, 15), kEnd};

// The script of a player-phase event number, or nullptr; a nullptr makes RunEventObject end
// without running anything. Events 13, 14 and 15 all play kEvent13.
const Op* PlayerScript(int event) {
  switch (event) {
    case 10: return kEvent10;
    case 11: return kEvent11;
    case 12: return kEvent12;
    case 13: case 14: case 15: return kEvent13;
    case 16: return kEvent16;
    case 17: return kEvent17;
    case 18: return kEvent18;
    case 19: return kEvent19;
    case 20: return kEvent20;
    case 23: return kEvent23;
    case 24: return kEvent24;
    case 25: return kEvent25;
    case 26: return kEvent26;
    case 27: return kEvent27;
    case 28: return kEvent28;
    case 29: return kEvent29;
    default: return nullptr;
  }
}

// The enemy-phase counterpart of PlayerScript. It has scripts only for events 10 to 17.
const Op* EnemyScript(int event) {
  switch (event) {
    case 10: return kEnemy10;
    case 11: return kEnemy11;
    case 12: return kEnemy12;
    case 13: return kEnemy13;
    case 14: return kEnemy14;
    case 15: return kEnemy15;
    case 16: return kEnemy16;
    case 17: return kEnemy17;
    default: return nullptr;
  }
}

// True for an empty list. Otherwise it is false at the first id with no battle unit.
bool AllPresent(std::initializer_list<int> characters) {
  for (int c : characters)
    if (!FindUnitById(c)) return false;
  return true;
}

// The tile lies in the high byte of the coordinate. The u16 cast keeps a negative coordinate from
// sign-extending: z = 0x1380 gives row 19.
int SpriteRowOf(const GameObject* s) { return static_cast<u16>(s->z) >> 8; }
int SpriteColumnOf(const GameObject* s) { return static_cast<u16>(s->x) >> 8; }

// A line of the script; a speaker who is not on the map says nothing.
void StartTalk(int character, int portrait, int line, int panelFlag) {
  u8* bytes = gState.mapEventBytes;
  // The speaker is looked up by sprite object, whereas OP_TALK_IF looks it up by battle unit.
  if (!FindSpriteObjectById(character)) {
    // Marking the line done lets the next OP_TALK, OP_WAIT_TALK or OP_END pass at once, as if the
    // line had been shown and closed.
    bytes[TALK_DONE_BYTE] = 1;
    return;
  }
  GameObject* o = ShowUnitTalk(character, portrait, line);
  // The panel flag is only written into a real talk object. A dummy returned by ShowUnitTalk is
  // left untouched.
  if (!IsDummyObject(o)) ObjectView<UnitTalk>(o)->panelFlag = static_cast<s16>(panelFlag);
}

// The first free row of column 2 from row 12 upward (row 12 itself first).
int FreeRowInColumnTwo() {
  // Only the unit byte of each column-2 cell is tested. If rows 12 and 11 hold units, the result
  // is 10.
  for (int r = 12; r >= 0; --r)
    if (gTileUnitMap[r * TILE_UNIT_ROW_BYTES + 2 * 2] == 0) return r;
  // With rows 12 down to 0 all taken, row 12 is used anyway.
  return 12;
}

// Step 99 makes RunEventObject run its clean-up instead of the script.
void EndEvent(GameObject* o) {
  StageEvent* e = ObjectView<StageEvent>(o);
  e->step = kEventEnd;
}

// One frame of the script; true when the script has ended.
bool RunScript(StageEvent* e, const Op* script) {
  u8* bytes = gState.mapEventBytes;
  for (;;) {
    const Op& op = script[e->step2];
    switch (op.op) {
      case OP_END:
        // The script ends only after the last started line has closed. If no line was ever
        // started, it ends at once.
        if (e->talked && !bytes[TALK_DONE_BYTE]) return false;
        return true;
      case OP_TALK:
      case OP_TALK_IF:
        // A new line waits until the previous one has closed.
        if (e->talked && !bytes[TALK_DONE_BYTE]) return false;
        // step2 moves past the line before it starts, so the next frame resumes with the following
        // instruction. An absent OP_TALK_IF speaker is skipped through continue, with no second
        // increment.
        ++e->step2;
        if (op.op == OP_TALK_IF && !FindUnitById(op.a)) continue;
        // talked is set even when StartTalk finds no speaker. The done byte StartTalk then sets
        // lets the following wait pass.
        e->talked = 1;
        StartTalk(op.a, op.b, op.c, op.d);
        return false;
      case OP_WAIT:
        // waiting counts down from a; when it reaches 0 the script moves on but the frame still
        // ends.
        if (e->waiting == 0) e->waiting = static_cast<u8>(op.a);
        if (--e->waiting != 0) return false;
        ++e->step2;
        return false;
      case OP_SOUND: IssueSoundCommand(static_cast<u16>(op.a)); break;
      case OP_MUSIC:
        SetMusicTrack(op.a);
        WaitMusicTrack();
        break;
      case OP_ADVANCE:
        // The first frame bumps the stage and raises the busy byte, using waiting as a marker.
        // Later frames hold until the busy byte is cleared, then reset the marker so a later
        // OP_WAIT or OP_ADVANCE starts fresh.
        if (e->waiting == 0) {
          ++bytes[MAP_EVENT_STAGE];
          bytes[MAP_EVENT_BUSY] = 1;
          e->waiting = 1;
          return false;
        }
        if (bytes[MAP_EVENT_BUSY]) return false;
        e->waiting = 0;
        break;
      case OP_DEPLOY: DeployMemberIfPresent(op.a, op.b, op.c, op.d); break;
      case OP_CREATE:
        CreateUnitFromType(op.a, op.b, op.c, op.d, op.e[0], op.e[1], op.e[2], op.e[3], op.e[4]);
        break;
      case OP_REMOVE: PostTileCommand(op.a, op.b, REQUEST_REMOVE); break;
      // The tile is stored in the high byte: a, the row, goes to z and b, the column, goes to x,
      // matching SpriteRowOf and SpriteColumnOf.
      case OP_FLASH: {
        GameObject* f = SpawnObject();
        if (!IsDummyObject(f)) {
          f->kind = KIND_UNIT_FLASH_BURST;
          f->x = static_cast<s16>(op.b << 8);
          f->z = static_cast<s16>(op.a << 8);
        }
        break;
      }
      case OP_SET_BYTE: bytes[op.a] = static_cast<u8>(op.b); break;
      case OP_WAIT_TALK:
        if (e->talked && !bytes[TALK_DONE_BYTE]) return false;
        break;
      case OP_FRAME:
        ++e->step2;
        return false;
      case OP_REINFORCE:
        // Each row is placed on its own. A row whose search finds no tile places nothing, and the
        // script goes on.
        for (const ReinforcementRow& r : EnemyPhaseReinforcements) PlaceReinforcement(r);
        break;
      case OP_HIDDEN_UNIT: {
        const int r = FreeRowInColumnTwo();
        // rememberedRow is the tile (row, column 2) that OP_BLINK_IN, OP_SWAP_OUT and OP_SWAP_IN
        // later address.
        e->rememberedRow = static_cast<u8>(r);
        CreateUnitFromType(17, r, 2, 10, 2, 2, 1, 20, 1);
        PostTileCommand(r, 2, REQUEST_REINFORCEMENT);
        break;
      }
      case OP_BLINK_IN: SpawnUnitDissolve(e->rememberedRow, 2, nullptr, 0, true); break;
      // The effect appears only when unit 21 has a sprite. transformDone is cleared either way and
      // is set again by OP_TRANSFORM_WAIT.
      case OP_TRANSFORM:
        if (const GameObject* s = FindSpriteObjectById(21)) {
          GameObject* t = SpawnObject();
          if (!IsDummyObject(t)) {
            t->kind = KIND_TRANSFORMATION;
            t->x = s->x;
            t->z = s->z;
          }
        }
        gState.transformDone = 0;
        break;
      case OP_TRANSFORM_WAIT:
        // Entered the frame after the change's line started: the timer
        // counts from that frame on.
        if (!e->transformWait) {
          e->transformWait = 1;
          e->timer = static_cast<u8>(op.a);
        }
        if (!bytes[TALK_DONE_BYTE]) {
          // The line closes by itself once the change has had its time.
          if (e->timer && --e->timer == 0) gState.textWindowFlags[0] = 1;
          return false;
        }
        // After the change's line has closed, the change ends and unit 27's line starts. The frame
        // then ends, and the OP_WAIT_TALK that follows waits for that new line.
        IssueSoundCommand(0x05e7);
        gState.transformDone = 1;
        IssueSoundCommand(0x131c);
        StartTalk(27, 585, 25, 0);
        IssueSoundCommand(0x020b);
        // Clearing the marker lets the instruction arm its timer again if it is reached a second
        // time.
        e->transformWait = 0;
        ++e->step2;
        return false;
      case OP_SWAP_OUT: {
        if (const GameObject* s = FindSpriteObjectById(21)) {
          // Unit 21's tile is recorded before it is removed, because OP_SWAP_IN creates the new
          // enemy there. If unit 21 has no sprite, these fields keep whatever they held.
          e->speakerRow = static_cast<u8>(SpriteRowOf(s));
          e->speakerColumn = static_cast<u8>(SpriteColumnOf(s));
          PostTileCommand(e->speakerRow, e->speakerColumn, REQUEST_REMOVE);
        }
        IssueSoundCommand(0x031c);
        SpawnUnitDissolve(e->rememberedRow, 2, nullptr, 0, false);
        break;
      }
      case OP_SWAP_IN:
        CreateUnitFromType(13, e->speakerRow, e->speakerColumn, 30, 2, 1, 1, 20, 4);
        PostTileCommand(e->rememberedRow, 2, REQUEST_REMOVE);
        break;
    }
    // Reached only by the instructions that broke out of the switch; the loop then carries on
    // within the same frame.
    ++e->step2;
  }
}

void RunEventObject(GameObject* o, int (*choose)(), const Op* (*scriptOf)(int)) {
  StageEvent* e = ObjectView<StageEvent>(o);
  // Once the battle has an outcome, the object is freed at once and the clean-up below is skipped.
  if (gState.outcome) {
    o->kind = 0;
    return;
  }
  if (e->step == 0) {
    // battleEventBusy is raised before the choice. When no event has a script, it is lowered again
    // and the clean-up runs in this same frame.
    battleEventBusy = 1;
    const int event = choose();
    e->step = scriptOf(event) ? static_cast<u16>(event) : kEventEnd;
    e->step2 = 0;
    if (e->step == kEventEnd) battleEventBusy = 0;
  }
  if (e->step != kEventEnd) {
    const Op* script = scriptOf(e->step);
    // A frame that does not finish the script keeps the object alive. When the script ends, step
    // becomes 99 and the clean-up runs in the same frame.
    if (!script || !RunScript(e, script)) return;
    EndEvent(o);
  }
  // Clearing the turn-hook byte that the turn controller set on spawn lets the phase go on.
  gState.mapEventBytes[MAP_EVENT_TURN_HOOK_BUSY] = 0;
  battleEventBusy = 0;
  o->kind = 0;
}

}  // namespace

// Returns the player-phase event for the current map and turn, or NO_STAGE_EVENT. For example, map
// 21 gives 15 on turn 2 and 16 on turn 4, and map 41 gives 25, 26 and 27 on turns 2 to 4.
int ChoosePlayerPhaseEvent() {
  const int turn = gState.turnNumber;
  const u8* bytes = gState.mapEventBytes;
  switch (gState.mapNum) {
    case 11:
      if (turn == 2 && AllPresent({1, 2, 3})) return 10;
      // Map 11's turn-3 line is played only while the map's event stage is still 0.
      if (turn == 3 && bytes[MAP_EVENT_STAGE] == 0) return 11;
      return NO_STAGE_EVENT;
    case 13:
      if (turn == 2 && AllPresent({3, 4})) return 12;
      if (turn == 3 && AllPresent({1})) return 28;
      return NO_STAGE_EVENT;
    case 14: return turn == 2 ? 13 : NO_STAGE_EVENT;
    case 18: return turn == 2 ? 14 : NO_STAGE_EVENT;
    case 21: return turn == 2 ? 15 : turn == 4 ? 16 : NO_STAGE_EVENT;
    case 23: return turn == 3 ? 17 : NO_STAGE_EVENT;
    // Map 26 gives 18, 19 and 20 on turns 2 to 4, but only while its flag byte is 0. Once the byte
    // is set, none of them is picked.
    case 26: return turn >= 2 && turn <= 4 && bytes[STAGE_FLAG_BYTE] == 0 ? 16 + turn : NO_STAGE_EVENT;
    case 42:
      if (turn == 2 && AllPresent({8, 9, 10})) return 23;
      if (turn == 3 && AllPresent({2, 6})) return 24;
      return NO_STAGE_EVENT;
    case 41: return turn >= 2 && turn <= 4 ? 23 + turn : NO_STAGE_EVENT;
    case 28: return turn == 2 ? 29 : NO_STAGE_EVENT;
    default: return NO_STAGE_EVENT;
  }
}

// Map 40 checks the stage byte before the turn, so event 16 takes priority on any turn while that
// byte is 1.
int ChooseEnemyPhaseEvent() {
  const int turn = gState.turnNumber;
  u8* bytes = gState.mapEventBytes;
  switch (gState.mapNum) {
    case 40:
      if (bytes[MAP_EVENT_STAGE] == 1) return 16;
      if (turn == 1 && AllPresent({21})) return 10;
      return NO_STAGE_EVENT;
    case 26:
      if (bytes[STAGE_FLAG_BYTE] == 1 && AllPresent({19})) {
        // Setting the byte to 2 here means a later enemy phase does not pick event 11 again.
        bytes[STAGE_FLAG_BYTE] = 2;
        return 11;
      }
      return NO_STAGE_EVENT;
    case 32:
      switch (turn) {
        // Events 12 to 15 arrive every third turn: 2, 5, 8 and 11.
        case 2: return 12;
        case 5: return 13;
        case 8: return 14;
        case 11: return 15;
        default: return NO_STAGE_EVENT;
      }
    case 38: return turn == 3 ? 17 : NO_STAGE_EVENT;
    default: return NO_STAGE_EVENT;
  }
}

// For {2, 19, ...} the search runs from row 2 down to row 15 in column 19, then from row 0 in
// column 20 and so on. A tile is skipped when its side byte is set or its height cell's second
// byte is 3 or more.
bool PlaceReinforcement(const ReinforcementRow& r) {
  int row = r.row;
  for (int column = r.column; column <= MapBounds.maxColumn && column < TILE_MAP_COLUMNS; ++column) {
    for (; row <= kLastReinforcementRow; ++row) {
      u8* cell = gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2;
      if (cell[1] != 0 || HeightCell(row, column)[1] >= 3) continue;
      CreateUnitFromType(r.slot, row, column, r.level, 2, 0, 100, r.expShift, 16);
      // Marking the side byte at once makes a later row of the same batch skip this tile.
      cell[1] = 2;
      return true;
    }
    row = 0;
  }
  return false;
}

// The entry point for player-phase events; RunEnemyPhaseEvents below does the same with the
// enemy-phase chooser and scripts.
void RunStageEvents(GameObject* o) { RunEventObject(o, ChoosePlayerPhaseEvent, PlayerScript); }
void RunEnemyPhaseEvents(GameObject* o) { RunEventObject(o, ChooseEnemyPhaseEvent, EnemyScript); }

}  // namespace KS_EDITION_NS
