// Music sequences: the set's offsets, the sequence parameters, the guards of
// the start step, and the word the load screen keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/logic/sound/sound_driver_fixture.h"

namespace KS_EDITION_NS {
namespace {

using CallList = std::vector<std::string>;

TEST_F(SoundDriverTest, StartStepOpensTheSetsOffsetWithTheSequencesParameters) {
  const struct {
    s32 set;
    u16 word;
    CallList calls;
  } cases[] = {
      {22, 0x0202, {"SsSeqOpen(14400,1)", "SsUtSetReverbDepth(60,60)", "SsSeqSetVol(0,116,116)", "SsSeqPlay(0,1,0)"}},
      {2, 0x0202, {"SsSeqOpen(14400,1)", "SsUtSetReverbDepth(60,60)", "SsSeqSetVol(0,116,116)", "SsSeqPlay(0,1,0)"}},
      {37, 0x0222, {"SsSeqOpen(21168,1)", "SsUtSetReverbDepth(64,64)", "SsSeqSetVol(0,127,127)", "SsSeqPlay(0,1,0)"}},
      {0, 0x0216, {"SsSeqOpen(1360,1)", "SsUtSetReverbDepth(64,64)", "SsSeqSetVol(0,104,104)", "SsSeqPlay(0,1,0)"}},
      // Not in the set: the track's start, where the library finds no sequence.
      {0, 0x0202, {"SsSeqOpen(0,1)", "SsUtSetReverbDepth(60,60)", "SsSeqSetVol(0,116,116)", "SsSeqPlay(0,1,0)"}},
      // Row 25 plays once.
      {3, 0x0219, {"SsSeqOpen(0,1)", "SsUtSetReverbDepth(44,44)", "SsSeqSetVol(0,112,112)", "SsSeqPlay(0,1,1)"}},
      // Ids past the parameter table open nothing.
      {0, 0x0226, {}},
      {0, 0x02FF, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "set " << c.set << " word " << std::hex << c.word);
    SetUp();
    SetMusicData(gMusicData);
    SetMusicSet(c.set);
    IssueSoundCommand(c.word);
    gSoundCallRecord.Clear();
    SoundTick();
    SoundTick();
    EXPECT_EQ(gSoundCallRecord.Only("SsSeq").size() + gSoundCallRecord.Only("SsUt").size(), c.calls.size());
    CallList got = gSoundCallRecord.calls;
    got.erase(std::remove(got.begin(), got.end(), "SsSetMVol(127,127)"), got.end());
    EXPECT_EQ(got, c.calls);
    EXPECT_EQ(gSoundDriver.seqCurrentID, c.calls.empty() ? 0 : (c.word & 0xFF));
    EXPECT_TRUE(QueuedSteps().empty());
  }
}

TEST_F(SoundDriverTest, NoTrackNamedYetOpensNothing) {
  IssueSoundCommand(0x0216);
  Ticks(2);
  EXPECT_EQ(gSoundCallRecord.Only("SsSeq"), CallList{});
  EXPECT_EQ(gSoundDriver.seqCurrentID, 0);
}

TEST_F(SoundDriverTest, StartingASequenceUndoesADuck) {
  PlayingSequence(0, 22);
  IssueSoundCommand(80);
  gSoundDriver.musicVolume = 30;
  IssueSoundCommand(0x0216);
  Ticks(3);
  EXPECT_EQ(gSoundDriver.musicVolume, 104);
  EXPECT_EQ(gSoundDriver.musicFullVolume, 104);
}

TEST_F(SoundDriverTest, CurrentMusicCommandFollowsTheCurrentSequence) {
  EXPECT_EQ(CurrentMusicCommand(), 0);
  PlayingSequence(16, 29);
  EXPECT_EQ(CurrentMusicCommand(), 0x021D);
  EXPECT_EQ(gSoundCallRecord.calls, CallList{});
  IssueSoundCommand(3);
  EXPECT_EQ(CurrentMusicCommand(), 0x021D);  // until the stop step has run
  SoundTick();
  EXPECT_EQ(CurrentMusicCommand(), 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
