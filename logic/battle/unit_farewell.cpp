// The last words of a fallen story character (state 20) and its endings:
// leaving the map, staying down, or turning into an enemy; and the map
// talk a map event asks of a unit (code 32).
#include <iterator>

#include "logic/combat/unit_creation.h"
#include "logic/battle/unit_object_states.h"
#include "logic/battle/unit_talk.h"
#include "logic/units/unit_types.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/unit_effects.h"
#include "logic/sound/sound_driver.h"
#include "logic/text/portraits.h"
#include "logic/text/text_window.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kStoryByte = 18;    // mapEventBytes entries the battle keeps for the story
constexpr int kCounterByte = 19;
constexpr int kSpellNameWindow = 56;
constexpr int kNoTalkFrames = 10;
constexpr int kBlinkFrames = 20;
constexpr int kTurnFrames = 90;
constexpr u16 kSoundFarewell = 0x05E8;
constexpr u16 kSoundTurnStart = 0x0386;
constexpr u16 kSoundTurned = 0x0031;
constexpr u16 kSoundTransform = 0x1386;

// The new enemy a tag-74 character turns into: line-up slot 13, level 32,
// the enemy side, facing 1, AI mode 100, experience shift 60, wake count 99.
constexpr int kTurnedSlot = 13;
constexpr int kTurnedLevel = 32;

// Sub-steps of state 20.
enum : u16 {
  kStart = 0,
  kChoose = 1,
  kTurnFirst = 7,
  kTurnWait = 8,
  kTurnEnd = 9,
  kStayDown = 96,
  kLeave = 98,
  kLeaving = 99,
};

struct SecondLine {
  bool closeSpellName;
  s16 portrait;
  s16 line;
};
// Sub-steps 2..6: a second line in the lower box.
constexpr SecondLine kSecondLines[] = {
    {true, 5, 14}, {true, 5, 15}, {true, 506, 17}, {true, 483, 19}, {false, 5, 14},
};
constexpr u16 kFirstSecondLine = 2;

struct ByCharacter {
  u8 characterId;
  s16 portrait;
  s16 line;
  u16 next;
};
// Rule a for the story characters beyond the party (13 and 21 depend on the
// map and are worked out in place).
constexpr ByCharacter kCharacterTalks[] = {
    {15, 478, 13, kStayDown}, {17, 492, 13, kStayDown}, {19, 515, 20, kLeave}, {20, 562, 21, kLeave},
    {22, 518, 20, kLeave},    {23, 511, 13, kLeave},    {27, 586, 23, kLeave}, {31, 677, 14, kLeave},
};

s16 TypePortrait(int type) { return type >= 0 && type < UNIT_TYPE_COUNT ? UnitPortraitTable[type] : 0; }

bool OnlyByCharacter(int c, int map) {
  return c == 17 || c == 19 || c == 20 || c == 22 || c == 23 || c == 27 || c == 31 || (c == 21 && map == 40);
}

// The lower box's second line, then the leave.
void ShowSecondLine(UnitMapObject* u, const SecondLine& l) {
  if (l.closeSpellName) CloseWindow(kSpellNameWindow);
  OpenPortraitPanel(u->sprite, 1, 1);
  SpawnPortrait(l.portrait, 1);
  OpenTextWindow(2, l.line, UNIT_TALK_RATE);
  gState.textWindowFlags[0] = 0;
  SetSubStep(u, kLeave);
}

void Choose(UnitMapObject* u) {
  SetSubStep(u, kLeaving);
  const FarewellTalk talk = ChooseFarewellTalk(*u->unit);
  if (talk.lower) {
    OpenPortraitPanel(u->sprite, 1, 1);
    SpawnPortrait(talk.portrait, 1);
    OpenTextWindow(2, talk.line, UNIT_TALK_RATE);
    gState.textWindowFlags[0] = 0;
    SetSubStep(u, talk.next);
    return;
  }
  OpenPortraitPanel(u->sprite, 0, 0);
  if (talk.sound) IssueSoundCommand(talk.sound);
  if (talk.next == kLeaving) {
    // No rule speaks for this character: the box it opened closes again and
    // the unit leaves when its count runs out.
    ClosePortraitPanel(0);
    return;
  }
  SpawnPortrait(talk.portrait, 0);
  OpenTextWindow(1, talk.line, UNIT_TALK_RATE);
  gState.textWindowFlags[0] = 0;
  SetSubStep(u, talk.next);
}

// The end of every farewell: the actions waiting on the unit go on.
void Answer() {
  effectDone = 1;
  gState.unitSignal = 1;
}

}  // namespace

