// The command words and the system commands of group 0, checked on the
// driver's record and the console calls they make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/logic/sound/sound_driver_fixture.h"

namespace KS_EDITION_NS {
namespace {

using Calls = std::vector<std::string>;

// Stereo and mono are each applied only when they change the output, so the repeated words make no
// calls. Mono also lowers the effect volume to 108, and stereo restores 127.
TEST_F(SoundDriverTest, StereoAndMonoAreEachAppliedOnce) {
  IssueSoundCommand(2);  // start-up left the output in stereo
  EXPECT_EQ(gSoundCallRecord.calls, Calls{});
  IssueSoundCommand(1);
  IssueSoundCommand(1);
  EXPECT_EQ(gSoundCallRecord.calls, (Calls{"SsSetMono()", "CdMix(79,79,79,79)"}));
  EXPECT_EQ(gSoundDriver.effectVolume, 108);
  EXPECT_EQ(gSoundDriver.stereo, 0);
  gSoundCallRecord.Clear();
  IssueSoundCommand(2);
  IssueSoundCommand(2);
  EXPECT_EQ(gSoundCallRecord.calls, (Calls{"SsSetStereo()", "CdMix(127,0,127,0)"}));
  EXPECT_EQ(gSoundDriver.effectVolume, 127);
}

// Words 192 to 207 set the reverb depth to (word − 191) × 8, capped at 127: 199 gives 64, and 207
// would give 128 but gets 127. Words just outside that range do nothing. Word 4 keys every voice
// off and clears a held effect. None of the words queues a step.
TEST_F(SoundDriverTest, ImmediateLibraryCommands) {
  const struct {
    u16 word;
    Calls calls;
  } cases[] = {
      {192, {"SsUtSetReverbDepth(8,8)"}},
      {199, {"SsUtSetReverbDepth(64,64)"}},
      {206, {"SsUtSetReverbDepth(120,120)"}},
      {207, {"SsUtSetReverbDepth(127,127)"}},
      {191, {}},
      {208, {}},
      {176, {"SsSetSerialAttr(0,1,1)"}},
      {177, {"SsSetSerialAttr(0,1,0)"}},
      {4, {"SpuSetKey(0,16777215)"}},
      {9, {}},
      {0xFF, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    gSoundCallRecord.Clear();
    // sfxHeld is set for each case so that only the word that clears it shows up.
    gSoundDriver.sfxHeld = 1;
    IssueSoundCommand(c.word);
    EXPECT_EQ(gSoundCallRecord.calls, c.calls);
    EXPECT_EQ(gSoundDriver.sfxHeld, c.word == 4 ? 0 : 1);
    EXPECT_EQ(QueuedSteps(), std::vector<int>{});
  }
}

// The fields are seeded with 0, 99 and 7, so a word that sets them can be told from one that
// leaves them alone. Words 37, 45 and 61 change nothing, and no fade-out word makes a call.
TEST_F(SoundDriverTest, FadeOutCommandsSetModeAndSpeed) {
  const struct {
    u16 code;
    int mode, speed;
  } cases[] = {
      {32, FADE_MASTER, 32}, {36, FADE_MASTER, 1},      {40, FADE_MUSIC_AND_XA, 128}, {44, FADE_MUSIC_AND_XA, 1},
      {48, FADE_XA, 128},    {50, FADE_XA, 4},          {56, FADE_MUSIC, 128},        {60, FADE_MUSIC, 1},
      {82, FADE_MUSIC_VOICES_OFF, 8},
      {37, -1, 0},           {45, -1, 0},               {61, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    gSoundDriver.fadeOutSpeed = 0;
    gSoundDriver.fadeOutMode = 99;
    gSoundDriver.fadeTick = 7;
    IssueSoundCommand(c.code);
    EXPECT_EQ(gSoundDriver.fadeOutSpeed, c.speed);
    EXPECT_EQ(gSoundDriver.fadeOutMode, c.mode < 0 ? 99 : c.mode);
    EXPECT_EQ(gSoundDriver.fadeTick, c.mode < 0 ? 7 : 0);
  }
  EXPECT_EQ(gSoundCallRecord.calls, Calls{});
}

// Each fade-in word has a guard. 64 needs no XA track, even with a sequence current. 72 needs
// neither a track nor a sequence. 83 needs no track. A word whose guard fails changes nothing and
// makes no call.
TEST_F(SoundDriverTest, FadeInCommandsKeepTheirGuards) {
  struct Case {
    u16 code;
    u8 xaId, seqCurrentID;
    int speed, mode;  // speed 0: the command does nothing
  };
  const Case cases[] = {
      {64, 0, 5, 32, FADE_XA}, {68, 0, 0, 1, FADE_XA}, {64, 7, 0, 0, 0}, {66, 7, 0, 0, 0},
      {72, 0, 0, 4, FADE_MASTER}, {72, 7, 0, 0, 0}, {72, 0, 5, 0, 0},
      {83, 0, 5, 8, FADE_IN_MUSIC}, {83, 7, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " xa " << int{c.xaId} << " seq " << int{c.seqCurrentID});
    gSoundDriver.fadeInSpeed = 0;
    gSoundDriver.fadeInMode = 3;
    gSoundDriver.xaId = c.xaId;
    gSoundDriver.seqCurrentID = c.seqCurrentID;
    gSoundDriver.curVol = 110;
    gSoundDriver.xaFullVolume = 40;
    gSoundDriver.xaFadeIn = 0;
    gSoundDriver.masterVolume = 127;
    gSoundCallRecord.Clear();
    IssueSoundCommand(c.code);
    EXPECT_EQ(gSoundDriver.fadeInSpeed, c.speed);
    if (c.speed == 0) {
      EXPECT_EQ(gSoundDriver.fadeInMode, 3);
      EXPECT_EQ(gSoundDriver.curVol, 110);
      EXPECT_EQ(gSoundDriver.masterVolume, 127);
      EXPECT_EQ(gSoundCallRecord.calls, Calls{});
      continue;
    }
    EXPECT_EQ(gSoundDriver.fadeInMode, c.mode);
    // An XA fade-in zeroes curVol and xaFullVolume and marks xaFadeIn, so that the next track
    // starts silent.
    if (c.mode == FADE_XA) {  // the next track starts silent
      EXPECT_EQ(gSoundDriver.xaFadeIn, 1);
      EXPECT_EQ(gSoundDriver.curVol, 0);
      EXPECT_EQ(gSoundDriver.xaFullVolume, 0);
    }
    // A master fade-in drops the master to 0 at once, with one SsSetMVol call.
    if (c.mode == FADE_MASTER) {
      EXPECT_EQ(gSoundDriver.masterVolume, 0);
      EXPECT_EQ(gSoundCallRecord.calls, Calls{"SsSetMVol(0,0)"});
    }
  }
}

// Word 80 keys every voice off and lowers the music to 64 on the current access; word 81 restores
// the saved 104.
TEST_F(SoundDriverTest, DuckThenUnduckRestoresTheMusicVolume) {
  PlayingSequence(0, 22);  // volume 104
  gSoundDriver.seqAccess = 2;
  IssueSoundCommand(80);
  IssueSoundCommand(81);
  EXPECT_EQ(gSoundCallRecord.calls,
            (Calls{"SpuSetKey(0,16777215)", "SsSeqSetVol(2,64,64)", "SsSeqSetVol(2,104,104)"}));
  EXPECT_EQ(gSoundDriver.musicVolume, 104);
}

// A second dim word restarts from the full 112 with target 37, whatever level the first had
// reached. Word 85 turns the ramp to mode 3, and stop word 5 cancels dimming and queues the XA
// stop.
TEST_F(SoundDriverTest, DimmingStartsFromTheFullTrackVolume) {
  gSoundDriver.xaFullVolume = 112;
  IssueSoundCommand(84);
  gSoundDriver.xaDimLevel = 60;  // part of the way down
  IssueSoundCommand(84);
  EXPECT_EQ(gSoundDriver.xaDimMode, 1);
  EXPECT_EQ(gSoundDriver.xaDimLevel, 112);
  EXPECT_EQ(gSoundDriver.xaDimTarget, 37);
  IssueSoundCommand(85);
  EXPECT_EQ(gSoundDriver.xaDimMode, 3);
  IssueSoundCommand(5);  // a stop cancels it
  EXPECT_EQ(gSoundDriver.xaDimMode, 0);
  EXPECT_EQ(QueuedSteps(), std::vector<int>{SOUND_STEP_STOP_XA});
}

// Word 6 with nothing playing keys every voice off, clears held effects and fade-outs, and queues
// both stops without waiting any field.
TEST_F(SoundDriverTest, StopEverythingWithNothingPlayingReturnsAtOnce) {
  gSoundDriver.sfxHeld = 1;
  gSoundDriver.fadeOutSpeed = 4;
  IssueSoundCommand(6);
  EXPECT_EQ(gSoundCallRecord.calls, Calls{"SpuSetKey(0,16777215)"});  // no field waited
  EXPECT_EQ(gSoundDriver.sfxHeld, 0);
  EXPECT_EQ(gSoundDriver.fadeOutSpeed, 0);
  EXPECT_EQ(QueuedSteps(), (std::vector<int>{SOUND_STEP_STOP_XA, SOUND_STEP_STOP_SEQ}));
}

// Word 7 waits two fields, through VSync, before the stop step closes the sequence and all voices
// are keyed off.
TEST_F(SoundDriverTest, StopEverythingWaitsForTheMusicToStop) {
  PlayingSequence(0, 22);
  IssueSoundCommand(7);
  EXPECT_EQ(gSoundDriver.seqCurrentID, 0);
  EXPECT_EQ(gSoundCallRecord.calls, (Calls{"VSync(0)", "VSync(0)", "SsSeqStop(0)", "SsSeqClose(0)",
                                           "SpuSetKey(0,16777215)"}));
}

TEST_F(SoundDriverTest, WordsOutsideTheGroupsDoNothing) {
  PlayingSequence(0, 22);
  // The driver is copied and compared byte by byte, so any change an ignored word made would show.
  const SoundDriver before = gSoundDriver;
  for (u16 word : {0x1400, 0x1402, 0x1505, 0xFFFF, 0x0105, 0x0416, 0x0816, 0x1216}) {
    SCOPED_TRACE(word);
    IssueSoundCommand(word);
    EXPECT_EQ(std::memcmp(&before, &gSoundDriver, sizeof before), 0);
    EXPECT_EQ(gSoundCallRecord.calls, Calls{});
  }
}

// With the driver zeroed, as before start-up, words and a tick with a master fade-out armed make
// no call and change no queue or tick.
TEST_F(SoundDriverTest, NothingBeforeStartUp) {
  std::memset(&gSoundDriver, 0, sizeof gSoundDriver);
  for (u16 word : {0x0216, 0x0501, 32, 1, 0x1312}) IssueSoundCommand(word);
  gSoundDriver.fadeOutSpeed = 8;
  gSoundDriver.fadeOutMode = FADE_MASTER;
  SoundTick();
  EXPECT_EQ(gSoundCallRecord.calls, Calls{});
  EXPECT_EQ(QueuedSteps(), std::vector<int>{});
  EXPECT_EQ(gSoundDriver.fadeTick, 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
