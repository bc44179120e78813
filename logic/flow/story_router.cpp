/*
 * Carries the story from one step to the next in two calls. RouteStory reads the step in
 * gState.scene, takes its Route from kRoutes (or a branch's alternative), writes the route's
 * parameters into gState and sets gState.primary to the state to enter, then applies that step's
 * one-off party changes. SetUpScene serves the scene states 12, 18, 19 and 26: it loads the roster
 * preset, object kind and map of the step now in gState.scene, rebuilds the line-up for a fresh
 * scene and moves the primary on to the state that plays it.
 */
#include "logic/flow/story_router.h"

#include <cstring>

#include "host/start/pad.h"
#include "logic/units/party_roster.h"
#include "logic/battle/unit_setup.h"
#include "logic/units/experience.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/core/ui_textures.h"

namespace KS_EDITION_NS {


// Indexed by story step; SetUpScene copies the row into gState.state7. Step 6, for example, gives
// kind 418.
const u16 StoryStepKinds[STORY_STEP_TABLE_ROWS] = {
    416, 460, 461, 417, 462, 252, 418, 523, 463, 464,  // 0-9
    492, 465, 466, 467, 251, 494, 250, 495, 493, 468,  // 10-19
    524, 469, 470, 254, 471, 520, 522, 496, 472, 473,  // 20-29
    474, 475, 497, 255, 476, 477, 478, 257, 498, 479,  // 30-39
    480, 481, 260, 499, 259, 258, 500, 525, 501, 502,  // 40-49
    482, 262, 483, 503, 263, 484, 485, 264, 266, 265,  // 50-59
    491, 486, 267, 504, 487, 488, 489, 268, 450, 505,  // 60-69
    451, 490, 452, 453, 506, 454, 455, 507, 508, 456,  // 70-79
    457, 458, 509, 459, 510, 511, 512, 513, 514, 515,  // 80-89
    516, 517, 518, 519, 521, 0};

// Indexed like StoryStepKinds and copied into gState.mapNum by SetUpScene; step 6 gives map 45.
const u8 StoryStepMaps[STORY_STEP_TABLE_ROWS] = {
    44, 10, 10, 45, 11, 45, 45, 16, 12, 12,  // 0-9
    46, 13, 13, 65, 47, 14, 47, 15, 15, 16,  // 10-19
    48, 17, 17, 48, 18, 64, 64, 19, 19, 20,  // 20-29
    20, 66, 21, 49, 67, 22, 22, 50, 23, 23,  // 30-39
    24, 24, 51, 25, 52, 52, 26, 54, 27, 28,  // 40-49
    28, 55, 29, 29, 52, 30, 30, 56, 56, 56,  // 50-59
    31, 31, 57, 32, 32, 33, 33, 68, 53, 34,  // 60-69
    58, 35, 35, 59, 36, 36, 59, 37, 38, 38,  // 70-79
    60, 60, 39, 61, 40, 41, 63, 63, 63, 63,  // 80-89
    42, 42, 43, 43, 62, 0};

namespace {

// A step past the table reads its last row (kind 0, map 0).
template <class T>
T StepRow(const T (&table)[STORY_STEP_TABLE_ROWS], unsigned step) {
  return table[step < STORY_STEP_TABLE_ROWS ? step : STORY_STEP_TABLE_ROWS - 1];
}

}  // namespace

u16 StoryStepKind(unsigned step) { return StepRow(StoryStepKinds, step); }
u8 StoryStepMap(unsigned step) { return StepRow(StoryStepMaps, step); }

namespace {

// The states a route enters.
enum : u8 {
  // ApplyRoute returns at once for this value, so gState.primary and every parameter field keep
  // what they held (steps 45, 58 and 59).
  kNoRoute = 0,
  // ApplyRoute treats this and kBattleAlt alike, so the two differ only in the primary they leave.
  kBattle = 30,
  kBattleAlt = 3,    // steps 71 and 78
  kSceneNew = 12,    // scene set-up with the step's own line-up
  kSceneKeep = 18,   // keeps the line-up, skips the stage files
  kSceneKeep2 = 19,  // keeps the line-up
  kDestination = 6,
  kTown = 7,
  kTownQuiet = 20,
  kPicture = 13,
  kMovie = 10,
  kEnding = 14,
};

// One route: the next state and up to three parameters, whose meaning
// depends on the state: battle (map, chapter, section), scene (next step),
// destination (scene code, line), town (index), picture (index, chapter,
// section), movie (index).
struct Route {
  u8 primary;
  u8 a, b, c;
};

constexpr Route NoRoute() { return {kNoRoute, 0, 0, 0}; }
constexpr Route Movie(u8 idx) { return {kMovie, idx, 0, 0}; }
constexpr Route Battle(u8 map, u8 chapter, u8 section) { return {kBattle, map, chapter, section}; }
constexpr Route BattleAlt(u8 map, u8 chapter, u8 section) { return {kBattleAlt, map, chapter, section}; }
constexpr Route Destination(u8 scene, u8 line) { return {kDestination, scene, line, 0}; }
constexpr Route Town(u8 idx) { return {kTown, idx, 0, 0}; }
constexpr Route TownQuiet(u8 idx) { return {kTownQuiet, idx, 0, 0}; }
constexpr Route SceneNew(u8 next) { return {kSceneNew, next, 0, 0}; }
constexpr Route SceneKeep(u8 next) { return {kSceneKeep, next, 0, 0}; }
constexpr Route SceneKeep2(u8 next) { return {kSceneKeep2, next, 0, 0}; }
constexpr Route Picture(u8 idx, u8 chapter, u8 section) { return {kPicture, idx, chapter, section}; }
constexpr Route Ending() { return {kEnding, 0, 0, 0}; }

// One route per step 0..94, indexed by gState.scene. Step 5, for example, is SceneNew(6): primary
// 12 with scene 6, so SetUpScene next builds step 6 with its own line-up.
constexpr Route kRoutes[STORY_STEP_COUNT] = {
    Movie(3),             Battle(10, 1, 1),    Destination(11, 0),  Town(2),            // 0-3
    Battle(11, 1, 2),     SceneNew(6),         Town(5),             SceneNew(20),       // 4-7
    Battle(12, 1, 3),     SceneKeep2(10),      Destination(13, 2),  Battle(13, 1, 4),   // 8-11
    SceneKeep2(13),       Destination(14, 3),  TownQuiet(9),        Battle(14, 1, 5),   // 12-15
    TownQuiet(10),        Battle(15, 1, 6),    Picture(0, 2, 1),    Battle(16, 2, 1),   // 16-19
    Town(11),             Battle(17, 2, 2),    SceneKeep2(23),      Town(12),           // 20-23
    Battle(18, 2, 3),     SceneKeep(26),       Destination(23, 9),  Battle(19, 2, 4),   // 24-27
    SceneNew(29),         Battle(20, 2, 5),    SceneNew(31),        Destination(25, 10),  // 28-31
    Battle(21, 2, 6),     SceneNew(34),        Picture(1, 3, 1),    Battle(22, 3, 1),   // 32-35
    Destination(31, 11),  Town(16),            Battle(23, 3, 2),    SceneNew(40),       // 36-39
    Battle(24, 3, 3),     SceneKeep2(42),      Town(17),            Battle(25, 3, 4),   // 40-43
    Destination(42, 14),  NoRoute(),           Battle(26, 3, 5),    SceneNew(48),       // 44-47
    Battle(27, 3, 6),     Battle(28, 3, 7),    Picture(2, 4, 1),    SceneKeep2(52),     // 48-51
    Town(18),             Battle(29, 4, 2),    Destination(51, 17), Battle(30, 4, 3),   // 52-55
    Destination(52, 18),  Town(22),            NoRoute(),           NoRoute(),           // 56-59
    Battle(31, 4, 4),     SceneKeep2(62),      Town(23),            Battle(32, 4, 5),   // 60-63
    Destination(53, 20),  Battle(33, 4, 6),    SceneKeep2(67),      Picture(3, 5, 1),   // 64-67
    SceneNew(69),         Battle(34, 5, 1),    Town(26),            BattleAlt(35, 5, 2),  // 68-71
    Destination(63, 24),  Town(30),            Battle(36, 5, 3),    SceneKeep2(76),     // 72-75
    Town(31),             Battle(37, 5, 4),    BattleAlt(38, 5, 5), SceneNew(80),       // 76-79
    SceneKeep(81),        Destination(67, 25), Battle(39, 5, 6),    Picture(4, 6, 1),   // 80-83
    Battle(40, 6, 2),     Battle(41, 6, 3),    SceneNew(87),        SceneKeep(88),      // 84-87
    SceneNew(89),         Destination(73, 29), Battle(42, 6, 4),    SceneNew(92),       // 88-91
    Battle(43, 6, 5),     Movie(9),            Ending(),                                 // 92-94
};

// Steps 28 and 91 ask the player: a set sceneEndFlag plays the route above,
// otherwise the destination menu opens.
struct BranchRoute {
  u8 step;
  Route otherwise;
};
// Step 28 normally leads to SceneNew(29); with sceneEndFlag clear it becomes Destination(24, 9),
// leaving destinationScene 24, destination 9 and primary 6.
constexpr BranchRoute kBranches[] = {{28, Destination(24, 9)}, {91, Destination(74, 32)}};

// Step 66's party member and the experience row it gains.
constexpr int kBonusMember = 6;
constexpr int kBonusExperienceRow = 20;
// Step 83: member 1's weapon goes to the supply wagon and is replaced.
constexpr int kReplacedWeaponItem = 18;

// Story steps that bring a new party, and the roster preset row of each,
// in the order they are tested.
constexpr u8 kPresetSteps[][2] = {{1, 0}, {10, 1}, {11, 2}, {16, 3}, {21, 4}, {37, 5}, {48, 6}, {31, 7}};

// Only the fields the route's state uses are written; all others keep their old values. Battle and
// picture routes both overwrite chapter and section.
void ApplyRoute(const Route& r) {
  switch (r.primary) {
    case kNoRoute:
      return;
    case kBattle:
    case kBattleAlt:
      gState.mapNum = r.a;
      gState.chapter = r.b;
      gState.section = r.c;
      break;
    case kSceneNew:
    case kSceneKeep:
    case kSceneKeep2:
      gState.scene = r.a;
      break;
    case kDestination:
      gState.destinationScene = r.a;
      gState.destination = r.b;
      break;
    case kTown:
    case kTownQuiet:
      gState.townIndex = r.a;
      break;
    case kPicture:
      gState.pictureIdx = r.a;
      gState.chapter = r.b;
      gState.section = r.c;
      break;
    case kMovie:
      gState.movieIdx = r.a;
      break;
    default:
      break;
  }
  gState.primary = r.primary;
}

}  // namespace

void RouteStory() {
  // The sub-states are cleared even when the step is out of range and nothing else changes.
  gState.secondary = gState.state3 = gState.state4 = 0;
  // Captured before ApplyRoute, which may overwrite gState.scene with the next step; the one-off
  // effects below belong to the step just finished.
  const unsigned step = gState.scene;
  if (step >= STORY_STEP_COUNT) return;
  Route route = kRoutes[step];
  // A step appears in at most one branch row, so at most one replacement happens.
  for (const BranchRoute& b : kBranches)
    if (b.step == step && !gState.sceneEndFlag) route = b.otherwise;
  ApplyRoute(route);

  if (step == 1) gState.gold = 0;
  if (step == 66) AddBigNumber(&PartyRoster[kBonusMember].experience, &ExperienceTable[kBonusExperienceRow]);
  if (step == 83) {
    u8& weapon = PartyRoster[1].equipment[SLOT_WEAPON];
    // A weapon id outside the item table is not added to the wagon, but the slot is replaced with
    // item 18 either way.
    if (weapon < ITEM_TABLE_SIZE) ++gState.itemTable[weapon];
    weapon = kReplacedWeaponItem;
  }
}

void SetUpScene() {
  const unsigned step = gState.scene;
  SaveUiTextures();
  ClearObjects();
  // Only the first matching row is used; steps without a row keep the current roster.
  for (const auto& p : kPresetSteps) {
    if (p[0] == step) {
      LoadRosterPreset(p[1]);
      break;
    }
  }
  gInputLocked = 1;
  SetFieldDisAndRate(1);
  // A step past 94 reads the empty last row, giving kind 0 and map 0.
  gState.state7 = StoryStepKind(step);
  gState.mapNum = StoryStepMap(step);

  // Primary 12 (kSceneNew) and 26 rebuild the line-up from the step's stage tables and move on to
  // 4 and 25; 18 and 19 skip this and keep the line-up they had.
  if (gState.primary == 12 || gState.primary == 26) {
    gState.primary = gState.primary == 12 ? 4 : 25;
    // Clearing first leaves empty any slot the stage row does not fill, and every slot for a step
    // past kStageLineupRows.
    std::memset(gLineupTypes, 0, sizeof gLineupTypes);
    std::memset(gLineupSprites, 0, sizeof gLineupSprites);
    // A step past the line-up tables keeps the cleared line-up.
    if (step < kStageLineupRows) {
      std::memcpy(gLineupTypes, gStageLineupTypes[step], sizeof gStageLineupTypes[step]);
      std::memcpy(gLineupSprites, gStageLineupParams[step], sizeof gStageLineupParams[step]);
    }
  }
  // Runs for every scene state, kept line-ups included: a slot whose sprite parameter is 0 takes
  // its type as the sprite, so type 5 with parameter 0 ends as sprite 5.
  for (int j = 0; j < LINEUP_SLOTS; ++j)
    if (gLineupSprites[j] == 0) gLineupSprites[j] = gLineupTypes[j];
  // kSceneKeep (18) moves on to 16 and kSceneKeep2 (19) to 17, with the line-up left as it was.
  if (gState.primary == 18) gState.primary = 16;
  if (gState.primary == 19) gState.primary = 17;
  // Cleared again after the primary changes above, so the state now set sees zero sub-states.
  gState.secondary = gState.state3 = gState.state4 = 0;
}

}  // namespace KS_EDITION_NS