FarewellTalk ChooseFarewellTalk(const BattleUnit& unit) {
  u8* bytes = gState.mapEventBytes;
  const int c = unit.characterId;
  const int map = gState.mapNum;
  if (unit.unitTag == 76) {
    const int said = bytes[kCounterByte]++;
    return {static_cast<s16>(said <= 1 ? 5 : 4), static_cast<s16>(said + 15), kLeave, true, 0};
  }
  FarewellTalk t{0, 0, kLeaving, false, 0};
  auto set = [&t](int p, int l, u16 next) {
    t.portrait = static_cast<s16>(p);
    t.line = static_cast<s16>(l);
    t.next = next;
  };
  // a. by character.
  if (c >= 1 && c <= 12) set(7 * c - 5, c, kLeave);
  if (c == 13) set(map == 10 ? 449 : 559, 13, map == 10 ? kStayDown : kLeave);
  if (c == 21 && map == 40) set(486, 27, kLeave);
  for (const ByCharacter& b : kCharacterTalks)
    if (b.characterId == c) set(b.portrait, b.line, b.next);
  // b..e. by tag.
  if (unit.unitTag == 33) {
    const int count = ++bytes[kCounterByte];
    if (!OnlyByCharacter(c, map)) set(TypePortrait(unit.unitType) + 1, 13, count == 1 ? 2 : count == 9 ? 3 : kLeave);
  }
  if (unit.unitTag == 66 && c != 27 && !(c == 21 && map == 40)) set(655, 13, kLeave);
  if (unit.unitTag == 74) {
    t.sound = kSoundTransform;
    set(495, 13, kTurnFirst);
  }
  if (unit.unitTag == 75) set(581, 14, kStayDown);
  // f. by map.
  if (map == 38 && c == 21) {
    bytes[kStoryByte] = 1;
    set(481, 16, 4);
  }
  if (map == 38 && c == 24) set(509, 18, bytes[kCounterByte] != 0 && bytes[kStoryByte] == 0 ? 5 : kLeave);
  if (map == 29) {
    if (c == 21) set(481, 13, kLeave);
    if (c == 24) set(508, 14, kLeave);
    if (c == 22) set(517, 15, kLeave);
    if (c == 23) set(511, 16, kLeave);
  }
  // g.
  if (c == 30) set(573, 13, 6);
  return t;
}

MapTalk ChooseMapTalk(const BattleUnit& unit) {
  const int c = unit.characterId;
  const int map = gState.mapNum;
  if (c >= 1 && c <= 12) {
    const int portrait = map == 13 || map == 35 ? 7 * c - 5 : 7 * c - 6;
    return {true, static_cast<u8>(c), static_cast<s16>(portrait), static_cast<s16>(c + 21)};
  }
  switch (c) {
    case 21:
      gState.mapEventBytes[kStoryByte] = 1;
      return {true, 21, 483, 35};
    case 22: return {true, 22, 516, 34};
    case 23: return {true, 23, 511, 34};
    case 24: return {true, 24, 509, 34};
    default: return {false, static_cast<u8>(c), 0, 0};  // 0, 13..20 and above 24 have no talk
  }
}

void StartMapTalk(UnitMapObject* u) {
  gState.mapEventBytes[TALK_DONE_BYTE] = 0;
  const MapTalk talk = ChooseMapTalk(*u->unit);
  if (talk.talk)
    ShowUnitTalk(talk.characterId, talk.portrait, talk.line);
  else
    gState.mapEventBytes[TALK_DONE_BYTE] = 1;  // nothing to wait for
}

void RunFarewellState(UnitMapObject* u) {
  SpriteObject* s = SpriteOf(u);
  const u16 sub = u->step2;
  switch (sub) {
    case kStart:
      u->animIndex = ANIM_STAGGER;
      u->timer = kNoTalkFrames;
      SetSubStep(u, kChoose);
      return;
    case kChoose:
      Choose(u);
      return;
    case kLeave:
      if (!gState.textWindowFlags[0]) return;
      IssueSoundCommand(kSoundFarewell);
      ClosePortraitPanel(0);
      ClosePortraitPanel(1);
      if (GameObject* blink = SpawnAtSprite(u, KIND_UNIT_DISSOLVE); !IsDummyObject(blink))
        ObjectView<LinkedEffect>(blink)->link = u->sprite;  // mode 0: out, left hidden
      u->timer = kBlinkFrames;
      SetSubStep(u, kLeaving);
      return;
    case kLeaving:
      if (--u->timer != 0) return;
      RemoveUnit(u, DestRowOf(s), DestColumnOf(s));
      Answer();
      return;
    case kStayDown:
      if (!gState.textWindowFlags[0]) return;
      ClosePortraitPanel(0);
      GuardedCommandCell(DestRowOf(s), DestColumnOf(s))->command = 0;
      u->unit->characterId = 0;
      Answer();
      u->step = UNIT_PUSH_CAMERA;  // sub-step 96 stays: that state does nothing for it
      return;
    case kTurnFirst:
      if (!gState.textWindowFlags[0]) return;
      IssueSoundCommand(kSoundTurnStart);
      ClosePortraitPanel(0);
      u->timer = kTurnFrames;
      SpawnAtSprite(u, KIND_TRANSFORMATION);
      gState.transformDone = 0;
      SetSubStep(u, kTurnWait);
      return;
    case kTurnWait:
      if (--u->timer != 0) return;
      CreateUnitFromType(kTurnedSlot, RowOf(s), ColumnOf(s), kTurnedLevel, 2, 1, 100, 60, 99);
      VacateTile(RowOf(s), ColumnOf(s));  // the new unit's object claims it when it spawns
      s->hidden = 1;
      u->timer = kTurnFrames;
      SetSubStep(u, kTurnEnd);
      return;
    case kTurnEnd:
      if (--u->timer != 0) return;
      IssueSoundCommand(kSoundTurned);
      gState.transformDone = 1;
      FreeAtFrameEnd(u);
      Answer();
      u->unit->id = 0;  // the tile's cells now belong to the new unit
      return;
    default:
      if (sub >= kFirstSecondLine && sub < kFirstSecondLine + std::size(kSecondLines)) {
        if (gState.textWindowFlags[0]) ShowSecondLine(u, kSecondLines[sub - kFirstSecondLine]);
      }
      return;
  }
}

}  // namespace KS_EDITION_NS
