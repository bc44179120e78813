// ks-scene-trace: plays a scene file with the scene actors, headless.
//
//   ks-scene-trace FILE [--frames N] [--answer F:WORD]... [--press F]...
//                  [--calls] [--state]
//
// loads FILE (at most 8,192 bytes) into the scene buffer, sets the scene up
// as the scene set-up does (cue 0, a scene running, primary state 4, the
// camera follower in slot 2), splits the scripts, spawns actor i with
// script i and runs N frames (default 300) of the object pass, printing
//   actors N
//   frame F actor A op O arg G      each fetched instruction
//   frame F call NAME a,b,...       with --calls: each service call
//   frame F cue C primary P         after each frame
//   frame F actor A at X Z          then each actor's sprite position
//   frame F tint R G B bounds R0 R1 C0 C1 view VR VC answer Q
//                                   with --state: the map tint, the map
//                                   area, the view window and the answer
//                                   of the last scene question
// --answer F:WORD puts WORD (decimal or 0x hex) into WindowAnswer for frame
// F only; --press F presses circle in frame F. Frames count from 1. A file
// that cannot be read or is too large: a line on standard error, status 1.
// Bad arguments: usage, status 2.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/start/pad.h"
#include "logic/stage/stage_grids.h"
#include "logic/render/camera_follower.h"
#include "logic/core/disc_loader.h"
#include "logic/core/game_object.h"
#include "logic/core/game_routines.h"
#include "logic/core/game_state.h"
#include "logic/core/service_trace.h"
#include "logic/stage/map_tiles.h"
#include "logic/story/actor_scripts.h"
#include "logic/story/scene_actor.h"
#include "logic/text/window_answer.h"
#include "tools/common/cli_args.h"
#include "tools/common/input_file.h"

namespace ed = KS_EDITION_NS;

namespace {

int gFrame;
std::vector<const ed::GameObject*> gActors;

struct Answer {
  int frame;
  int word;
};

int Usage() {
  std::fprintf(stderr,
               "usage: ks-scene-trace FILE [--frames N] [--answer F:WORD]... [--press F]... [--calls] [--state]\n");
  return 2;
}

// "F:WORD": a frame from 1 and a 16-bit word.
bool ParseAnswer(const char* text, Answer* out) {
  const char* colon = std::strchr(text, ':');
  if (!colon) return false;
  const std::string frame(text, colon);
  long long word = 0;
  if (!kstools::ParseNumber(colon + 1, 0, 0xFFFF, &word)) return false;
  out->word = static_cast<int>(word);
  return kstools::ParseInt(frame.c_str(), 1, 1000000, &out->frame);
}

void PrintCall(const ed::ServiceCall& c) {
  std::printf("frame %d call %s", gFrame, c.name);
  for (int i = 0; i < c.argCount; ++i) std::printf("%c%d", i ? ',' : ' ', c.args[i]);
  std::printf("\n");
}

void PrintState() {
  std::printf("frame %d tint %u %u %u bounds %d %d %d %d view %d %d answer %u\n", gFrame, ed::gMapTint[0],
              ed::gMapTint[1], ed::gMapTint[2], ed::MapBounds.minRow, ed::MapBounds.maxRow, ed::MapBounds.minColumn,
              ed::MapBounds.maxColumn, ed::viewRows, ed::viewColumns, ed::gState.sceneEndFlag);
}

int ActorIndex(const ed::GameObject* o) {
  for (std::size_t i = 0; i < gActors.size(); ++i)
    if (gActors[i] == o) return static_cast<int>(i);
  return -1;
}

void PrintFetch(const ed::GameObject* actor, u16 op, s16 arg) {
  std::printf("frame %d actor %d op %u arg %d\n", gFrame, ActorIndex(actor), op, arg);
}

bool ReadSceneFile(const char* path) {
  // One byte more than the buffer is read, to tell a file too large.
  kstools::Input in = kstools::OpenInput(path, INT64_MAX);
  FILE* f = in.file;
  if (!f) {
    std::fprintf(stderr, "ks-scene-trace: cannot read %s: %s\n", path, in.reason.c_str());
    return false;
  }
  std::vector<unsigned char> bytes(ed::SCENE_BUFFER_SIZE + 1);
  const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  if (n > ed::SCENE_BUFFER_SIZE) {
    std::fprintf(stderr, "ks-scene-trace: %s is larger than the %zu-byte scene buffer\n", path,
                 ed::SCENE_BUFFER_SIZE);
    return false;
  }
  std::memset(ed::gSceneBuffer, 0, sizeof ed::gSceneBuffer);
  std::memcpy(ed::gSceneBuffer, bytes.data(), n);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = nullptr;
  int frames = 300;
  std::vector<Answer> answers;
  std::vector<int> presses;
  bool calls = false, state = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      if (!kstools::ParseInt(argv[++i], 0, 1000000, &frames)) return Usage();
    } else if (std::strcmp(argv[i], "--answer") == 0 && i + 1 < argc) {
      Answer a{};
      if (!ParseAnswer(argv[++i], &a)) return Usage();
      answers.push_back(a);
    } else if (std::strcmp(argv[i], "--press") == 0 && i + 1 < argc) {
      int f = 0;
      if (!kstools::ParseInt(argv[++i], 1, 1000000, &f)) return Usage();
      presses.push_back(f);
    } else if (std::strcmp(argv[i], "--calls") == 0) {
      calls = true;
    } else if (std::strcmp(argv[i], "--state") == 0) {
      state = true;
    } else if (!path && argv[i][0] != '-') {
      path = argv[i];
    } else {
      return Usage();
    }
  }
  if (!path) return Usage();
  if (!ReadSceneFile(path)) return 1;

  ed::ClearAllObjects();
  ed::StopAllStreams();
  ed::gState.sceneCue = 0;
  ed::gState.inEvent = 1;
  ed::gState.primary = 4;
  ed::ObjectPool[2].kind = ed::KIND_CAMERA_FOLLOWER;

  const int count = ed::SplitActorScripts();
  std::printf("actors %d\n", count);
  for (int i = 0; i < count; ++i) gActors.push_back(ed::SpawnSceneActor(nullptr, nullptr, ed::gActorScripts[i], 0, 0));
  ed::gActorFetchListener = PrintFetch;
  if (calls) ed::gServiceListener = PrintCall;

  for (gFrame = 1; gFrame <= frames; ++gFrame) {
    for (const Answer& a : answers)
      if (a.frame == gFrame) ed::WindowAnswer = static_cast<u16>(a.word);
    for (int f : presses)
      if (f == gFrame) ed::gPadPressed |= ed::PAD_CIRCLE;
    ed::RunObjects();
    ed::WindowAnswer = 0;
    ed::gPadPressed = 0;
    std::printf("frame %d cue %d primary %u\n", gFrame, ed::gState.sceneCue, ed::gState.primary);
    for (std::size_t i = 0; i < gActors.size(); ++i) {
      const ed::GameObject* sprite = ed::ObjectView<ed::SceneActor>(gActors[i])->sprite;
      std::printf("frame %d actor %zu at %d %d\n", gFrame, i, sprite ? sprite->x : 0, sprite ? sprite->z : 0);
    }
    if (state) PrintState();
  }
  return 0;
}
