// The action queue, the per-frame service and the wait for silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/logic/sound/sound_driver_fixture.h"

namespace KS_EDITION_NS {
namespace {

using Steps = std::vector<int>;
using CallList = std::vector<std::string>;

// The whole queue is zeroed first because a zero byte marks its end, and the steps are then
// written from the head.
void SetQueue(const Steps& steps) {
  std::memset(gSoundDriver.actionQueue, 0, sizeof gSoundDriver.actionQueue);
  for (size_t i = 0; i < steps.size(); ++i) gSoundDriver.actionQueue[i] = static_cast<u8>(steps[i]);
}

// Queueing appends the code after removing an earlier copy of it, but the copy at the head is
// never removed. So {4,11,1} plus 11 gives {4,1,11}, and in {5,4,5} only the copy at index 2 moves
// to the back.
TEST_F(SoundDriverTest, QueueingRemovesAnEarlierCopyBehindTheHead) {
  const struct {
    Steps before;
    u8 code;
    Steps after;
  } cases[] = {
      {{}, 3, {3}},
      {{4, 11, 1}, 11, {4, 1, 11}},
      {{11}, 11, {11, 11}},  // the running head stays: its step runs twice
      {{2, 5, 11, 3}, 5, {2, 11, 3, 5}},
      {{5, 4, 5}, 5, {5, 4, 5}},
  };
  for (const auto& c : cases) {
    SetQueue(c.before);
    QueueSoundAction(c.code);
    EXPECT_EQ(QueuedSteps(), c.after);
  }
}

// All but the last byte are filled, so the queue is full. A further code is dropped and the last
// byte stays 0 as the end marker. A pop shifts the queue by one, which leaves the second-to-last
// byte 0.
TEST_F(SoundDriverTest, AFullQueueDropsTheCodeAndKeepsItsLastPlaceZero) {
  for (int i = 0; i < SOUND_QUEUE_BYTES - 1; ++i) gSoundDriver.actionQueue[i] = static_cast<u8>(i % 2 ? 2 : 3);
  const Steps full = QueuedSteps();
  QueueSoundAction(4);
  EXPECT_EQ(QueuedSteps(), full);
  EXPECT_EQ(gSoundDriver.actionQueue[SOUND_QUEUE_BYTES - 1], 0);
  PopSoundAction();
  EXPECT_EQ(QueuedSteps().size(), full.size() - 1);
  EXPECT_EQ(gSoundDriver.actionQueue[SOUND_QUEUE_BYTES - 2], 0);
}

// Word 0x0218 queues stop, full master and start, and each step runs on its own tick. The new
// current id is 24, the word's low byte, and the access is the 2 that SsSeqOpen returned.
TEST_F(SoundDriverTest, PlaySequenceRunsStopMasterAndStartOnThreeFrames) {
  PlayingSequence(1, 23);
  gSoundCallRecord.seqOpenResult = 2;
  IssueSoundCommand(0x0218);
  EXPECT_EQ(QueuedSteps(), (Steps{SOUND_STEP_STOP_SEQ, SOUND_STEP_FULL_MASTER, SOUND_STEP_START_SEQ}));
  const CallList frames[] = {
      {"SsSeqStop(0)", "SsSeqClose(0)"},
      {"SsSetMVol(127,127)"},
      {"SsSeqOpen(9504,1)", "SsUtSetReverbDepth(72,72)", "SsSeqSetVol(2,120,120)", "SsSeqPlay(2,1,0)"},
  };
  for (const CallList& frame : frames) {
    gSoundCallRecord.Clear();
    SoundTick();
    EXPECT_EQ(gSoundCallRecord.calls, frame);
  }
  EXPECT_EQ(gSoundDriver.seqCurrentID, 24);
  EXPECT_EQ(gSoundDriver.seqAccess, 2);
  EXPECT_EQ(QueuedSteps(), Steps{});
}

// The second word removes the pending start and queues it again; only one start remains, so only
// one SsSeqOpen is made, for id 24.
TEST_F(SoundDriverTest, OfTwoPlaySequenceWordsInAFrameOnlyTheSecondStarts) {
  SetMusicData(gMusicData);
  SetMusicSet(1);
  IssueSoundCommand(0x0217);
  IssueSoundCommand(0x0218);
  // The head is never removed, so the master step is queued twice; the start once.
  EXPECT_EQ(QueuedSteps(), (Steps{SOUND_STEP_FULL_MASTER, SOUND_STEP_FULL_MASTER, SOUND_STEP_START_SEQ}));
  Ticks(4);
  EXPECT_EQ(gSoundCallRecord.Only("SsSeqOpen"), CallList{"SsSeqOpen(9504,1)"});
  EXPECT_EQ(gSoundDriver.seqCurrentID, 24);
}

TEST_F(SoundDriverTest, TickRunsTheHeadStepThenTheRamps) {
  // Full master volume from the head, then the first step of the master
  // fade-out of the same frame; fade-ins wait for every 4th frame.
  SetQueue({SOUND_STEP_FULL_MASTER});
  IssueSoundCommand(32);
  SoundTick();
  EXPECT_EQ(gSoundCallRecord.Only("SsSetMVol"), (CallList{"SsSetMVol(127,127)", "SsSetMVol(120,120)"}));

  // The fixture state is set by hand to a master fade-in from 0 at speed 32, with no fade-out, so
  // this part of the test sees the fade-in alone.
  gSoundDriver.fadeOutSpeed = 0;
  gSoundDriver.fadeTick = 0;
  gSoundDriver.masterVolume = 0;
  gSoundDriver.fadeInMode = FADE_MASTER;
  gSoundDriver.fadeInSpeed = 32;
  gSoundDriver.fadeInDivider = 0;
  gSoundCallRecord.Clear();
  // The divider holds the fade-in back for three ticks; the fourth tick applies level 7 and resets
  // the divider to 0.
  Ticks(3);
  EXPECT_EQ(gSoundCallRecord.Only("SsSetMVol"), CallList{});
  SoundTick();
  EXPECT_EQ(gSoundCallRecord.Only("SsSetMVol"), CallList{"SsSetMVol(7,7)"});
  EXPECT_EQ(gSoundDriver.fadeInDivider, 0);
}

// With no queued step, a tick still runs the dim ramp: the level falls by 2 and one serial volume
// call is made.
TEST_F(SoundDriverTest, AnEmptyQueueStillRunsTheRamps) {
  gSoundDriver.xaFullVolume = 90;
  IssueSoundCommand(84);
  SoundTick();
  EXPECT_EQ(gSoundDriver.xaDimLevel, 88);
  EXPECT_EQ(gSoundCallRecord.Only("SsSetSerialVol"), CallList{"SsSetSerialVol(0,108,108)"});
}

// WaitSoundIdle advances the recorder's field count for each field it waits. A stop pending takes
// 1 field, a music fade 4 + 1, a master fade 16 + 1. When nothing would ever stop the sound, it
// returns at once and writes one line to standard error. A one-shot track that never ends is
// waited on for the full SOUND_WAIT_MAX_FIELDS.
TEST_F(SoundDriverTest, WaitForSilence) {
  struct Case {
    const char* name;
    void (*setUp)();
    int fields;
    const char* message;  // expected on standard error, or null
  };
  const Case cases[] = {
      {"nothing current", [] {}, 0, nullptr},
      {"a stop pending", [] { PlayingSequence(0, 22); QueueSoundAction(SOUND_STEP_STOP_SEQ); }, 1, nullptr},
      {"a music fade-out", [] { PlayingSequence(0, 22); IssueSoundCommand(56); }, 5, nullptr},
      {"a master fade-out", [] { PlayingSequence(0, 22); IssueSoundCommand(32); }, 17, nullptr},
      {"music nobody stops", [] { PlayingSequence(0, 22); }, 0, "no stop is pending"},
      {"a fade that keeps the music", [] { PlayingSequence(0, 22); IssueSoundCommand(82); }, 0,
       "no stop is pending"},
      {"a repeating track nobody stops",
       [] {
         gSoundDriver.xaId = 3;
         gSoundDriver.xaRepeat = 1;
       },
       0, "no stop is pending"},
      {"a repeating track under an XA fade-out",
       [] {
         gSoundDriver.xaId = 3;
         gSoundDriver.xaRepeat = 1;
         gSoundDriver.xaFullVolume = 100;
         gSoundDriver.curVol = 100;
         IssueSoundCommand(48);  // 4 fields of fade, 3 of stop
       },
       7, nullptr},
      {"a one-shot track that never ends",
       [] {
         gSoundDriver.xaId = 3;
         gSoundDriver.xaRepeat = 0;
       },
       SOUND_WAIT_MAX_FIELDS, "1200 fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh start-up.
    SetUp();
    c.setUp();
    gSoundCallRecord.Clear();
    testing::internal::CaptureStderr();
    WaitSoundIdle();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gSoundCallRecord.fields, c.fields);
    if (c.message) {
      EXPECT_NE(err.find(c.message), std::string::npos) << err;
      // The message must be exactly one line.
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    } else {
      EXPECT_EQ(err, "");
      EXPECT_EQ(gSoundDriver.seqCurrentID, 0);
      EXPECT_EQ(gSoundDriver.xaId, 0);
    }
  }
}

// Word 8 waits for silence. With music playing and no stop pending, it returns with a message
// rather than hanging, and the sequence stays current.
TEST_F(SoundDriverTest, WaitCommandWithMusicPlayingDoesNotHang) {
  PlayingSequence(0, 22);
  testing::internal::CaptureStderr();
  IssueSoundCommand(8);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(gSoundDriver.seqCurrentID, 22);
}

}  // namespace
}  // namespace KS_EDITION_NS
