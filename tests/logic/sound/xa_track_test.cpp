// XA tracks: the volume curve, the drive positions, the four drive steps on
// a scripted drive, the end check and the requests the driver refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/sound/xa_track.h"
#include "tests/logic/sound/sound_driver_fixture.h"

namespace KS_EDITION_NS {
namespace {

using XaCalls = std::vector<std::string>;

// Base sector given to SetXaBaseSector; the driver's seeks below match the positions
// XaTrackPosition computes from it, and 16181 checks that positions move with the base.
constexpr u32 kUsBase = 19469;

// Rows as the game's table has them (1, 4, 21, 22, 141, 187) and two of
// our own (5, 36) for the requests below.
void FillXaRows() {
  // Zeroing first means no row set by an earlier test survives into this one.
  std::memset(XaTrackTable, 0, sizeof XaTrackTable);
  // The tests bear out these fields: the first is a sector offset and the second a length in
  // fields (xaDur is it plus 16). The third and fourth are the pair sent as CdControl(13,...), the
  // fifth is the volume step stored in curVol, and the last is the mode: 2 plays once, 0 repeats.
  XaTrackTable[1] = {0, 6499, 1, 0, 28, 0, 0};
  XaTrackTable[4] = {45976, 720, 4, 0, 112, 0, 2};
  XaTrackTable[5] = {50000, 400, 5, 0, 90, 0, 2};
  XaTrackTable[21] = {0, 1766, 1, 1, 77, 0, 2};
  XaTrackTable[22] = {4416, 14892, 2, 1, 48, 0, 0};
  XaTrackTable[36] = {8832, 300, 3, 1, 100, 0, 2};
  XaTrackTable[141] = {65568, 144, 14, 7, 40, 0, 2};
  XaTrackTable[187] = {79000, 1596, 9, 5, 40, 0, 2};
  // Set after the rows; track 21's seek CdControl(21,4,33,69) is its position at this base,
  // written in decimal.
  SetXaBaseSector(static_cast<s32>(kUsBase));
}

// One frame's calls, without the field-count reads of the end check.
XaCalls XaFrame() {
  // Clearing first limits the result to the calls of this one SoundTick.
  gSoundCallRecord.Clear();
  SoundTick();
  XaCalls out;
  for (const std::string& c : gSoundCallRecord.calls) {
    if (c != "VSync(-1)") out.push_back(c);
  }
  return out;
}

// Frames the queue head keeps `code`, up to `limit`.
int FramesAtHead(u8 code, int limit = 200) {
  int frames = 0;
  // Counts ticks while the head still holds code, so a step that pops at once gives 0 and a stuck
  // step stops at limit instead of hanging. The record is not cleared, so later Only() checks see
  // every call made here.
  while (gSoundDriver.actionQueue[0] == code && frames < limit) {
    SoundTick();
    ++frames;
  }
  return frames;
}

int CountCalls(const std::string& text) {
  int n = 0;
  // Exact match, counted over every call since the record was last cleared.
  for (const std::string& c : gSoundCallRecord.calls) n += c == text;
  return n;
}

TEST(KS_EDITION_NAME(XaTrackRows), VolumeCurveAndPositions) {
  const struct {
    s32 step;
    s16 level;
  } levels[] = {{0, 0},    {31, 62},   {32, 64},   {63, 95},  {64, 96},   {65, 96},
                {110, 119}, {127, 127}, {128, 127}, {134, 127}, {-4, 0}};
  // The expected levels follow three segments. Below 32 the step doubles (31 gives 62), and from
  // 32 to 63 it gains 32 (63 gives 95). From 64 it is 96 + (step-64)/2 (110 gives 119), capped at
  // 127 (128 would give 128), and negatives give 0.
  for (const auto& l : levels) EXPECT_EQ(XaVolumeLevel(l.step), l.level) << l.step;

  FillXaRows();
  const struct {
    s32 track;
    u32 base;
    u8 loc[3];
  } positions[] = {
      {1, kUsBase, {0x04, 0x21, 0x44}},
      {21, kUsBase, {0x04, 0x21, 0x45}},
      {1, 16181, {0x03, 0x37, 0x56}},
      {21, 16181, {0x03, 0x37, 0x57}},
      {141, kUsBase, {0x18, 0x55, 0x69}},  // sector 85,194
  };
  for (const auto& p : positions) {
    u8 loc[3] = {};
    // The expected bytes are BCD minutes, seconds and frames of base + first field + fourth field
    // + 150. Track 1 at 19469 is 19619 = 4*4500 + 21*75 + 44. Track 21 adds its fourth field 1,
    // giving frame 45. Track 141 is 19469 + 65568 + 7 + 150 = 85194 = 18*4500 + 55*75 + 69.
    XaTrackPosition(p.track, p.base, loc);
    EXPECT_EQ(std::vector<u8>(loc, loc + 3), std::vector<u8>(p.loc, p.loc + 3)) << p.track << " at " << p.base;
  }
}

#define XaTrackTest KS_EDITION_NAME(XaTrackTest)
class XaTrackTest : public SoundDriverTest {
 protected:
  void SetUp() override {
    SoundDriverTest::SetUp();
    // Refilling after the base SetUp gives each test, and each re-run of SetUp inside a loop, the
    // same rows and base sector.
    FillXaRows();
  }
};

TEST_F(XaTrackTest, SeekAndPlaySteersTheDriveThenHoldsTheHead) {
  // The field counter at issue time becomes xaStart, checked below.
  gSoundCallRecord.fields = 500;
  // High byte 0x03 plays and low byte 0x15 is row 21; the master volume step goes ahead of the
  // seek.
  IssueSoundCommand(0x0315);
  EXPECT_EQ(QueuedSteps(), (std::vector<int>{SOUND_STEP_FULL_MASTER, SOUND_STEP_SEEK_PLAY_XA}));
  EXPECT_EQ(XaFrame(), XaCalls{"SsSetMVol(127,127)"});
  // Set mode, then the filter from row 21's third and fourth fields, then the seek and one waiting
  // frame. The read follows, then the serial volume for the row's step 77 (96 + 13/2 = 102) with
  // the attribute switched on.
  const XaCalls frames[] = {
      {"CdSync(1)", "CdControl(14,200)"},
      {"CdSync(1)", "CdControl(13,1,1)"},
      {"CdSync(1)", "CdControl(21,4,33,69)"},
      {"CdSync(1)"},
      {"CdSync(1)", "CdControl(6)"},
      {"SsSetSerialVol(0,102,102)", "SsSetSerialAttr(0,0,1)"},  // step 77
  };
  for (const XaCalls& f : frames) EXPECT_EQ(XaFrame(), f);
  const SoundDriver& d = gSoundDriver;
  EXPECT_EQ(d.xaId, 21);
  EXPECT_EQ(d.xaStart, 500u);
  // Row length plus 16 fields of slack.
  EXPECT_EQ(d.xaDur, 1766u + 16);
  EXPECT_EQ(d.xaRepeat, 0);
  EXPECT_EQ(d.curVol, 77);
  // The six frames above plus eleven held ones make 17 before the step pops and resets its state
  // to 0.
  EXPECT_EQ(FramesAtHead(SOUND_STEP_SEEK_PLAY_XA), 11);  // 17 in all
  EXPECT_EQ(QueuedSteps(), std::vector<int>{});
  EXPECT_EQ(d.seekPlayState, 0);
}

TEST_F(XaTrackTest, PreparedTrackStartsWithoutASecondSeek) {
  IssueSoundCommand(0x1324);
  // The ramp lowers the step by 32 each frame, 110, 78, 46, 14, -18, which gives levels 103, 78,
  // 28 and 0. Five drive frames follow: set mode, filter, seek and the rest, with no read sent.
  EXPECT_EQ(FramesAtHead(SOUND_STEP_PREPARE_XA), 9);  // 4 of ramp from 110, 5 of drive
  EXPECT_EQ(gSoundCallRecord.Only("SsSetSerialVol"),
            (XaCalls{"SsSetSerialVol(0,103,103)", "SsSetSerialVol(0,78,78)", "SsSetSerialVol(0,28,28)",
                     "SsSetSerialVol(0,0,0)"}));
  EXPECT_EQ(gSoundCallRecord.Only("CdControl"),
            (XaCalls{"CdControl(14,200)", "CdControl(13,3,1)", "CdControl(21,6,25,39)"}));
  gSoundCallRecord.Clear();
  // With 36 prepared, the play queues START_XA instead of a seek, so the only drive command is the
  // read CdControl(6).
  IssueSoundCommand(0x0324);
  EXPECT_EQ(QueuedSteps(), (std::vector<int>{SOUND_STEP_FULL_MASTER, SOUND_STEP_START_XA}));
  // This tick runs FULL_MASTER, leaving START_XA at the head.
  SoundTick();
  EXPECT_EQ(FramesAtHead(SOUND_STEP_START_XA), 13);
  EXPECT_EQ(gSoundCallRecord.Only("CdControl"), XaCalls{"CdControl(6)"});
  EXPECT_EQ(gSoundDriver.xaId, 36);
  EXPECT_EQ(gSoundDriver.xaPrepared, 0);
}

TEST_F(XaTrackTest, PlayWhilePreparingSeeksThePreparedTrack) {
  // The play clears xaPrepared before the prepare step has read it.
  IssueSoundCommand(0x1324);
  IssueSoundCommand(0x0324);
  // The play is queued behind the pending prepare as START_XA, so the single seek counted below
  // comes from the prepare step.
  EXPECT_EQ(QueuedSteps(),
            (std::vector<int>{SOUND_STEP_PREPARE_XA, SOUND_STEP_FULL_MASTER, SOUND_STEP_START_XA}));
  for (int i = 0; i < 40 && !QueuedSteps().empty(); ++i) SoundTick();
  EXPECT_EQ(gSoundCallRecord.Only("CdControl(21"), XaCalls{"CdControl(21,6,25,39)"});
  EXPECT_EQ(gSoundDriver.xaId, 36);
}

TEST_F(XaTrackTest, PlayOverAPlayingTrackRampsItDownFirst) {
  // Marking row 5 as playing at step 90 makes the play queue a stop ahead of the master step and
  // the seek.
  gSoundDriver.xaId = 5;
  gSoundDriver.curVol = 90;
  IssueSoundCommand(0x0324);
  EXPECT_EQ(QueuedSteps(),
            (std::vector<int>{SOUND_STEP_STOP_XA, SOUND_STEP_FULL_MASTER, SOUND_STEP_SEEK_PLAY_XA}));
  // The ramp runs 90, 58, 26, -6 in steps, giving levels 90, 52 and 0. The attribute then goes off
  // with the pause CdControl(9), the stop pops in an empty frame, and then the master volume is
  // set.
  const XaCalls frames[] = {
      {"SsSetSerialVol(0,90,90)"},  // step 58
      {"SsSetSerialVol(0,52,52)"},  // 26
      {"SsSetSerialVol(0,0,0)"},
      {"SsSetSerialAttr(0,0,0)", "CdSync(1)", "CdControl(9)"},
      {},
      {"SsSetMVol(127,127)"},
  };
  for (const XaCalls& f : frames) EXPECT_EQ(XaFrame(), f);
  EXPECT_EQ(gSoundDriver.xaId, 0);
  EXPECT_EQ(gSoundDriver.xaStopping, 0);
  // The seek-and-play for 36 then takes the same 17 frames as for track 21.
  EXPECT_EQ(FramesAtHead(SOUND_STEP_SEEK_PLAY_XA), 17);
  EXPECT_EQ(gSoundDriver.xaId, 36);
  EXPECT_EQ(gSoundDriver.curVol, 100);
}

TEST_F(XaTrackTest, PlayOfThePlayingTrackStartsItAgain) {
  IssueSoundCommand(0x0315);
  // One tick for the master volume and 17 for the seek-and-play leave track 21 playing.
  for (int i = 0; i < 18; ++i) SoundTick();
  ASSERT_EQ(gSoundDriver.xaId, 21);
  gSoundCallRecord.Clear();
  IssueSoundCommand(0x0315);
  for (int i = 0; i < 40 && !QueuedSteps().empty(); ++i) SoundTick();
  // The replay pauses first, then repeats the full set mode, filter, seek and read.
  EXPECT_EQ(gSoundCallRecord.Only("CdControl"),
            (XaCalls{"CdControl(9)", "CdControl(14,200)", "CdControl(13,1,1)", "CdControl(21,4,33,69)",
                     "CdControl(6)"}));
  EXPECT_EQ(gSoundDriver.xaId, 21);
}

TEST_F(XaTrackTest, StopWithNothingPlayingPopsAtOnce) {
  // Queued directly with xaId 0, so the step has nothing to ramp or pause.
  QueueSoundAction(SOUND_STEP_STOP_XA);
  EXPECT_EQ(XaFrame(), XaCalls{});
  EXPECT_EQ(QueuedSteps(), std::vector<int>{});
  EXPECT_EQ(gSoundDriver.stopState, 0);
  EXPECT_EQ(gSoundDriver.xaStopping, 0);
}

// The seek-and-play step on a drive that answers one way throughout.
TEST_F(XaTrackTest, DriveStatesOfTheSeekAndPlayStep) {
  const struct {
    const char* name;
    s32 sync;       // CdSync's answer
    s32 accept;     // CdControl's answer
    u8 status;      // the status byte
    int frames;     // run this many frames
    u8 state;       // step state after them (0: ended)
    bool atHead;    // the step still at the head
    int reads;      // read commands issued
    int clears;     // no-operations that cleared an error
  } cases[] = {
      {"busy: retried without limit", 1, 1, 0, 30, 1, true, 0, 0},
      {"refused: retried", 2, 0, 0, 30, 1, true, 0, 0},
      {"seeking: waits", 2, 1, XA_STATUS_SEEKING, 30, 6, true, 0, 0},
      {"lid open after the seek", 2, 1, XA_STATUS_LID_OPEN, 15, 0, false, 0, 0},
      {"disk error", 0x10, 1, 0, 12, 0, false, 0, 1},
      {"data end", 0x04 | 2, 1, 0, 12, 0, false, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Calling SetUp again gives each case a fresh fixture with the rows refilled.
    SetUp();
    gSoundCallRecord.cdSyncResult = c.sync;
    gSoundCallRecord.cdControlResult = c.accept;
    gSoundCallRecord.cdStatus = c.status;
    gSoundDriver.xaRequest = 21;
    QueueSoundAction(SOUND_STEP_SEEK_PLAY_XA);
    for (int i = 0; i < c.frames; ++i) SoundTick();
    EXPECT_EQ(gSoundDriver.seekPlayState, c.state);
    EXPECT_EQ(gSoundDriver.actionQueue[0] == SOUND_STEP_SEEK_PLAY_XA, c.atHead);
    if (!c.atHead) {
      // It ended in its last frame, not before.
      SetUp();
      gSoundCallRecord.cdSyncResult = c.sync;
      gSoundCallRecord.cdStatus = c.status;
      gSoundDriver.xaRequest = 21;
      QueueSoundAction(SOUND_STEP_SEEK_PLAY_XA);
      EXPECT_EQ(FramesAtHead(SOUND_STEP_SEEK_PLAY_XA), c.frames);
    }
    EXPECT_EQ(CountCalls("CdControl(6)"), c.reads);
    EXPECT_EQ(CountCalls("CdControl(1)"), c.clears);
    EXPECT_EQ(gSoundDriver.xaId, 0);  // never marked as playing
  }
}

TEST_F(XaTrackTest, DriveErrorsEndEveryStep) {
  gSoundCallRecord.cdSyncResult = 0x10;
  // Prepare: the ramp, then the error at set mode, then the pop.
  IssueSoundCommand(0x1324);
  // Four ramp frames, the set-mode frame that meets the error, and one frame to pop make 6, and no
  // seek is sent.
  EXPECT_EQ(FramesAtHead(SOUND_STEP_PREPARE_XA), 6);
  EXPECT_EQ(gSoundCallRecord.Only("CdControl(21"), XaCalls{});
  // Start of a prepared track: no read, no playing mark, the wait still held.
  gSoundDriver.xaPrepared = 36;
  IssueSoundCommand(0x0324);
  SoundTick();
  // 12 frames against 13 on a working drive: the read is skipped but the wait is kept.
  EXPECT_EQ(FramesAtHead(SOUND_STEP_START_XA), 12);
  EXPECT_EQ(gSoundDriver.xaId, 0);
  // Stop: ends normally and clears the track.
  gSoundDriver.xaId = 36;
  // With curVol 0 the ramp has nothing to lower, so the stop takes 3 frames despite the error.
  gSoundDriver.curVol = 0;
  QueueSoundAction(SOUND_STEP_STOP_XA);
  EXPECT_EQ(FramesAtHead(SOUND_STEP_STOP_XA), 3);
  EXPECT_EQ(gSoundDriver.xaId, 0);
  EXPECT_EQ(gSoundDriver.xaStopping, 0);
}

TEST_F(XaTrackTest, BusyDriveHoldsThePause) {
  gSoundDriver.xaId = 21;
  gSoundDriver.curVol = 0;
  // CdSync answering 1 keeps the stop at state 2, with xaStopping set, for all 20 ticks.
  gSoundCallRecord.cdSyncResult = 1;
  QueueSoundAction(SOUND_STEP_STOP_XA);
  for (int i = 0; i < 20; ++i) SoundTick();
  EXPECT_EQ(gSoundDriver.stopState, 2);
  EXPECT_EQ(gSoundDriver.xaStopping, 1);
  // Once CdSync answers 2, two ticks finish the stop and empty the queue.
  gSoundCallRecord.cdSyncResult = 2;
  SoundTick();
  SoundTick();
  EXPECT_EQ(gSoundDriver.xaId, 0);
  EXPECT_EQ(QueuedSteps(), std::vector<int>{});
}

TEST_F(XaTrackTest, EndCheckActsOnTheFieldAfterLengthAndSlack) {
  // Length 300 plus 16 slack from xaStart 1000 make 1316 the last quiet field and 1317 the first
  // that acts.
  XaTrackTable[36].length = 300;
  const struct {
    const char* name;
    s32 mode;
    u8 stopping;
    bool restartQueued;
    std::vector<int> at1317;
  } cases[] = {
      {"one-shot", 2, 0, false, {SOUND_STEP_STOP_XA}},
      {"one-shot with a restart waiting", 2, 0, true, {SOUND_STEP_SEEK_PLAY_XA}},
      {"repeating", 0, 0, false, {SOUND_STEP_SEEK_PLAY_XA}},
      {"repeating while stopping", 0, 1, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    FillXaRows();
    XaTrackTable[36].length = 300;
    XaTrackTable[36].mode = c.mode;
    gSoundCallRecord.fields = 1000;
    // Running until the queue drains leaves 36 playing, with xaStart taken from field 1000.
    IssueSoundCommand(0x0324);
    for (int i = 0; i < 20 && !QueuedSteps().empty(); ++i) SoundTick();
    ASSERT_EQ(gSoundDriver.xaId, 36);
    ASSERT_EQ(gSoundDriver.xaStart, 1000u);
    gSoundDriver.xaStopping = c.stopping;
    // A seek already queued keeps a one-shot track from queuing its own stop.
    if (c.restartQueued) QueueSoundAction(SOUND_STEP_SEEK_PLAY_XA);
    const std::vector<int> before = QueuedSteps();
    gSoundCallRecord.fields = 1316;
    CheckXaTrackEnd();
    EXPECT_EQ(QueuedSteps(), before);
    gSoundCallRecord.fields = 1317;
    CheckXaTrackEnd();
    EXPECT_EQ(QueuedSteps(), c.at1317);
    if (c.mode != 2 && !c.stopping) {
      EXPECT_EQ(gSoundDriver.xaRequest, 36);
      EXPECT_EQ(gSoundDriver.xaStart, 1317u);  // quiet until the restart's own start
      // A second check at the same field does nothing, because the restart moved xaStart to 1317.
      CheckXaTrackEnd();
      EXPECT_EQ(QueuedSteps(), c.at1317);
    }
  }
}

TEST_F(XaTrackTest, RequestsOutsideTheTableAreIgnored) {
  // Row 0 and rows 188 and up, each in its play (0x03) and prepare (0x13) form.
  for (u16 word : {0x0300, 0x03BC, 0x03FF, 0x1300, 0x13BC, 0x13FF}) {
    SCOPED_TRACE(word);
    SetUp();
    gSoundDriver.xaId = 5;
    gSoundDriver.xaFullVolume = 90;
    gSoundDriver.xaDimMode = 2;
    gSoundDriver.xaPrepared = 21;
    // A byte comparison of the whole driver shows the refused word changed no field, including the
    // prepared and dim state set above.
    const SoundDriver before = gSoundDriver;
    IssueSoundCommand(word);
    EXPECT_EQ(std::memcmp(&before, &gSoundDriver, sizeof before), 0);
  }
  // Row 187 is the highest accepted.
  IssueSoundCommand(0x03BB);  // the last row still plays
  EXPECT_EQ(QueuedSteps().back(), SOUND_STEP_SEEK_PLAY_XA);
}

}  // namespace
}  // namespace KS_EDITION_NS
