/*
 * Runs the battle's entry over several frames, using gState.secondary and, within sub-step 0,
 * state3 and state4. Sub-step 0 checks a resume record, fades to black and loads the map's
 * messages, waits two frames, and then builds the whole stage in one frame with LoadBattle.
 * Sub-step 1 spawns the map's condition object, and sub-step 2 fades in and spawns the intro or
 * the demonstration's sprite. primary tells the entries apart: 23 resumes an in-battle save,
 * keeping the units and copying gSavedMapObjects back, while states below 30 load the stage's
 * files and sprites.
 */
#include "logic/battle/battle_entry.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "host/balance/tactical_mode.h"
#include "host/balance/tier_hooks.h"
#include "host/gte/gte.h"
#include "host/start/pad.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/deployment.h"
#include "logic/render/graphics_loads.h"
#include "logic/units/party_roster.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/combat/unit_creation.h"
#include "logic/battle/unit_setup.h"
#include "logic/render/unit_sprites.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/stage/map_tiles.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/render/roster_sprites.h"
#include "logic/sound/sound_loaders.h"
#include "logic/render/map_camera.h"
#include "logic/render/screen_fade.h"
#include "logic/units/save_file.h"
#include "logic/sound/sound_driver.h"
#include "logic/text/messages.h"

namespace KS_EDITION_NS {

namespace {

constexpr u32 kResumeState = 23;
constexpr u32 kSceneFollowState = 30;  // 30 and 31 keep the scene's pictures
constexpr u32 kTitleState = 51;
constexpr int kStageBank = 2;
constexpr u8 kLastTypeWithoutTally = 60;
constexpr u16 kStopAllSound = 6;
// Camera distances for zoomChoice 0..2; LoadBattle sets choice 1 (640), and a resume record may
// pick another.
constexpr s32 kZoomDistances[3] = {450, 640, 896};  // close, medium, distant

bool BattleMap(int map) { return map >= 0 && map < BATTLE_MAP_COUNT; }
// With tactical mode on, maps up to kLastEarlyMap take chapter-based values instead of the map
// tables.
bool EarlyTacticalMap() { return gTacticalMode && gState.mapNum <= kLastEarlyMap; }

void StartTrack(int track, u16 command) {
  SetMusicTrack(track);
  WaitMusicTrack();
  IssueSoundCommand(command);
}

GameObject* SpawnKind(u16 kind) {
  GameObject* o = SpawnObject();
  if (!IsDummyObject(o)) o->kind = kind;
  return o;
}

// Back to the title with the record left unused.
void RefuseResumeRecord(const char* field, int value) {
  std::fprintf(stderr, "[battle] saved battle refused: %s %d is outside the map's range -- back to the title\n",
               field, value);
  ClearUnits();
  gState.primary = kTitleState;
  gState.secondary = gState.state3 = gState.state4 = 0;
}

// Raises the first event byte to a floor on some maps: map 13 to at least 3, and maps 33 and 39
// from 0 to 1.
void FixEventProgress() {
  u8& progress = gState.mapEventBytes[0];
  if (gState.mapNum == 13 && progress < 3) progress = 3;
  if ((gState.mapNum == 33 || gState.mapNum == 39) && progress == 0) progress = 1;
}

// Adds one row per lineup slot whose type is above 60, filled from row 0 in slot order with count
// 0. The value comes from DefeatValueTable (0 off the battle maps) or from the tactical chapter
// value. A type used by two slots gets two rows, and RecordDefeat raises both.
void BuildDefeatTally() {
  std::memset(DefeatTally, 0, sizeof DefeatTally);
  const u8 map = gState.mapNum;
  int row = 0;
  for (int s = 0; s < LINEUP_SLOTS; ++s) {
    const s16 type = gLineupTypes[s];
    if (type <= kLastTypeWithoutTally) continue;
    s16 value = BattleMap(map) ? DefeatValueTable[map][s] : 0;
    if (EarlyTacticalMap()) value = static_cast<s16>(PC_TacticalEnemyValue(gState.chapter));
    DefeatTally[row++] = {type, 0, value};
  }
}

// Runs after LoadBattle's resets, so the saved turn, items, gold, zoom, camera and tables replace
// the fresh values. It ends by spawning a unit object for every occupied slot from 1 up; slot 0 is
// skipped.
void RestoreResumeRecord() {
  const SavedMapObjects& r = gSavedMapObjects;
  gState.destinationScene = static_cast<u8>(r.destinationScene);
  gState.townIndex = static_cast<u8>(r.townIndex);
  gState.destination = r.destination;
  gState.frameCounter = r.frameCounter;
  gState.chapter = static_cast<u8>(r.chapter);
  gState.section = static_cast<u8>(r.section);
  std::memcpy(gState.mapEventBytes, r.mapEventBytes, SAVED_MAP_EVENT_BYTES);
  gState.turnNumber = static_cast<s16>(r.turnNumber);
  std::memcpy(gState.itemTable, r.itemStore, sizeof gState.itemTable);
  gState.gold = static_cast<s32>(r.gold);
  gState.zoomChoice = r.battleZoom;
  gState.conditionPage = r.lastMemberId;
  gState.soundMode = r.soundMode;
  // The sound mode takes effect at once: command 1 when it is set, 2 otherwise.
  IssueSoundCommand(gState.soundMode ? 1 : 2);
  gState.debugMode = r.debugMode;
  gState.cameraMode = r.cameraMode;
  gState.textSpeed = r.textSpeed;
  std::memcpy(DefeatTally, r.defeatTally, sizeof DefeatTally);
  std::memcpy(BattleTable, r.battleTable, sizeof BattleTable);
  MapCamera.camRot.vx = static_cast<s16>(r.cameraPitch);
  MapCamera.camRot.vy = static_cast<s16>(r.cameraYaw);
  // A saved zoom of 3 or more leaves the camera distance as it was.
  if (gState.zoomChoice < 3) MapCamera.camZoom.vz = kZoomDistances[gState.zoomChoice];
  gInputLocked = 0;
  battleEventBusy = 0;
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id)
    if (gBattleUnits[id].id) SpawnUnitObject(&gBattleUnits[id]);
}

// Sub-step 0: the black screen and the map's messages.
void BeginEntry() {
  // A refused record sends the game to the title before any fade or loading.
  if (gState.primary == kResumeState) {
    int value = 0;
    if (const char* field = ResumeRecordFault(&value)) {
      RefuseResumeRecord(field, value);
      return;
    }
  }
  gState.noLoadAnim = 1;
  FadeScreenOut(2, 255);
  SetScreenCentre();
  if (gState.primary == kResumeState) {
    gState.mapNum = gSavedMapObjects.mapNum;
    ClearUnitSpriteSlots();
  } else {
    // A fresh entry clears resumeState and packs the save data; a resume keeps both.
    gState.resumeState = 0;
    PackSaveData();
  }
  // The map's messages come from message file 600 plus the map number.
  LoadMessageFile(600 + gState.mapNum, gMessageText, &gMessageTable);
  gState.messageTable = &gMessageTable.entry[1];  // message 0 is the file's first
  // On full loads noLoadAnim stays set only on maps 35 and 38; states 30 and 31 keep the 1 set
  // above.
  if (gState.primary < kSceneFollowState) gState.noLoadAnim = gState.mapNum == 35 || gState.mapNum == 38;
  // LoadStep counts state4 down from 2, so LoadBattle runs on the third frame after this one.
  gState.state3 = 2;
  gState.state4 = 2;
}

// Sub-step 3: the whole stage in one frame.
void LoadBattle() {
  const u32 primary = gState.primary;
  const bool resume = primary == kResumeState;
  const bool fullLoad = primary < kSceneFollowState;
  SetGeomScreen(512);
  ClearObjects();
  // Only a fresh entry clears the units; a resume keeps the gBattleUnits that ResumeRecordFault
  // checked.
  if (!resume) ClearUnits();
  gState.frameRateMode = 2;
  StartBattleMusic();
  // UI textures are loaded only for a resume or a fresh battle state.
  if (resume || primary == kFreshBattleState) LoadUiTextures();
  if (fullLoad) {
    LoadStageTypeFiles();
    LoadStageTextures();
  }
  gState.inEvent = 0;
  gState.conditionPage = 1;
  // Locks input and battle events and clears the shared answer words, so no answer left over from
  // before the load is seen.
  battleEventBusy = 1;
  gState.cursorOffRange = 0;
  gInputLocked = 1;
  uiBusy = 0;
  actionDone = 0;
  enemyPhase = 0;
  gridShown = 0;
  const u8 map = gState.mapNum;
  gState.expBaseRow = BattleMap(map) ? ExpBaseTable[map] : 0;
  if (EarlyTacticalMap()) gState.expBaseRow = static_cast<u8>(PC_TacticalExpBase(gState.chapter));
  if (gState.debugParty) RandomiseRosterFlags();
  LoadStageLineup();
  if (fullLoad) SetUnitSpritePointers();
  std::memset(BattleTable, 0, sizeof BattleTable);
  BuildDefeatTally();
  if (fullLoad) {
    u16* cast = gState.spriteSlots + CAST_FIRST_SLOT;
    const int row = BattleMap(map) ? SpriteRowIndex[map] : -1;
    // Copies the map's scene sprite row into the cast slots; maps without a valid row get zeros.
    if (row >= 0 && row < SCENE_SPRITE_ROWS) std::memcpy(cast, SceneSpriteRows[row], sizeof SceneSpriteRows[row]);
    else std::memset(cast, 0, sizeof SceneSpriteRows[0]);
    if (map != kDemoMap) LoadUnitSprites();
    LoadRosterSprites();
  }
  if (!resume) {
    // A fresh battle clears the event bytes and deploys the stage's units; a resume takes both
    // from the record.
    std::memset(gState.mapEventBytes, 0, SAVED_MAP_EVENT_BYTES);
    DeployStageUnits();
  }
  SpawnKind(KIND_BATTLE_END);
  // True only in state 30 on maps other than 13, 14, 15, 37 and 39. Then the bounds and lighting
  // are set only when LoadSoundBank returns nonzero.
  const bool keepsScene = primary == kSceneFollowState && map != 13 && map != 14 && map != 15 && map != 37 &&
                          map != 39;
  if (LoadSoundBank(kStageBank) || !keepsScene) {
    WaitSoundBank();
    SetStageBounds();
    ResetMapLighting();
  }
  BuildTileGrids();
  SpawnBattleObjects();
  gState.fieldDis = 0;
  gState.outcome = 0;
  gState.turnEnded = 0;
  gState.examinePending = 0;
  gState.turnNumber = 1;
  gState.zoomChoice = 1;
  // Must come after the resets above, since it overwrites turnNumber, zoomChoice and the tables.
  if (resume) RestoreResumeRecord();
  gState.secondary = 1;
  gState.debugParty = 0;
}

void LoadStep() {
  switch (gState.state3) {
    case 0: BeginEntry(); break;
    case 2:
      // The two waiting frames before LoadBattle.
      if (--gState.state4 == 0) gState.state3 = 3;
      break;
    case 3: LoadBattle(); break;
    default: break;
  }
}

// Step 2: the fade-in and the intro, or the demonstration's sprite.
void StartBattle() {
  FadeScreenIn(2, 20);
  // The demonstration map gets no intro; it starts with enemyPhase 1 and input and battle events
  // locked.
  if (gState.mapNum == kDemoMap) {
    SpawnKind(KIND_LOADING_SPRITE_FADED);
    gState.demoRoundWrapped = 0;
    gInputLocked = 1;
    battleEventBusy = 1;
    enemyPhase = 1;
  } else if (gState.primary != kResumeState) {
    uiBusy = 1;
    SpawnKind(KIND_BATTLE_INTRO);
  }
  // Sub-step 3 is not handled by EnterBattle, so the entry does nothing more.
  gState.secondary = 3;
}

}  // namespace

