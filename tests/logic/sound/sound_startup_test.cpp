// Start-up of the sound side, the driver's state after it, and the checked
// CD command it uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/logic/sound/sound_driver_fixture.h"

namespace KS_EDITION_NS {
namespace {

using CallList = std::vector<std::string>;

// Filling the driver with 0x5A shows which fields start-up sets and which it leaves alone. Setting
// stereo to 0 makes start-up take the stereo switch, with SsSetStereo and CdMix.
TEST_F(SoundDriverTest, StartUpCallsTheLibraryInOrderAndLeavesAKnownState) {
  std::memset(&gSoundDriver, 0x5A, sizeof gSoundDriver);
  gSoundDriver.stereo = 0;
  gSoundDriver.soundOn = 0;
  StartSoundEngine();
  EXPECT_EQ(gSoundCallRecord.calls,
            (CallList{"SsInit()", "SsSetTickMode(1)", "SsSetStereo()", "CdMix(127,0,127,0)", "SsSetReservedVoice(20)",
                      "SsStart()", "SsSetTableSize(16,1)", "SsUtSetReverbType(4)", "SpuClearReverbWorkArea(4)",
                      "SsUtReverbOn()", "SsSetMVol(127,127)", "SsSetSerialAttr(0,0,1)", "SsSetSerialVol(0,119,119)",
                      "CdSync(1)", "CdControl(14,200)", "SsUtSetReverbDepth(60,60)", "ConsoleStubA(0)", "ConsoleStubC(0)",
                      "ConsoleStubD(0)", "ConsoleStubE(4112,65536)"}));
  const SoundDriver& d = gSoundDriver;
  EXPECT_EQ(d.soundOn, 1);
  EXPECT_EQ(d.stereo, 1);
  EXPECT_EQ(d.effectVolume, 127);
  EXPECT_EQ(d.masterVolume, 127);
  EXPECT_EQ(d.masterFullVolume, 127);
  EXPECT_EQ(d.curVol, 110);  // set before the reset, which keeps it
  EXPECT_EQ(d.cdParam[0], 0xC8);
  EXPECT_EQ(QueuedSteps(), std::vector<int>{});
  EXPECT_EQ(d.actionQueue[SOUND_QUEUE_BYTES - 1], 0);
  EXPECT_EQ(d.musicData, nullptr);
  EXPECT_EQ(d.seqSetIdx, 0);
  EXPECT_EQ(d.seqAccess, 1);
  EXPECT_EQ(d.musicVolume, 112);
  EXPECT_EQ(d.musicFullVolume, 112);
  EXPECT_EQ(d.sfxPair, 0);
  EXPECT_EQ(d.sfxHeld, 0);
  EXPECT_EQ(d.xaId, 0);
  EXPECT_EQ(d.xaPrepared, 0);
  EXPECT_EQ(d.xaDimMode, 0);
  EXPECT_EQ(d.xaDimLevel, d.xaFullVolume);
  EXPECT_EQ(d.fadeOutSpeed, 0);
  EXPECT_EQ(d.fadeInSpeed, 0);
  EXPECT_EQ(d.fadeOutMode, FADE_MUSIC_AND_XA);
  EXPECT_EQ(d.fadeInMode, FADE_MUSIC_AND_XA);
  EXPECT_EQ(d.seqCurrentID, 0x5A);  // the reset leaves the current id alone
}

// The fixture's start-up already left the output in stereo, so a second start-up skips the stereo
// switch.
TEST_F(SoundDriverTest, StartUpInStereoSkipsTheSwitch) {
  StartSoundEngine();
  EXPECT_EQ(gSoundCallRecord.Only("SsSetStereo"), CallList{});
  EXPECT_EQ(gSoundCallRecord.Only("CdMix"), CallList{});
}

// CdControlChecked calls CdSync(1) first. If the drive is still busy (1), it sends nothing and
// returns 1. On 2 it sends the command and returns 0 if it was accepted, otherwise 1. On 0x10 or
// 0x04 | 2 it sends CdControl(1) instead and returns 2.
TEST_F(SoundDriverTest, CheckedCdCommand) {
  const struct {
    s32 sync, accepted, result;
    CallList calls;
  } cases[] = {
      {2, 1, 0, {"CdSync(1)", "CdControl(13,1,0)"}},
      {2, 0, 1, {"CdSync(1)", "CdControl(13,1,0)"}},
      {1, 1, 1, {"CdSync(1)"}},  // still busy with the last command
      {0x10, 1, 2, {"CdSync(1)", "CdControl(1)"}},
      {0x04 | 2, 1, 2, {"CdSync(1)", "CdControl(1)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sync);
    gSoundCallRecord.Clear();
    gSoundCallRecord.cdSyncResult = c.sync;
    gSoundCallRecord.cdControlResult = c.accepted;
    u8 param[2] = {1, 0};
    EXPECT_EQ(CdControlChecked(0x0D, param, nullptr), c.result);
    EXPECT_EQ(gSoundCallRecord.calls, c.calls);
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
