// Volume fades and XA dimming, frame by frame through SoundTick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/sound/xa_track.h"
#include "tests/logic/sound/sound_driver_fixture.h"

namespace KS_EDITION_NS {
namespace {

using Levels = std::vector<int>;

// The first value of each `call` made, e.g. 84 of "SsSeqSetVol(1,84,84)";
// `field` picks which argument.
Levels ArgsOf(const std::string& call, int field) {
  // For "SsSeqSetVol(1,84,84)" with field 1, the name and '(' are cut off to leave "1,84,84)", one
  // comma-separated argument is dropped, and stoi reads 84.
  Levels out;
  // Only selects the recorded calls that begin with this name and its '('.
  for (const std::string& c : gSoundCallRecord.Only(call + "(")) {
    std::string rest = c.substr(call.size() + 1);
    for (int i = 0; i < field; ++i) rest = rest.substr(rest.find(',') + 1);
    out.push_back(std::stoi(rest));
  }
  return out;
}

void RunFrames(int n) {
  for (int i = 0; i < n; ++i) SoundTick();
}

// Each case issues a fade-out word and ticks until fadeOutSpeed drops back to 0. It then checks
// the number of frames, one volume call per frame ending at 0, the steps queued, and whether all
// voices were keyed off.
TEST_F(SoundDriverTest, FadeOutsReachSilenceAndStopWhatTheySilenced) {
  struct Case {
    const char* name;
    u16 command;
    void (*setUp)();
    const char* call;  // the volume call, its level in argument `arg`
    int arg;
    Levels levels;  // every level applied, first to last
    std::vector<int> queued;
    bool voicesOff;
  };
  const Case cases[] = {
      {"music, speed 128", 56,
       [] {
         PlayingSequence(0, 22);
         gSoundDriver.musicVolume = gSoundDriver.musicFullVolume = 112;
       },
       "SsSeqSetVol", 1, {84, 56, 28, 0}, {SOUND_STEP_STOP_SEQ}, false},
      {"XA with nothing playing", 48,
       [] { gSoundDriver.xaFullVolume = 110; },  // curVol is 110 from start-up
       "SsSetSerialVol", 1, {105, 87, 56, 0}, {SOUND_STEP_STOP_XA}, false},
      {"music and XA", 40,
       [] {
         PlayingSequence(0, 22);  // music 104
         gSoundDriver.xaFullVolume = 110;
       },
       "SsSeqSetVol", 1, {78, 52, 26, 0}, {SOUND_STEP_STOP_SEQ, SOUND_STEP_STOP_XA}, false},
      {"music then all voices off", 82,
       [] {
         PlayingSequence(0, 22);
         gSoundDriver.musicVolume = gSoundDriver.musicFullVolume = 120;
       },
       "SsSeqSetVol", 1, {}, {}, true},
      {"master, speed 32", 32, [] {}, "SsSetMVol", 0, {}, {SOUND_STEP_STOP_SEQ, SOUND_STEP_STOP_XA}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The loop shares one test, so SetUp runs again for each case to reset the driver and the
    // record.
    SetUp();
    c.setUp();
    IssueSoundCommand(c.command);
    // The record is cleared after the word, so that only the calls of the ramp itself are counted.
    gSoundCallRecord.Clear();
    int frames = 0;
    // The 600-frame cap ends the loop if a fade never finishes.
    while (gSoundDriver.fadeOutSpeed != 0 && frames < 600) {
      SoundTick();
      ++frames;
    }
    const Levels levels = ArgsOf(c.call, c.arg);
    if (!c.levels.empty()) EXPECT_EQ(levels, c.levels);
    // Whatever the full volume, the frames are 512 / speed.
    const int speed = c.command == 82 ? 8 : c.command == 32 ? 32 : 128;
    // Speeds 128, 32 and 8 give 4, 16 and 64 frames.
    EXPECT_EQ(frames, 512 / speed);
    ASSERT_EQ(levels.size(), static_cast<size_t>(frames));
    EXPECT_EQ(levels.back(), 0);
    EXPECT_EQ(QueuedSteps(), c.queued);
    EXPECT_EQ(gSoundCallRecord.Only("SpuSetKey").size(), c.voicesOff ? 1u : 0u);
  }
}

// After the four fade frames the queued stop runs on the fifth tick, closing access 0 and clearing
// the current id.
TEST_F(SoundDriverTest, MusicFadeOutThenItsSequenceStops) {
  PlayingSequence(0, 22);
  IssueSoundCommand(56);
  RunFrames(4);
  gSoundCallRecord.Clear();
  SoundTick();
  EXPECT_EQ(gSoundCallRecord.calls, (std::vector<std::string>{"SsSeqStop(0)", "SsSeqClose(0)"}));
  EXPECT_EQ(gSoundDriver.seqCurrentID, 0);
}

// Master fade-ins step on every 4th frame, so 524 ticks make 131 calls. The level climbs from 0 to
// 127, rises once to 128, falls back to 127, and the fade then ends.
TEST_F(SoundDriverTest, MasterFadeInOvershootsOnceThenEnds) {
  IssueSoundCommand(72);
  gSoundCallRecord.Clear();
  RunFrames(523);
  // After 523 ticks the fade is still armed, so it ends on tick 524 exactly.
  EXPECT_NE(gSoundDriver.fadeInSpeed, 0);
  SoundTick();
  EXPECT_EQ(gSoundDriver.fadeInSpeed, 0);
  const Levels levels = ArgsOf("SsSetMVol", 0);
  ASSERT_EQ(levels.size(), 131u);  // one step every 4th frame
  EXPECT_EQ(levels[0], 0);
  EXPECT_EQ(levels[63], 63);
  EXPECT_EQ((Levels{levels[127], levels[128], levels[129], levels[130]}), (Levels{127, 127, 128, 127}));
  EXPECT_EQ(gSoundDriver.masterVolume, 127);
}

// Word 82 fades sequence 23 out over 512 / 8 = 64 frames without stopping it. Word 83 then brings
// it back over 66 steps, one every 4th frame, rising by 2 from 1, overshooting to 121 once and
// settling at the full 120.
TEST_F(SoundDriverTest, MusicFadeOutWithVoicesOffThenBackIn) {
  PlayingSequence(0, 23);
  gSoundDriver.musicVolume = gSoundDriver.musicFullVolume = 120;
  IssueSoundCommand(82);
  RunFrames(64);
  EXPECT_EQ(gSoundDriver.musicVolume, 0);
  EXPECT_EQ(gSoundDriver.seqCurrentID, 23);  // still open and current
  EXPECT_EQ(QueuedSteps(), std::vector<int>{});
  gSoundCallRecord.Clear();
  IssueSoundCommand(83);
  RunFrames(66 * 4);
  EXPECT_EQ(gSoundDriver.fadeInSpeed, 0);
  const Levels levels = ArgsOf("SsSeqSetVol", 1);
  ASSERT_EQ(levels.size(), 66u);
  EXPECT_EQ((Levels{levels[0], levels[1], levels[2]}), (Levels{1, 3, 5}));
  EXPECT_EQ((Levels{levels[63], levels[64], levels[65]}), (Levels{120, 121, 120}));
}

TEST_F(SoundDriverTest, XaFadeInWaitsForATrackThatStartsSilent) {
  // Row 26 is the track that word 0x031A asks for, since its low byte is 0x1A.
  XaTrackTable[26] = {79120, 841, 6, 1, 127, 0, 2};
  SetXaBaseSector(XA_BASE_SECTOR);
  IssueSoundCommand(64);  // speed 32
  // With no XA track playing, the armed XA fade-in does not count and sets no serial volume.
  RunFrames(40);
  EXPECT_EQ(gSoundDriver.fadeTick, 0);  // armed, not counting
  EXPECT_EQ(gSoundCallRecord.Only("SsSetSerialVol"), std::vector<std::string>{});

  IssueSoundCommand(0x031A);
  // The track starts at serial volume 0, and xaFadeIn moves from 1 to 2 once it has begun.
  RunFrames(7);  // master, then the seek-and-play up to its start
  EXPECT_EQ(gSoundDriver.xaId, 26);
  EXPECT_EQ(gSoundDriver.xaFadeIn, 2);
  EXPECT_EQ(gSoundCallRecord.Only("SsSetSerialVol"), std::vector<std::string>{"SsSetSerialVol(0,0,0)"});
  gSoundCallRecord.Clear();
  // The fade-in then takes 18 steps, one every 4th frame, ending at the top level 127 with
  // xaFadeIn cleared.
  RunFrames(18 * 4);
  EXPECT_EQ(gSoundDriver.fadeInSpeed, 0);
  EXPECT_EQ(gSoundDriver.xaFadeIn, 0);
  EXPECT_EQ(gSoundDriver.curVol, 127);
  const Levels levels = ArgsOf("SsSetSerialVol", 1);
  ASSERT_EQ(levels.size(), 18u);
  // Step 17 asks for volume step 134, past the curve: it gets the top level.
  EXPECT_EQ(gSoundDriver.fadeTick, 18);
  EXPECT_EQ(levels[0], 14);  // step 7
  EXPECT_EQ((Levels{levels[15], levels[16], levels[17]}), (Levels{127, 127, 127}));
}

// Word 84 dims from the full 112 toward a third of it, 37, by 2 a frame: 110, 108, down to 38,
// then 37 on the 38th frame. After that it is held at mode 2 and makes no further serial volume
// calls.
TEST_F(SoundDriverTest, DimToAThirdAndBack) {
  gSoundDriver.xaFullVolume = 112;
  IssueSoundCommand(84);
  Levels dim;
  for (int i = 0; i < 40; ++i) {
    SoundTick();
    dim.push_back(gSoundDriver.xaDimLevel);
  }
  EXPECT_EQ((Levels{dim[0], dim[1], dim[36], dim[37], dim[39]}), (Levels{110, 108, 38, 37, 37}));
  EXPECT_EQ(gSoundDriver.xaDimMode, 2);
  EXPECT_EQ(gSoundCallRecord.Only("SsSetSerialVol").size(), 38u);  // nothing while held
  // Only the dim level moves; curVol keeps the 110 that start-up gave it.
  EXPECT_EQ(gSoundDriver.curVol, 110);  // dimming leaves the track's volume alone
  IssueSoundCommand(85);
  int frames = 0;
  // Word 85 brings the level back up over the same 38 frames to the full 112; the cap keeps a
  // stuck ramp from hanging the test.
  while (gSoundDriver.xaDimMode != 0 && frames < 100) {
    SoundTick();
    ++frames;
  }
  EXPECT_EQ(frames, 38);
  EXPECT_EQ(gSoundDriver.xaDimLevel, 112);
}

// A repeating track is dimmed and then runs past its end. The restart seeks once with CdControl
// command 21 and sets a single serial volume, while the dim mode stays held at 2.
TEST_F(SoundDriverTest, RepeatingTrackRestartedWhileDimmedComesBackFull) {
  XaTrackTable[22] = {4416, 14892, 2, 1, 48, 0, 0};
  SetXaBaseSector(19469);
  IssueSoundCommand(0x0316);
  RunFrames(18);
  ASSERT_EQ(gSoundDriver.xaId, 22);
  IssueSoundCommand(84);
  RunFrames(20);
  ASSERT_EQ(gSoundDriver.xaDimMode, 2);
  // The recorder's field count is moved past the row's 14892 plus 17, so the driver sees the
  // track's end in the next frames.
  gSoundCallRecord.fields += 14892 + 17;
  gSoundCallRecord.Clear();
  RunFrames(18);
  EXPECT_EQ(gSoundCallRecord.Only("CdControl(21"), std::vector<std::string>{"CdControl(21,5,32,54)"});
  EXPECT_EQ(gSoundCallRecord.Only("SsSetSerialVol"), std::vector<std::string>{"SsSetSerialVol(0,80,80)"});
  EXPECT_EQ(gSoundDriver.xaDimMode, 2);
}

}  // namespace
}  // namespace KS_EDITION_NS
