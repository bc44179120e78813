// The scene set-up: every story step's set-up kind and its table entry, the
// casts read from their notation, the order of loads, actors and music per
// form, the set-up object's life, and the guards on steps and actor counts.
// No disc: loads are refused (and reported), and the scene file a test needs
// is put into the scene buffer right after the set-up loaded it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "logic/battle/turn_controller.h"
#include "logic/render/unit_sprites.h"
#include "logic/core/disc_loader.h"
#include "logic/core/game_object.h"
#include "logic/core/game_routines.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/core/service_trace.h"
#include "logic/sound/sound_loaders.h"
#include "logic/flow/story_router.h"
#include "logic/story/actor_scripts.h"
#include "logic/story/scene_rows.h"
#include "logic/story/scene_setup.h"
#include "logic/text/messages.h"
#include "tools/discbuilder/scene_file.h"

namespace KS_EDITION_NS {
namespace {

using Strings = std::vector<std::string>;

// Records the loads, the music and the actors in the order they happen;
// `scripts` is the number of actor scripts of the scene file every load
// delivers (-1: the buffer as the load left it).
struct SetUpRig {
  // Points at the most recently built rig. The hooks installed below are capture-less lambdas, so
  // they reach the event list, the actor list and the scene file only through this pointer.
  static inline SetUpRig* current;
  // Holds service calls rendered as "Name(a,b)" and spawns as "actor i", in the order they arrive.
  // The tests compare this list whole against expected lists.
  Strings events;
  std::vector<GameObject*> actors;
  // This file is copied into the scene buffer each time the set-up reports a scene file load. It
  // stays empty when `scripts` is negative, which leaves the buffer as the refused load left it.
  std::vector<u8> sceneFile;

  explicit SetUpRig(int scripts) {
    current = this;
    std::memset(&gState, 0, sizeof gState);
    std::memset(gSceneBuffer, 0, sizeof gSceneBuffer);
    ClearAllObjects();
    StopAllStreams();
    // Both are reset so a test can see the set-up change them. battleEventBusy is expected to be 1
    // afterwards, and gMusicRow -1 differs from the 31 that a later test sets to mark a track as
    // already playing.
    battleEventBusy = 0;
    gMusicRow = -1;
    if (scripts >= 0) {
      // Every script is the same single record. Only the count of scripts matters to these tests,
      // and the first record is what each actor has run after one pass (see
      // ActorsTakeTheirScriptSetsAndSlots).
      std::vector<ksdisc::SceneScript> s(static_cast<std::size_t>(scripts), ksdisc::SceneScript{{1, 1000}});
      // A zero count builds a raw file with no scripts instead of calling BuildSceneFile with an
      // empty list. With it, the 461 case expects zero actors and no "actors play" report.
      sceneFile = scripts == 0 ? ksdisc::BuildRawSceneFile(0, {}) : ksdisc::BuildSceneFile(s);
    }
    // Keeps only message and disc loads, music tracks and sound command 3, and drops every other
    // service call so the expected lists stay short. For example, a LoadDiscFile call with args
    // 401 and 0 is recorded as "LoadDiscFile(401,0)".
    gServiceListener = [](const ServiceCall& c) {
      const std::string name = c.name;
      if (name != "LoadMessageFile" && name != "LoadDiscFile" && name != "SetMusicTrack" &&
          !(name == "IssueSoundCommand" && c.args[0] == 3))
        return;
      std::string s = name + "(";
      // Arguments are joined by commas with no spaces, matching the expected strings exactly.
      for (int i = 0; i < c.argCount; ++i) s += (i ? "," : "") + std::to_string(c.args[i]);
      current->events.push_back(s + ")");
    };
    // Runs right after the set-up asks for its scene file. Overwriting the buffer here means the
    // set-up then splits the rig's scripts instead of whatever the refused load left behind.
    gSceneSetUpObserver.sceneFileLoaded = [](s32) {
      if (!current->sceneFile.empty()) std::memcpy(gSceneBuffer, current->sceneFile.data(), current->sceneFile.size());
    };
    // Records the spawn order and keeps each actor. The const_cast lets tests read the actor
    // through ObjectView.
    gSceneSetUpObserver.actorSpawned = [](int i, const GameObject* a, const ActorListEntry&) {
      current->events.push_back("actor " + std::to_string(i));
      current->actors.push_back(const_cast<GameObject*>(a));
    };
  }
  // Clears the global hooks so code run after this rig is gone cannot call into it through
  // `current`.
  ~SetUpRig() {
    gServiceListener = nullptr;
    gSceneSetUpObserver = {};
  }

