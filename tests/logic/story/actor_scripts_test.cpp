// The scene file splitter: where each actor's script starts, and what it
// does with counts the file cannot satisfy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/logic/story/scene_rig.h"

namespace KS_EDITION_NS {
namespace {

using ksdisc::BuildRawSceneFile;
using ksdisc::SceneScript;

constexpr u16 kEnd = ACTOR_SCRIPT_END;

struct SplitCase {
  const char* name;
  int count;
  SceneScript records;
  int want;                     // result
  std::vector<int> starts;      // byte offsets of gActorScripts[0..]
  bool warns;                   // one line on standard error
};

TEST(KS_EDITION_NAME(SplitActorScripts), Starts) {
  const SplitCase cases[] = {
      {"one actor: nothing examined", 1, {{kEnd, 0}, {kEnd, 0}}, 1, {2}, false},
      {"no actors", 0, {{kEnd, 0}}, 0, {2}, false},
      {"negative count", -3, {{kEnd, 0}}, -3, {2}, false},
      {"three scripts", 3, {{1, 5}, {kEnd, 0}, {11, 2}, {12, 0}, {kEnd, 0}, {kEnd, 0}}, 3, {2, 10, 22}, false},
      {"two 99s in a row: an empty script", 3, {{kEnd, 0}, {kEnd, 0}, {11, 1}}, 3, {2, 6, 10}, false},
      {"an argument of 99 does not split", 2, {{17, 99}, {kEnd, 0}, {11, 1}}, 2, {2, 10}, false},
      // Zeroes fill the rest of the buffer: no more 99s up to its end.
      {"fewer scripts than the count", 4, {{kEnd, 0}, {11, 1}, {kEnd, 0}}, 3, {2, 6, 14}, true},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneRig rig;
    rig.Load(BuildRawSceneFile(c.count, c.records));
    testing::internal::CaptureStderr();
    EXPECT_EQ(SplitActorScripts(), c.want);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.empty(), !c.warns) << err;
    for (std::size_t i = 0; i < c.starts.size(); ++i) EXPECT_EQ(gActorScripts[i] - gSceneBuffer, c.starts[i]) << i;
  }
}

TEST(KS_EDITION_NAME(SplitActorScripts), StaysInsideTheBufferAndTheTable) {
  // A buffer of nothing but 99s and a count past the table: 100 starts,
  // then the scan stops with one line.
  SceneRig rig;
  for (std::size_t off = 2; off + 4 <= sizeof gSceneBuffer; off += 4) gSceneBuffer[off] = kEnd;
  gSceneBuffer[0] = 200;
  const u8* guard = reinterpret_cast<const u8*>(0x1);
  gActorScripts[MAX_SCENE_ACTORS - 1] = guard;
  testing::internal::CaptureStderr();
  EXPECT_EQ(SplitActorScripts(), MAX_SCENE_ACTORS);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(gActorScripts[MAX_SCENE_ACTORS - 1] - gSceneBuffer, 2 + 4 * (MAX_SCENE_ACTORS - 1));

  // A 99 in the very last record gives a start at the buffer's end, which
  // no fetch will read.
  SceneRig last;
  gSceneBuffer[0] = 2;
  gSceneBuffer[sizeof gSceneBuffer - 6] = kEnd;
  testing::internal::CaptureStderr();
  EXPECT_EQ(SplitActorScripts(), 2);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(gActorScripts[1], gSceneBuffer + sizeof gSceneBuffer - 2);
  EXPECT_FALSE(RecordInSceneBuffer(gActorScripts[1]));
}

}  // namespace
}  // namespace KS_EDITION_NS
