// The edition side of ks-story: one router or set-up call on a zeroed game
// record, a step's scene row, or a scene's set-up on the deployment's disc.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "logic/battle/turn_controller.h"
#include "logic/core/disc_loader.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/core/service_trace.h"
#include "logic/flow/story_router.h"
#include "logic/story/scene_rows.h"
#include "logic/story/scene_setup.h"
#include "tools/common/deployed_disc.h"
#include "tools/common/input_file.h"
#include "tools/story/story_tool.h"

namespace KS_EDITION_NS {

namespace {

// Names the set-up form for the row line. The switch has no default, so a value outside the three
// forms reaches the final return and prints "?".
const char* FormName(SetUpForm f) {
  switch (f) {
    case SetUpForm::ROW: return "row";
    case SetUpForm::MUSIC_FIRST: return "first";
    case SetUpForm::MUSIC_LAST: return "last";
  }
  return "?";
}

// Scene-sourced animation sets print as "S" and any other source as "U", followed by the index.
// For example, scene set 3 prints "S3".
std::string SetName(AnimSetRef r) { return (r.source == AnimSetSource::SCENE ? "S" : "U") + std::to_string(r.index); }

// When SceneSetUpOf builds a plan, the message, scene and music fields come from that plan, with
// its form and cast count. Otherwise they come from the step's scene row, and form prints "none"
// with cast 0.
int PrintRow(unsigned step) {
  SceneSetUpPlan plan{};
  const bool built = SceneSetUpOf(step, &plan);
  const SceneRow empty{};
  // A step at or past SCENE_ROW_COUNT has no table row, so it reads a zeroed row instead of
  // indexing past the table.
  const SceneRow& row = step < SCENE_ROW_COUNT ? SceneRowTables[step] : empty;
  std::printf("step=%u kind=%u map=%u message=%d scene=%d music=%d form=%s cast=%d\n", step, StoryStepKind(step),
              StoryStepMap(step), built ? plan.messageFile : row.messageFile, built ? plan.sceneFile : row.sceneFile,
              built ? plan.musicTrack : row.musicTrack, built ? FormName(plan.form) : "none",
              built ? plan.cast.count : 0);
  return 0;
}

// Holds the --scene file's bytes, read before the disc is mounted. It is global because the
// scene-file observer is a capture-less lambda.
std::vector<u8> gReplacement;

// Only loads and music changes are echoed, with their arguments after a space and separated by
// commas, e.g. "call SetMusicTrack 7".
void PrintCall(const ServiceCall& c) {
  const std::string name = c.name;
  if (name != "LoadMessageFile" && name != "LoadDiscFile" && name != "SetMusicTrack") return;
  std::printf("call %s", c.name);
  for (int i = 0; i < c.argCount; ++i) std::printf("%c%d", i ? ',' : ' ', c.args[i]);
  std::printf("\n");
}

int RunScene(const ksstory::Args& args) {
  if (!args.sceneFile.empty()) {
    // A scene file holds at most the scene buffer; a larger one, a FIFO or a
    // device is refused (status 2).
    kstools::Input in = kstools::OpenInput(args.sceneFile, static_cast<std::int64_t>(SCENE_BUFFER_SIZE));
    if (!in.file) {
      std::fprintf(stderr, "ks-story: cannot read %s: %s\n", args.sceneFile.c_str(), in.reason.c_str());
      return kstools::InputFailure(in, 1);
    }
    if (!kstools::ReadAll(in, &gReplacement)) {
      std::fprintf(stderr, "ks-story: cannot read %s\n", args.sceneFile.c_str());
      return 1;
    }
  }
  if (!MountDeployedDisc("ks-story")) return 1;
  // The record, the objects and the streams are all reset before the set-up, so nothing from an
  // earlier run feeds into it.
  std::memset(&gState, 0, sizeof gState);
  ClearAllObjects();
  StopAllStreams();
  gState.primary = static_cast<u32>(args.state);
  gState.scene = static_cast<u8>(args.step);
  gServiceListener = PrintCall;
  if (!args.sceneFile.empty()) {
    // The whole buffer is zeroed first, so bytes past a short replacement read as 0. OpenInput
    // capped the file at SCENE_BUFFER_SIZE, so the copy stays within the buffer.
    gSceneSetUpObserver.sceneFileLoaded = [](s32) {
      std::memset(gSceneBuffer, 0, sizeof gSceneBuffer);
      std::memcpy(gSceneBuffer, gReplacement.data(), gReplacement.size());
    };
  }
  gSceneSetUpObserver.actorSpawned = [](int i, const GameObject* actor, const ActorListEntry& e) {
    const SceneActor* a = ObjectView<SceneActor>(actor);
    std::printf("actor %d base %s alt %s slots %d %d\n", i, SetName(e.baseAnimSet).c_str(),
                SetName(e.altAnimSet).c_str(), a->gfxSlotA, a->gfxSlotB);
  };
  SetUpScene();
  GameObject* setUp = SpawnObject();
  // SetUpScene leaves the set-up kind in state7. An object of that kind is spawned and then run
  // for the requested number of passes.
  const u16 kind = static_cast<u16>(gState.state7);
  setUp->kind = kind;
  for (int p = 0; p < args.passes; ++p) RunObjects();
  // The listener and observer are cleared before the final prints, so no further calls echo and no
  // later load is overwritten.
  gServiceListener = nullptr;
  gSceneSetUpObserver = {};
  // The set-up object counts as still alive only if its kind is nonzero and unchanged after the
  // passes. Any other outcome prints "freed".
  if (kind != 0 && setUp->kind == kind) std::printf("setup kind %u step %u\n", kind, setUp->step);
  else std::printf("setup freed\n");
  std::printf("textSpeed=%u inEvent=%u cue=%d held=%u\n", gState.textSpeed, gState.inEvent, gState.sceneCue,
              battleEventBusy);
  return 0;
}

}  // namespace

int RunStoryTool(const ksstory::Args& args) {
  if (args.mode == ksstory::Mode::ROW) return PrintRow(static_cast<unsigned>(args.step));
  if (args.mode == ksstory::Mode::SCENE) return RunScene(args);
  // Route and setup modes run on a zeroed record without mounting a disc. sceneEndFlag is set for
  // both modes, but only the router is given it through the command line.
  std::memset(&gState, 0, sizeof gState);
  gState.primary = static_cast<u32>(args.state);
  gState.scene = static_cast<u8>(args.step);
  gState.sceneEndFlag = static_cast<u8>(args.endFlag);
  if (args.mode == ksstory::Mode::SETUP) SetUpScene();
  else RouteStory();
  std::printf(
      "primary=%u scene=%u state7=%u mapNum=%u chapter=%u section=%u movieIdx=%u townIndex=%u destinationScene=%u "
      "destination=%u pictureIdx=%u gold=%d\n",
      gState.primary, gState.scene, gState.state7, gState.mapNum, gState.chapter, gState.section, gState.movieIdx,
      gState.townIndex, gState.destinationScene, gState.destination, gState.pictureIdx, gState.gold);
  return 0;
}

}  // namespace KS_EDITION_NS