// Checks the record before anything is loaded: a map number in range, each occupied slot's id
// equal to its index, and saved rows and columns inside the map's bounds. ApplyStageBounds sets
// MapBounds for the saved map first. Example: slot 5 holding id 7 returns "unit id" with value 7.
const char* ResumeRecordFault(int* value) {
  const SavedMapObjects& r = gSavedMapObjects;
  if (!BattleMap(r.mapNum)) {
    *value = r.mapNum;
    return "mapNum";
  }
  int meshFile = 0;
  ApplyStageBounds(r.mapNum, &meshFile);
  for (int i = 0; i < BATTLE_UNIT_COUNT; ++i) {
    const BattleUnit& u = gBattleUnits[i];
    if (u.id == 0) continue;
    if (u.id != i) {
      *value = u.id;
      return "unit id";
    }
    if (u.savedRow > MapBounds.maxRow) {
      *value = u.savedRow;
      return "unit row";
    }
    if (u.savedColumn > MapBounds.maxColumn) {
      *value = u.savedColumn;
      return "unit column";
    }
  }
  return nullptr;
}

void EnterBattle() {
  switch (gState.secondary) {
    case 0:
      LoadStep();
      // Runs on every frame of sub-step 0 unless the record was refused.
      if (gState.primary != kTitleState) FixEventProgress();
      break;
    case 1:
      gState.noLoadAnim = 0;
      // The condition object's kind comes from the map's table; other maps get none.
      if (BattleMap(gState.mapNum)) SpawnKind(ConditionKindTable[gState.mapNum]);
      gState.secondary = 2;
      [[fallthrough]];
    case 2: StartBattle(); break;
    default: break;
  }
}

void StartBattleMusic() {
  const u8 map = gState.mapNum;
  // The music starts for a resume, for state 31, or when the map's flag is set.
  if (gState.primary == kResumeState || gState.primary == 31 || (BattleMap(map) && BattleMusicFlags[map]))
    PlayBattleMusic(map);
}

void PlayBattleMusic(int map) {
  IssueSoundCommand(kStopAllSound);
  // Two special cases pick fixed tracks: map 28 after turn 1, and map 40 once its first event byte
  // is set. Both test gState.mapNum rather than `map`.
  if (gState.mapNum == 28 && gState.turnNumber > 1) StartTrack(23, 0x0202);
  else if (gState.mapNum == 40 && gState.mapEventBytes[0]) StartTrack(25, 0x020B);
  else if (BattleMap(map)) StartTrack(BattleMusicTable[map].track, BattleMusicTable[map].command);
}

}  // namespace KS_EDITION_NS
