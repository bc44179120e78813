// The unit's actions and reactions: the states the attack, magic, examine,
// upkeep, level-up and push commanders start, with their sounds, effects
// and the frames at which they answer through the handshake words.
#include "logic/battle/battle_entry.h"
#include "logic/battle/unit_object_states.h"
#include "logic/battle/unit_sounds.h"
#include "logic/battle/unit_talk.h"
#include "logic/combat/levels.h"
#include "logic/units/spells.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/hit_effects.h"
#include "logic/effects/unit_effects.h"
#include "logic/render/arc_line.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_effects.h"
#include "logic/render/projectile.h"
#include "logic/sound/sound_driver.h"
#include "logic/story/event_camera.h"
#include "logic/stage/scene_helpers.h"
#include "logic/text/portraits.h"
#include "logic/text/text_window.h"

namespace KS_EDITION_NS {

namespace {

constexpr u16 kSoundStruck = 0x05E4;
constexpr u16 kSoundPush = 0x05E9;
constexpr int kDefeatStagger = 35;    // frames before the fade-out
constexpr int kSpellDefeatLinger = 5;
constexpr int kPushFrames = 4;
constexpr int kFlyingPushFrames = 11;
constexpr s32 kLongShotMeasure = 131072;
constexpr int kShotTalkMap = 13;      // an archer's one talk about shooting
constexpr int kShotTalkCharacter = 6;
constexpr int kShotTalkByte = 19;
constexpr int kShotTalkPortraits[2] = {39, 1};
constexpr int kShotTalkLines[2] = {20, 21};

void Issue(s16 word) {
  if (word != 0) IssueSoundCommand(static_cast<u16>(word));
}

void ClearOwnCommand(UnitMapObject* u) { OwnCommand(u)->command = 0; }

// The flash burst at a falling unit (the variant for the flagged types).
void SpawnFlashBurst(UnitMapObject* u) {
  const u16 kind = IsFlaggedUnitType(u->unit) ? KIND_FLAGGED_FLASH_BURST : KIND_UNIT_FLASH_BURST;
  GameObject* o = SpawnAtSprite(u, kind);
  // The burst follows its link; the flagged types' debris burst finds the
  // unit on its tile and keeps drawing fields where the link would go.
  if (!IsDummyObject(o) && kind == KIND_UNIT_FLASH_BURST) ObjectView<HitEffect>(o)->link = u->sprite;
}

// An awaited effect that cannot run (no free object, no handler) counts as
// ended at once.
void SpawnAwaited(UnitMapObject* u, u16 kind) { SpawnHandshakeChild(u->sprite, kind, &effectDone, 1u); }

void OpenTalk(UnitMapObject* u, int lower, int portrait, int line) {
  OpenPortraitPanel(u->sprite, lower, lower);
  SpawnPortrait(portrait, lower);
  OpenTextWindow(lower + 1, line, UNIT_TALK_RATE);
  gState.textWindowFlags[0] = 0;
}

// States 9 and 10.
void RunReaction(UnitMapObject* u, s16 sound, u8 anim, u16 effect) {
  if (u->step2 == 0) {
    ClearOwnCommand(u);
    Issue(sound);
    u->animIndex = anim;
    SpawnAtSprite(u, effect);
    SetSubStep(u, 1);
    return;
  }
  if (!AnimationDone(u)) return;
  EnterState(u, UNIT_IDLE);
  effectDone = 1;
}

// States 5 and 19: stagger until the spell's effect has ended. The caster
// cleared effectDone before it started the effect and posted the reaction,
// so the word is left as it is: an effect that could not run, or that ended
// before this first frame, has already written its end there.
void RunSpellReaction(UnitMapObject* u, bool fallen) {
  if (u->step2 == 0) {
    ClearOwnCommand(u);
    if (fallen) RecordUnitDefeat(u);
    u->animIndex = ANIM_STAGGER;
    SetSubStep(u, 1);
    return;
  }
  if (effectDone == 1) EnterState(u, fallen ? UNIT_FAREWELL : UNIT_IDLE);
}

void RunMelee(UnitMapObject* u) {
  switch (u->step2) {
    case 0: {
      ClearOwnCommand(u);
      const int type = u->unit->unitType;
      PlaySoundPair(SwingSoundsOf(type));
      PlaySoundPair(StrikeSoundsOf(type));
      u->animIndex = ANIM_SWING;
      if (type == 125 || type == 130) SpawnAtSprite(u, KIND_WEAPON_EFFECT);
      if (type == 49 || type == 109) SpawnAtSprite(u, KIND_WEAPON_EFFECT_B);
      SetSubStep(u, 1);
      return;
    }
    case 1:
      if (!AnimationDone(u)) return;
      u->animIndex = ANIM_RECOVERY;
      effectDone = 1;  // the blow lands: the attack applies its damage now
      SetSubStep(u, 2);
      return;
    case 2:
      if (!AnimationDone(u)) return;
      EnterState(u, UNIT_IDLE);
      gState.unitSignal = 1;
      return;
    default:
      return;
  }
}

void LooseShot(UnitMapObject* u) {
  u->animIndex = static_cast<u8>(u->animIndex + 2);  // the release after the draw
  const SoundPair strike = StrikeSoundsOf(u->unit->unitType);
  if (strike.first.delay >= 0) SpawnDelayedSound(static_cast<u16>(strike.first.word), 0);
  const u8* target = GuardedUnitCell(actionTargetRow, actionTargetColumn);
  const u16 kind = target[1] == TILE_INFO_CHEST ? KIND_PROJECTILE_AT_TILE : KIND_PROJECTILE_AT_UNIT;
  GameObject* arrow = SpawnObject();
  if (IsDummyObject(arrow)) {
    // No object to fly: the shot lands at once.
    effectDone = 1;
    gState.unitSignal = 1;
  } else {
    arrow->kind = kind;
    arrow->x = u->sprite->x;
    arrow->y = static_cast<s16>(u->sprite->y + 128);
    arrow->z = u->sprite->z;
  }
  GameObject* turn = SpawnObject();
  if (!IsDummyObject(turn)) {
    turn->kind = KIND_CAMERA_TURN_TO_UNIT;
    ObjectView<CameraObject>(turn)->target =
        UnitAtTile(static_cast<u8>(actionTargetRow), static_cast<u8>(actionTargetColumn));
  }
}

void RunShot(UnitMapObject* u) {
  SpriteObject* s = SpriteOf(u);
  switch (u->step2) {
    case 0: {
      ClearOwnCommand(u);
      PlaySoundPair(SwingSoundsOf(u->unit->unitType));
      const s32 measure = MeasureTileLine(ColumnOf(s), RowOf(s), actionTargetColumn, actionTargetRow);
      u->animIndex = measure > kLongShotMeasure ? ANIM_LONG_SHOT : ANIM_SWING;
      u8& talked = gState.mapEventBytes[kShotTalkByte];
      if (gState.mapNum == kShotTalkMap && u->unit->characterId == kShotTalkCharacter && talked == 0) {
        talked = 1;
        SetSubStep(u, 1);
      } else {
        SetSubStep(u, 4);
      }
      return;
    }
    case 1:
      OpenTalk(u, 0, kShotTalkPortraits[0], kShotTalkLines[0]);
      SetSubStep(u, 2);
      return;
    case 2:
      if (!gState.textWindowFlags[0]) return;
      OpenTalk(u, 1, kShotTalkPortraits[1], kShotTalkLines[1]);
      SetSubStep(u, 3);
      return;
    case 3:
      if (!gState.textWindowFlags[0]) return;
      ClosePortraitPanel(0);
      ClosePortraitPanel(1);
      SetSubStep(u, 4);
      return;
    case 4:
      if (!AnimationDone(u)) return;
      LooseShot(u);
      SetSubStep(u, 5);
      return;
    case 5:
      if (AnimationDone(u)) EnterState(u, UNIT_IDLE);
      return;
    default:
      return;
  }
}

void RunCast(UnitMapObject* u) {
  switch (u->step2) {
    case 0:
      ClearOwnCommand(u);
      SpawnAtSprite(u, KIND_CAST_AURA);
      u->animIndex = ANIM_CAST;
      SetSubStep(u, 1);
      return;
    case 1:
      if (!AnimationDone(u)) return;
      Issue(SpellCastSoundOf(currentSpell));
      effectDone = 1;  // for one frame: the cast aura ends on it
      SetSubStep(u, 2);
      return;
    case 2:
      EnterState(u, UNIT_IDLE);
      effectDone = 2;  // the release point: the spell's main effect starts
      return;
    default:
      return;
  }
}

void RunDefeat(UnitMapObject* u) {
  SpriteObject* s = SpriteOf(u);
  switch (u->step2) {
    case 0:
      RecordUnitDefeat(u);
      u->animIndex = ANIM_STAGGER;
      u->timer = kDefeatStagger;
      SpawnFlashBurst(u);
      SetSubStep(u, 1);
      [[fallthrough]];
    case 1:
      if (--u->timer != 0) return;
      effectDone = 0;
      SpawnAwaited(u, KIND_UNIT_VANISH_SIGNAL);
      SetSubStep(u, 2);
      return;
    case 2:
      if (effectDone != 0) RemoveUnit(u, DestRowOf(s), DestColumnOf(s));
      return;
    default:
      return;
  }
}

// State 13: the defeat effect's end (kept in effectDone as for states 5
// and 19), a short linger, then the unit leaves the map.
void RunSpellDefeat(UnitMapObject* u) {
  SpriteObject* s = SpriteOf(u);
  switch (u->step2) {
    case 0:
      RecordUnitDefeat(u);
      u->animIndex = ANIM_STAGGER;
      SetSubStep(u, 1);
      return;
    case 1:
      if (effectDone != 1) return;
      u->timer = kSpellDefeatLinger;
      SetSubStep(u, 2);
      return;
    case 2:
      if (--u->timer == 0) RemoveUnit(u, RowOf(s), ColumnOf(s));
      return;
    default:
      return;
  }
}

void RunHitDown(UnitMapObject* u) {
  if (u->step2 == 0) {
    ClearOwnCommand(u);
    RecordUnitDefeat(u);
    u->animIndex = ANIM_HIT;
    SpawnAtSprite(u, KIND_UNIT_FLASH_OVERLAY);
    SpawnFlashBurst(u);
    SetSubStep(u, 1);
    return;
  }
  if (AnimationDone(u)) EnterState(u, UNIT_FAREWELL);
}

int PushFrames(const UnitMapObject* u) { return Flying(u) ? kFlyingPushFrames : kPushFrames; }

// The push itself over three sub-steps from `first`: the push animation;
// the push sound and effectDone 1 four frames on (eleven for a flier), when
// the block is moved; unitSignal 1 once the animation has ended. True on the
// frame the push is made.
bool RunPushStroke(UnitMapObject* u, int first) {
  switch (u->step2 - first) {
    case 0:
      u->animIndex = ANIM_PUSH;
      u->timer = static_cast<u8>(PushFrames(u));
      SetSubStep(u, static_cast<u16>(first + 1));
      return false;
    case 1:
      if (--u->timer != 0) return false;
      IssueSoundCommand(kSoundPush);
      effectDone = 1;
      SetSubStep(u, static_cast<u16>(first + 2));
      return true;
    case 2:
      if (!AnimationDone(u)) return false;
      EnterState(u, UNIT_IDLE);
      gState.unitSignal = 1;
      return false;
    default:
      return false;
  }
}

void RunPush(UnitMapObject* u) {
  if (u->step2 == 0) ClearOwnCommand(u);
  RunPushStroke(u, 0);
}

// Any sub-step but 0..3 does nothing: a character who stays down after its
// farewell rests in this state for good.
void RunPushUnderCamera(UnitMapObject* u) {
  if (u->step2 == 0) {
    ClearOwnCommand(u);
    GameObject* camera = SpawnObject();
    if (IsDummyObject(camera)) {
      cameraCue = 1;  // no camera to move: it counts as in place
    } else {
      camera->kind = KIND_EVENT_CAMERA;
      ObjectView<CameraObject>(camera)->target = u->sprite;
    }
    SetSubStep(u, 1);
    return;
  }
  if (u->step2 == 1 && cameraCue != 1) return;
  if (RunPushStroke(u, 1)) cameraCue = 2;  // pushed: the camera widens and returns after the slide
}

void RunLevelUp(UnitMapObject* u) {
  SpriteObject* s = SpriteOf(u);
  switch (u->step2) {
    case 0:
      ClearOwnCommand(u);
      SpawnAwaited(u, KIND_LEVEL_UP_EFFECT);
      u->animIndex = ANIM_CELEBRATE;
      if (Flying(u)) {
        u->animIndex = ANIM_IDLE;  // no dance in the air
        SetSubStep(u, 5);
      } else {
        SetSubStep(u, 1);
      }
      return;
    case 1:  // three full dances, then a fourth the effect's end may cut short
    case 2:
    case 3:
      if (!AnimationDone(u)) return;
      s->animStarted = 0;
      SetSubStep(u, static_cast<u16>(u->step2 + 1));
      return;
    case 4:
      if (AnimationDone(u)) {
        u->animIndex = ANIM_IDLE;
        SetSubStep(u, 5);
      }
      [[fallthrough]];
    case 5:
      if (effectDone != 0) EnterState(u, UNIT_IDLE);
      return;
    default:
      return;
  }
}

void RunStruck(UnitMapObject* u) {
  if (u->step2 == 0) {
    ClearOwnCommand(u);
    IssueSoundCommand(kSoundStruck);
    u->animIndex = ANIM_HIT;
    SpawnAtSprite(u, KIND_UNIT_FLASH_OVERLAY);
    BattleUnit* unit = u->unit;
    unit->healthRatio = static_cast<s16>(unit->healthRatio / 2);
    ApplyLevelUp(unit);
    SetSubStep(u, 1);
    return;
  }
  if (AnimationDone(u)) EnterState(u, UNIT_IDLE);
}

// States 23 (holds until the cell's argument is 0) and 24.
void RunPose(UnitMapObject* u, bool hold) {
  switch (u->step2) {
    case 0: {
      TileCommand* cell = OwnCommand(u);
      cell->command = 0;  // the argument stays: the hold watches it
      u->animIndex = cell->argument;
      SetSubStep(u, 1);
      return;
    }
    case 1:
      if (!AnimationDone(u)) return;
      effectDone = 1;
      SetSubStep(u, 2);
      if (hold) return;
      [[fallthrough]];
    case 2:
      if (!hold || OwnCommand(u)->argument == 0) EnterState(u, UNIT_IDLE);
      return;
    default:
      return;
  }
}

void RunBrace(UnitMapObject* u) {
  if (u->step2 == 0) {
    ClearOwnCommand(u);
    u->animIndex = ANIM_BRACE;
    SetSubStep(u, 1);
  }
  if (gState.castFlag == 0) EnterState(u, UNIT_IDLE);
}

}  // namespace

void RunActionState(UnitMapObject* u) {
  switch (u->step) {
    case UNIT_SPELL_HIT: RunSpellReaction(u, false); return;
    case UNIT_CAST: RunCast(u); return;
    case UNIT_DEFEAT: RunDefeat(u); return;
    case UNIT_MELEE: RunMelee(u); return;
    case UNIT_GUARD: RunReaction(u, GuardSoundOf(u->unit->unitType), ANIM_GUARD, KIND_UNIT_FLASH_SPARKS); return;
    case UNIT_HIT: RunReaction(u, HurtSoundOf(u->unit->unitType), ANIM_HIT, KIND_UNIT_FLASH_OVERLAY); return;
    case UNIT_SHOOT: RunShot(u); return;
    case UNIT_SPELL_DEFEAT: RunSpellDefeat(u); return;
    case UNIT_PUSH: RunPush(u); return;
    case UNIT_LEVEL_UP: RunLevelUp(u); return;
    case UNIT_REMOVE:
      RecordUnitDefeat(u);
      RemoveUnit(u, RowOf(SpriteOf(u)), ColumnOf(SpriteOf(u)));
      return;
    case UNIT_HIT_DOWN: RunHitDown(u); return;
    case UNIT_SPELL_DOWN: RunSpellReaction(u, true); return;
    case UNIT_PUSH_CAMERA: RunPushUnderCamera(u); return;
    case UNIT_STRUCK: RunStruck(u); return;
    case UNIT_POSE_HOLD: RunPose(u, true); return;
    case UNIT_POSE: RunPose(u, false); return;
    case UNIT_BRACE: RunBrace(u); return;
    default: return;  // 11 and 14 are not states
  }
}

}  // namespace KS_EDITION_NS
