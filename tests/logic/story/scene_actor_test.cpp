// The scene actor's interpreter: run states, completing and waiting
// instructions, the frame tail, the cue rules and the guards against
// scripts that run away or leave the scene file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/logic/story/scene_rig.h"

namespace KS_EDITION_NS {
namespace {

using Op = ActorOp;
using Ops = std::vector<u16>;

// Turns an ActorOp into its u16 code so expected op lists can be compared with what the rig
// records as fetched.
u16 N(Op op) { return static_cast<u16>(op); }

TEST(KS_EDITION_NAME(SceneActor), AWaitingFirstRecordStillDrawsInFrameOne) {
  SceneRig rig;
  rig.Play({{R(Op::WAIT_CUE, 5)}});
  // With heightMode 1 the draw is expected in mode 2, one more than heightMode.
  rig.Actor(0)->heightMode = 1;
  rig.Actor(0)->x = 300;
  rig.Frame();
  SpriteObject* s = rig.Sprite(0);
  ASSERT_NE(rig.Actor(0)->sprite, nullptr);
  EXPECT_EQ(AsObject(s)->kind, KIND_SPRITE_OBJECT);
  EXPECT_EQ(s->x, 300);
  EXPECT_EQ(s->walkTargetX, 300);
  EXPECT_EQ(s->colourSet, 2);  // gfxSlotA
  // The facing jitter must fall in [-128, 128).
  EXPECT_GE(s->facingJitter, -128);
  EXPECT_LT(s->facingJitter, 128);
  EXPECT_EQ(rig.animCalls, std::vector<int>{1});
  ASSERT_EQ(rig.draws.size(), 1u);
  EXPECT_EQ(rig.draws[0].spriteSlot, AsObject(s) - ObjectPool);
  EXPECT_EQ(rig.draws[0].mode, 2);  // heightMode + 1
  // Frame one fetches only the waiting record; frame two continues the wait and fetches nothing.
  EXPECT_EQ(rig.Fetched(0, 1), Ops{N(Op::WAIT_CUE)});
  rig.Frame();  // the wait continues without a new fetch
  EXPECT_EQ(rig.Fetched(0, 2), Ops{});
  EXPECT_EQ(rig.draws.size(), 2u);
}

TEST(KS_EDITION_NAME(SceneActor), CompletingInstructionsRunInOneFrame) {
  SceneRig rig;
  rig.Play({{R(Op::SET_X, 512), R(Op::SET_Z, -256), R(Op::HIDE), R(Op::RAISE_CUE, 3), R(Op::SET_FACING, 2),
             R(Op::WAIT_FRAMES, 1), R(Op::SHOW)}});
  rig.Frame();
  // Six records run in frame one: the five completing ones and WAIT_FRAMES, which stops the run,
  // so SHOW is not yet fetched.
  EXPECT_EQ(rig.Fetched(0, 1).size(), 6u);
  EXPECT_EQ(rig.Sprite(0)->x, 512);
  EXPECT_EQ(rig.Sprite(0)->z, -256);
  EXPECT_EQ(rig.Sprite(0)->hidden, 1);
  // A SET_FACING argument of 2 is expected to give a facing of 2048.
  EXPECT_EQ(rig.Sprite(0)->facing, 2048);
  EXPECT_EQ(gState.sceneCue, 3);
  rig.Frame();  // a wait of 1 ends on the next frame, and SHOW and END follow
  EXPECT_EQ(rig.Fetched(0, 2), (Ops{N(Op::SHOW), N(Op::END)}));
  EXPECT_EQ(rig.Sprite(0)->hidden, 0);
  rig.Frames(3);  // END: the actor stays, keeps drawing, fetches nothing more
  // Eight fetches in all are the 6 of frame one and the 2 of frame two; five draws are one per
  // frame over five frames.
  EXPECT_EQ(rig.fetches.size(), 8u);
  EXPECT_EQ(rig.draws.size(), 5u);
}

TEST(KS_EDITION_NAME(SceneActor), WaitFramesZeroLasts65536Frames) {
  SceneRig rig;
  rig.Play({{R(Op::WAIT_FRAMES, 0), R(Op::RAISE_CUE, 1)}});
  GameObject* actor = rig.actors[0];
  // The first call fetches the wait. After that call and 65535 more, the cue is still 0; the next
  // call fetches RAISE_CUE. So a count of 0 holds the actor for 65536 frames.
  RunSceneActor(actor);  // fetched
  for (int i = 1; i < 65536; ++i) RunSceneActor(actor);
  EXPECT_EQ(gState.sceneCue, 0);
  RunSceneActor(actor);
  EXPECT_EQ(gState.sceneCue, 1);
}

TEST(KS_EDITION_NAME(SceneActor), CuesReleaseInPoolOrder) {
  // Actor 0 runs first and waits; actor 1 raises the cue; actor 2 runs
  // after it and goes on in the same frame, actor 0 only in the next.
  SceneRig rig;
  rig.Play({{R(Op::WAIT_CUE, 2), R(Op::SET_X, 1)},
            {R(Op::RAISE_CUE, 2)},
            {R(Op::WAIT_CUE, 2), R(Op::SET_X, 1)}});
  // Both asserts check that the actors sit in the pool in the order they were played, which the
  // cue order depends on.
  ASSERT_LT(rig.actors[0], rig.actors[1]);
  ASSERT_LT(rig.actors[1], rig.actors[2]);
  rig.Frame();
  EXPECT_EQ(rig.Fetched(0, 1), Ops{N(Op::WAIT_CUE)});
  // Actor 2 runs after actor 1 has raised cue 2 in the same frame, so its wait ends at once and it
  // reaches END.
  EXPECT_EQ(rig.Fetched(2, 1), (Ops{N(Op::WAIT_CUE), N(Op::SET_X), N(Op::END)}));
  rig.Frame();
  EXPECT_EQ(rig.Fetched(0, 2), (Ops{N(Op::SET_X), N(Op::END)}));
}

// A raise takes effect only when the argument is above the current cue. The case {-3, -1} shows
// that the comparison is signed, and {7, 7} leaves the cue as it was.
TEST(KS_EDITION_NAME(SceneActor), CuesOnlyRise) {
  struct Case {
    s16 cue, arg, want;
  };
  const Case cases[] = {{0, 4, 4}, {5, 4, 5}, {-3, -1, -1}, {7, 7, 7}};
  for (Op op : {Op::RAISE_CUE, Op::RAISE_CUE_2}) {
    for (const Case& c : cases) {
      SceneRig rig;
      rig.Play({{R(op, c.arg)}});
      gState.sceneCue = c.cue;
      rig.Frame();
      EXPECT_EQ(gState.sceneCue, c.want) << N(op) << ": " << c.cue << " raised to " << c.arg;
    }
  }
}

TEST(KS_EDITION_NAME(SceneActor), JumpsAndSkips) {
  struct Case {
    const char* name;
    s16 cue;
    ksdisc::SceneScript script;
    Ops frame1;
  };
  // Jump offsets count from the jump's own record: 1 is the next record and 2 skips one.
  // SKIP_IF_CUE skips its next record when the cue has reached the argument (3 with 3), but not
  // when the cue is below it (2 with 3).
  const Case cases[] = {
      {"jump 1 is the next record", 0, {R(Op::JUMP, 1), R(Op::HIDE)}, {N(Op::JUMP), N(Op::HIDE), N(Op::END)}},
      {"jump forward", 0, {R(Op::JUMP, 2), R(Op::WAIT_CUE, 9), R(Op::HIDE)}, {N(Op::JUMP), N(Op::HIDE), N(Op::END)}},
      {"skip over a 99 with the cue reached", 3,
       {R(Op::SKIP_IF_CUE, 3), R(Op::END), R(Op::HIDE)},
       {N(Op::SKIP_IF_CUE), N(Op::HIDE), N(Op::END)}},
      {"no skip below the cue", 2, {R(Op::SKIP_IF_CUE, 3), R(Op::END), R(Op::HIDE)}, {N(Op::SKIP_IF_CUE), N(Op::END)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneRig rig;
    rig.Play({c.script});
    gState.sceneCue = c.cue;
    rig.Frame();
    EXPECT_EQ(rig.Fetched(0, 1), c.frame1);
  }
}

TEST(KS_EDITION_NAME(SceneActor), ARunawayLoopGoesOnNextFrame) {
  // A backward jump with no wait in the loop.
  SceneRig rig;
  rig.Play({{R(Op::RAISE_CUE, 1), R(Op::JUMP, 0)}, {R(Op::HIDE)}});
  testing::internal::CaptureStderr();
  rig.Frame();
  rig.Frame();
  const std::string err = testing::internal::GetCapturedStderr();
  // Each frame the looping actor is cut off after ACTOR_FETCHES_PER_FRAME fetches and goes on from
  // there the next frame.
  EXPECT_EQ(rig.Fetched(0, 1).size(), static_cast<std::size_t>(ACTOR_FETCHES_PER_FRAME));
  EXPECT_EQ(rig.Fetched(0, 2).size(), static_cast<std::size_t>(ACTOR_FETCHES_PER_FRAME));
  EXPECT_EQ(rig.Fetched(1, 1), (Ops{N(Op::HIDE), N(Op::END)}));  // the others still run
  // Four draws are two actors times two frames, so the runaway actor is still drawn.
  EXPECT_EQ(rig.draws.size(), 4u);
  // The stderr report must name 2048 and be a single line over both frames.
  EXPECT_NE(err.find("2048"), std::string::npos);
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
}

TEST(KS_EDITION_NAME(SceneActor), NoInstructionHaltsTheActor) {
  // Codes with no instruction are fetched once and halt the actor: HIDE never runs, but the actor
  // is still drawn every frame.
  for (u16 op : {u16{0}, u16{97}, u16{98}, u16{99}, u16{100}, u16{123}, u16{0xFFFF}}) {
    SceneRig rig;
    rig.Play({{{op, 0}, R(Op::HIDE)}});
    rig.Frames(3);
    EXPECT_EQ(rig.fetches.size(), 1u) << op;
    EXPECT_EQ(rig.Sprite(0)->hidden, 0) << op;
    EXPECT_EQ(rig.draws.size(), 3u) << op;
  }
}

TEST(KS_EDITION_NAME(SceneActor), APositionOutsideTheSceneFileHalts) {
  struct Case {
    const char* name;
    ksdisc::SceneScript script;
    std::size_t fetches;
  };
  // A jump that lands outside the buffer is the only fetch. Over three frames it writes one error
  // line, and the actor keeps drawing.
  const Case cases[] = {
      {"jump before the buffer", {R(Op::JUMP, -5), R(Op::HIDE)}, 1},
      {"jump past the buffer", {R(Op::JUMP, 2100), R(Op::HIDE)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneRig rig;
    rig.Play({c.script});
    testing::internal::CaptureStderr();
    rig.Frames(3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rig.fetches.size(), c.fetches);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(rig.draws.size(), 3u);
  }
  // A script starting in the cut-off last bytes of the buffer.
  SceneRig rig;
  // The script starts two bytes before the end of gSceneBuffer, so no record is fetched; the actor
  // gets one error line and is still drawn on both frames.
  rig.actors.push_back(SpawnSceneActor(nullptr, nullptr, gSceneBuffer + sizeof gSceneBuffer - 2, 0, 0));
  testing::internal::CaptureStderr();
  rig.Frames(2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_TRUE(rig.fetches.empty());
  EXPECT_EQ(rig.draws.size(), 2u);
}

}  // namespace
}  // namespace KS_EDITION_NS