  // Spawns a set-up object of `kind` and runs one object pass.
  GameObject* Run(u16 kind) {
    // The set-up does all its loads and spawns within this single pass, and the tests check events
    // right after it.
    GameObject* o = SpawnObject();
    o->kind = kind;
    RunObjects();
    return o;
  }
};

// Builds the expected spawn entries "actor 0" through "actor n-1".
Strings Actors(int n) {
  Strings s;
  for (int i = 0; i < n; ++i) s.push_back("actor " + std::to_string(i));
  return s;
}

Strings Join(std::initializer_list<Strings> parts) {
  Strings out;
  for (const Strings& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(KS_EDITION_NAME(SceneSetUp), EveryStepHasItsSetUpKind) {
  // Per step: R row form, F own cast with the music first, L music last,
  // - no scene set-up.
  const std::string forms =
      "RFRRFRRFFRRFRRRFRFRFFFRRFRRFRFRRFRFFRRFRFRRFR-FRFFRLRFLFRL--FRLFRFRLRFRFRRFRRFFRRRFRFFFRRRFRFRR";
  // The forms string has one character per step, 95 in all, so index `step` names that step's
  // expected form.
  ASSERT_EQ(forms.size(), static_cast<std::size_t>(SCENE_ROW_COUNT));
  int seen[3] = {};
  for (unsigned step = 0; step < SCENE_ROW_COUNT; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const u16 kind = StoryStepKind(step);
    SceneSetUpPlan plan{};
    const bool has = SceneSetUpOf(step, &plan);
    if (forms[step] == '-') {
      EXPECT_FALSE(has);
      EXPECT_EQ(FindSceneSetUp(kind), nullptr);
      continue;
    }
    ASSERT_TRUE(has);
    EXPECT_EQ(plan.kind, kind);
    const SceneSetUpKind* k = FindSceneSetUp(kind);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->step, step);
    const char want = forms[step];
    // Maps the letters to form values: R is 0, F is 1 and L is 2.
    EXPECT_EQ(static_cast<int>(k->form), want == 'R' ? 0 : want == 'F' ? 1 : 2);
    EXPECT_EQ(ObjectKindTable[kind], RunSceneSetUp);
    ++seen[static_cast<int>(k->form)];
  }
  // 50 row-form kinds (350 besides the 49 steps), 38 music first, 5 music last.
  EXPECT_EQ(seen[0] + 1, 50);
  EXPECT_EQ(seen[1], 38);
  EXPECT_EQ(seen[2], 5);
  // Each listed set-up kind must route to RunSceneSetUp, including kinds that are no step's own
  // kind.
  for (u16 kind : SCENE_SETUP_KIND_LIST) EXPECT_EQ(ObjectKindTable[kind], RunSceneSetUp) << kind;
  EXPECT_EQ(ObjectKindTable[KIND_IDLE_SETUP], RunIdleSetUp);
  ASSERT_NE(FindSceneSetUp(350), nullptr);
  EXPECT_EQ(FindSceneSetUp(350)->step, 16);
  EXPECT_EQ(FindSceneSetUp(350)->form, SetUpForm::ROW);
}

TEST(KS_EDITION_NAME(SceneSetUp), ListLengthsCastSizesFilesAndMusic) {
  // Gives the cast size per step, with 0 at the three '-' steps (45, 58 and 59) that have no
  // set-up.
  const int actors[SCENE_ROW_COUNT] = {
      6,  14, 6,  4,  19, 20, 5,  12, 14, 5,  4,  18, 7,  2,  9,  13, 7,  20, 8,  23, 18, 25, 10, 10,
      25, 5,  4,  27, 10, 23, 20, 8,  21, 4,  20, 9,  4,  5,  14, 5,  23, 8,  4,  17, 10, 0,  16, 7,
      4,  21, 11, 8,  4,  29, 5,  35, 12, 9,  0,  0,  27, 14, 4,  28, 14, 36, 13, 13, 5,  26, 3,  30,
      12, 4,  30, 14, 4,  13, 35, 14, 3,  2,  22, 16, 35, 28, 14, 7,  13, 3,  33, 12, 27, 13, 2};
  for (unsigned step = 0; step < SCENE_ROW_COUNT; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    SceneSetUpPlan plan{};
    if (!SceneSetUpOf(step, &plan)) {
      EXPECT_EQ(actors[step], 0);
      const SceneRow& r = SceneRowTables[step];
      // A step without a set-up must have a row whose files, music and actor count add to zero.
      EXPECT_EQ(r.messageFile + r.sceneFile + r.musicTrack + r.actors.count, 0);
      continue;
    }
    EXPECT_EQ(plan.cast.count, actors[step]);
    const SceneRow& row = SceneRowTables[step];
    // Own casts load exactly their row's files; five of them play music
    // although their row holds none.
    EXPECT_EQ(plan.messageFile, row.messageFile);
    EXPECT_EQ(plan.sceneFile, row.sceneFile);
    // These five steps are exactly the 'L' (music last) steps of the forms string in the test
    // above.
    const bool ownMusic = step == 51 || step == 54 || step == 57 || step == 62 || step == 67;
    EXPECT_EQ(plan.musicTrack == row.musicTrack, !ownMusic) << plan.musicTrack;
    // Row-form plans read their cast from the row, while own casts leave the row's list empty.
    EXPECT_EQ(row.actors.count, plan.form == SetUpForm::ROW ? actors[step] : 0);
  }
  SceneSetUpPlan plan{};
  ASSERT_TRUE(SceneSetUpOf(51, &plan));
  EXPECT_EQ(plan.musicTrack, 34);
  ASSERT_TRUE(SceneSetUpOf(0, &plan));
  EXPECT_EQ(plan.messageFile, 351);
  EXPECT_EQ(plan.sceneFile, 376);
  EXPECT_EQ(plan.musicTrack, 31);
  // Step 95 is one past the last row and has no plan.
  EXPECT_FALSE(SceneSetUpOf(95, &plan));
}

std::string Describe(const ActorListEntry& e) {
  // Renders a reference as S or U for scene or unit source, followed by the index. An entry then
  // reads like "S7/S11 0:19": base set, alternate set, then gfxSlotA:gfxSlotB.
  auto set = [](AnimSetRef r) { return (r.source == AnimSetSource::SCENE ? "S" : "U") + std::to_string(r.index); };
  return set(e.baseAnimSet) + "/" + set(e.altAnimSet) + " " + std::to_string(e.gfxSlotA) + ":" +
         std::to_string(e.gfxSlotB);
}

Strings DescribeCast(u16 kind) {
  Strings out;
  const SceneSetUpKind* k = FindSceneSetUp(kind);
  // A row-form kind's cast lives in its step's row, while other kinds carry their own cast.
  const ActorList& cast = k->form == SetUpForm::ROW ? SceneRowTables[k->step].actors : k->cast;
  for (int i = 0; i < cast.count; ++i) out.push_back(Describe(cast.entries[i]));
  return out;
}

TEST(KS_EDITION_NAME(SceneSetUp), CastsAsTheirNotationReads) {
  // Slots a:b, repeats, unit sets.
  EXPECT_EQ(DescribeCast(460),
            (Strings{"S7/S11 0:19", "S7/S11 1:18", "S7/S11 2:17", "U82/S11 3:3", "U101/S11 5:5", "U100/S11 4:4",
                     "U100/S11 4:4", "U101/S11 5:5", "U101/S11 5:5", "U100/S11 4:4", "S7/S11 13:13", "S7/S11 12:12",
                     "S7/S11 11:11", "S7/S11 0:0"}));
  // A run of unit types with a run of slots.
  const Strings c523 = DescribeCast(523);
  ASSERT_EQ(c523.size(), 12u);
  EXPECT_EQ(Strings(c523.begin(), c523.begin() + 8),
            (Strings{"U1/S11 0:0", "U2/S11 1:1", "U3/S11 2:2", "U4/S11 3:3", "U5/S11 4:4", "U6/S11 5:5", "U7/S11 6:6",
                     "S6/S11 7:8"}));
  // A unit set as the alternate set.
  EXPECT_EQ(DescribeCast(473)[10], "S6/U107 10:17");
  // A row list: step 0's.
  EXPECT_EQ(DescribeCast(416),
            (Strings{"S32/S0 0:1", "S0/S0 2:3", "S0/S0 4:5", "S0/S0 2:3", "S29/S0 0:1", "S30/S0 0:1"}));
  // Kinds 250 and 350 must describe the same list of entries.
  EXPECT_EQ(DescribeCast(250), DescribeCast(350));
}

TEST(KS_EDITION_NAME(SceneSetUp), LoadsActorsAndMusicInTheOrderOfTheirForm) {
  struct Case {
    u16 kind;
    int actors;
    Strings want;
  };
  // Kind 460 sets music before the scene file and spawns its actors last. Kinds 461 and 262 load
  // both files, spawn the actors, and only then set music.
  const Case cases[] = {
      {461, 6,
       Join({{"LoadMessageFile(401)", "LoadDiscFile(401,0)", "LoadDiscFile(501,0)"}, Actors(6),
             {"SetMusicTrack(31)", "IssueSoundCommand(3)"}})},
      {460, 14,
       Join({{"LoadMessageFile(400)", "LoadDiscFile(400,0)", "SetMusicTrack(7)", "IssueSoundCommand(3)",
              "LoadDiscFile(500,0)"},
             Actors(14)})},
      {262, 8,
       Join({{"LoadMessageFile(20)", "LoadDiscFile(20,0)", "LoadDiscFile(392,0)"}, Actors(8),
             {"SetMusicTrack(34)", "IssueSoundCommand(3)"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    // There is no disc, so each load writes a refusal to stderr, which is captured and discarded.
    testing::internal::CaptureStderr();  // no disc: every load says it is refused
    SetUpRig rig(c.actors);
    // A nonzero cue makes the set-up's reset of sceneCue to 0 visible.
    gState.sceneCue = 5;
    rig.Run(c.kind);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(rig.events, c.want);
    EXPECT_EQ(battleEventBusy, 1);
    EXPECT_EQ(gState.inEvent, 1);
    EXPECT_EQ(gState.sceneCue, 0);
    EXPECT_EQ(gState.messageTable, gMessageTable.entry);
  }
}

TEST(KS_EDITION_NAME(SceneSetUp), TheSetUpObjectsLife) {
  struct Case {
    u16 kind;
    int scripts;
    bool stays;
    int calls;  // events of the first pass
  };
  // The calls column counts first-pass events. For 461 that is 3 loads, 6 actors and 2 music
  // events, giving 11; for 460 it is 5 load and music events plus 14 actors, giving 19.
  const Case cases[] = {{461, 6, false, 11}, {460, 14, true, 19}, {268, 13, true, 18}, {KIND_IDLE_SETUP, 0, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    testing::internal::CaptureStderr();
    SetUpRig rig(c.scripts);
    GameObject* o = rig.Run(c.kind);
    EXPECT_EQ(static_cast<int>(rig.events.size()), c.calls);
    const int actors = static_cast<int>(rig.actors.size());
    // Two more passes must add no events and no actors.
    RunObjects();
    RunObjects();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(static_cast<int>(rig.events.size()), c.calls) << "later passes load nothing";
    EXPECT_EQ(static_cast<int>(rig.actors.size()), actors);
    // A freed set-up slot goes to the first actor's sprite.
    int left = 0;
    // Counts the objects still of the set-up kind. Kind 461 is gone after its passes, while the
    // others remain once.
    for (const GameObject& p : ObjectPool) left += p.kind == c.kind;
    EXPECT_EQ(left, c.stays ? 1 : 0);
    // A staying scene set-up has moved on to step 1; the idle set-up never leaves step 0.
    if (c.stays) EXPECT_EQ(o->step, c.kind == KIND_IDLE_SETUP ? 0 : 1);
  }
}

TEST(KS_EDITION_NAME(SceneSetUp), ActorsTakeTheirScriptSetsAndSlots) {
  // A two-entry unit table is put into unit slot 82, which cast 460 names for its fourth actor.
  // The slot is restored right after the run.
  static AnimSetTable unit82 = {2, {}};
  const AnimSet saved = UnitAnimSetTable[82];
  UnitAnimSetTable[82] = &unit82;
  std::memset(&gSceneAnimSetData, 0, sizeof gSceneAnimSetData);
  // Building over zeroed data still gives every scene set an entry, so gSceneAnimSets[7] is
  // non-null.
  BuildSceneAnimSets();
  SetUpRig rig(14);
  testing::internal::CaptureStderr();
  rig.Run(460);
  testing::internal::GetCapturedStderr();
  UnitAnimSetTable[82] = saved;
  ASSERT_EQ(rig.actors.size(), 14u);
  for (int i = 0; i < 14; ++i) {
    const SceneActor* a = ObjectView<SceneActor>(rig.actors[i]);
    EXPECT_EQ(rig.actors[i]->kind, KIND_SCENE_ACTOR);
    // Each actor has run its first record (a wait): it stands one record
    // into its own script.
    EXPECT_EQ(a->cmdOff, OffsetRecords(gActorScripts[i], 1)) << i;
    EXPECT_EQ(a->altAnimSet, gSceneAnimSets[11]) << i;
  }
  const SceneActor* first = ObjectView<SceneActor>(rig.actors[0]);
  EXPECT_EQ(first->baseAnimSet, gSceneAnimSets[7]);
  EXPECT_NE(first->baseAnimSet, nullptr);
  EXPECT_EQ(first->gfxSlotA, 2);  // slots 0:19, stored + 2
  EXPECT_EQ(first->gfxSlotB, 21);
  const SceneActor* fourth = ObjectView<SceneActor>(rig.actors[3]);
  // The fourth cast entry reads "U82/S11 3:3". Its base is therefore the swapped table, and with
  // the stored +2 both slots are 5.
  EXPECT_EQ(fourth->baseAnimSet, &unit82);
  EXPECT_EQ(fourth->gfxSlotA, 5);
  EXPECT_EQ(fourth->gfxSlotB, 5);
}

// A file and a cast of different sizes: as many actors as both have.
TEST(KS_EDITION_NAME(SceneSetUp), ActorsAreTheSmallerOfFileAndCast) {
  struct Case {
    u16 kind;
    int scripts;
    int actors;
    bool told;
  };
  // The result is the smaller of scripts and cast, and a report is made only when they differ.
  // With 461's cast of 6: 3 scripts give 3 and a report, 9 give 6 and a report, 6 give 6 and no
  // report, and 0 give 0 and no report.
  const Case cases[] = {{461, 3, 3, true}, {461, 9, 6, true}, {461, 6, 6, false}, {460, 1, 1, true},
                        {461, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + ", " + std::to_string(c.scripts) + " scripts");
    SetUpRig rig(c.scripts);
    // Scripts of an earlier, larger scene.
    for (const u8*& s : gActorScripts) s = gSceneBuffer + 4000;
    testing::internal::CaptureStderr();
    rig.Run(c.kind);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(static_cast<int>(rig.actors.size()), c.actors);
    for (GameObject* a : rig.actors) EXPECT_LT(ObjectView<SceneActor>(a)->cmdOff, gSceneBuffer + 4000);
    EXPECT_EQ(err.find("actors play") != std::string::npos, c.told) << err;
    // The last event is still sound command 3, even when the counts differ.
    if (c.kind == 461) EXPECT_EQ(rig.events.back(), "IssueSoundCommand(3)") << "the music still changes";
  }
}

TEST(KS_EDITION_NAME(SceneSetUp), MusicZeroAndTheCurrentRowKeepTheMusic) {
  testing::internal::CaptureStderr();
  {
    SetUpRig rig(9);
    // Music 0 means no SetMusicTrack and no sound command follow the actors.
    rig.Run(251);  // step 14: music 0
    EXPECT_EQ(rig.events, Join({{"LoadMessageFile(9)", "LoadDiscFile(9,0)", "LoadDiscFile(381,0)"}, Actors(9)}));
  }
  {
    SetUpRig rig(6);
    // When the row's track is already playing, the track is still set, but no sound command 3
    // follows and gMusicRow keeps its value.
    gMusicRow = 31;  // already playing
    rig.Run(461);
    EXPECT_EQ(rig.events.back(), "SetMusicTrack(31)");
    EXPECT_EQ(gMusicRow, 31);
  }
  testing::internal::GetCapturedStderr();
}

TEST(KS_EDITION_NAME(SceneSetUp), AStepOutsideTheRowsLoadsNothing) {
  // These are one below and two above the 0 to 94 range of rows. Each is refused with a "no scene
  // row" report, without loads or entering an event.
  for (int step : {-1, 95, 200}) {
    SetUpRig rig(2);
    testing::internal::CaptureStderr();
    LoadSceneByRow(step);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(rig.events.empty()) << step;
    EXPECT_EQ(gState.inEvent, 0);
    EXPECT_NE(err.find("no scene row"), std::string::npos);
  }
}

TEST(KS_EDITION_NAME(SceneSetUp), TheLastSceneSetsTheMiddleTextSpeed) {
  testing::internal::CaptureStderr();
  SetUpRig rig(2);
  gState.textSpeed = 2;
  rig.Run(KIND_LAST_SCENE_SETUP);
  // The last scene set-up lowers textSpeed from 2 to 1, and spawns 2 actors from the 2-script
  // file.
  EXPECT_EQ(gState.textSpeed, 1);
  EXPECT_EQ(rig.actors.size(), 2u);
  gState.textSpeed = 0;
  // This second set-up object joins the first in the pool, and textSpeed 0 must survive its pass.
  rig.Run(520);  // any other row-form kind leaves it
  EXPECT_EQ(gState.textSpeed, 0);
  testing::internal::GetCapturedStderr();
}

TEST(KS_EDITION_NAME(SceneSetUp), SceneAnimationSetsFromTheirRecord) {
  std::memset(&gSceneAnimSetData, 0, sizeof gSceneAnimSetData);
  const u8 walk[] = {3, 6, 4, 6, 0, 1};
  std::memcpy(gSceneAnimSetData.pool + 100, walk, sizeof walk);
  AnimSetRow& s7 = gSceneAnimSetData.sets[7];
  s7.count = 4;
  s7.offsets[0] = 100;
  s7.offsets[1] = ANIM_SEQUENCE_NONE;
  // Offset 1 is the no-sequence mark, offset 2 lies exactly at the pool's end, and offset 3 is the
  // pool's last byte. Only the last of these must resolve to a pointer.
  s7.offsets[2] = SCENE_ANIM_POOL_BYTES;  // past the pool
  s7.offsets[3] = SCENE_ANIM_POOL_BYTES - 1;
  // An oversized count must be clamped to ANIM_SET_MAX_ENTRIES.
  gSceneAnimSetData.sets[8].count = 200;
  BuildSceneAnimSets();
  const AnimSet set = gSceneAnimSets[7];
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->count, 4);
  EXPECT_EQ(AnimSetEntry(set, 0), gSceneAnimSetData.pool + 100);
  EXPECT_EQ(AnimSetEntry(set, 0)[2], 4);
  EXPECT_EQ(AnimSetEntry(set, 1), nullptr);
  EXPECT_EQ(AnimSetEntry(set, 2), nullptr);
  EXPECT_EQ(AnimSetEntry(set, 3), gSceneAnimSetData.pool + SCENE_ANIM_POOL_BYTES - 1);
  EXPECT_EQ(gSceneAnimSets[8]->count, ANIM_SET_MAX_ENTRIES);
  // Even an all-zero record yields its own non-null set, with count 0.
  EXPECT_EQ(gSceneAnimSets[0]->count, 0);
  EXPECT_NE(gSceneAnimSets[0], gSceneAnimSets[1]);
  EXPECT_EQ(ResolveAnimSet({AnimSetSource::SCENE, 7}), set);
  // Out-of-range indexes resolve to null for both scene and unit sources.
  EXPECT_EQ(ResolveAnimSet({AnimSetSource::SCENE, 34}), nullptr);
  EXPECT_EQ(ResolveAnimSet({AnimSetSource::UNIT, 200}), nullptr);
}

}  // namespace
}  // namespace KS_EDITION_NS
