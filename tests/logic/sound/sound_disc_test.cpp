// The sound side on the synthetic demo disc, on the recording OpenAL fake:
// the boot's banks, the demo effect table against them, music started by a
// command word, and an effect keyed on the effect voices.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/sound/seq_slots.h"
#include "host/sound/spu_voice.h"
#include "host/sound/ss_audio.h"
#include "host/sound/vab_bank.h"
#include "host/start/disc_image.h"
#include "host/start/xa_pump.h"
#include "host/sound/voice_slots.h"
#include "logic/units/spells.h"
#include "logic/core/game_state.h"
#include "logic/sound/sound_loaders.h"
#include "logic/sound/sound_calls.h"
#include "logic/sound/sound_driver.h"
#include "logic/sound/sound_effects.h"
#include "logic/sound/xa_track.h"
#include "tests/host/sound/al_fake.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_support.h"
#include "tools/common/deployed_disc.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_xa.h"

namespace KS_EDITION_NS {
namespace {

#define SoundDiscTest KS_EDITION_NAME(SoundDiscTest)
class SoundDiscTest : public testing::Test {
 protected:
  void SetUp() override {
    const ksdisc::Release release = kJapanese ? ksdisc::Release::Japan : ksdisc::Release::Usa;
    std::string err;
    ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir_.path(), {release}, &err)) << err;
    setenv("KS_DEPLOY_DIR", dir_.path().c_str(), 1);
    ASSERT_TRUE(MountDeployedDisc("test"));
    std::memset(&gState, 0, sizeof gState);
    gState.noLoadAnim = 1;
    InstallAlFake(false);
    // As the boot state does.
    StartSoundEngine();
    SetXaBaseSector(XA_BASE_SECTOR);
    for (int bank = 0; bank < 3; ++bank) {
      LoadSoundBank(bank);
      WaitSoundBank();
    }
  }

  // One field of the frame end and of VSync's sound services.
  static void Field() {
    SoundTick();
    AlFakePlay(1);
    AudioUpdate();
  }

  kstest::TempDir dir_;
  kstest::FakeClock clock_;
};

TEST_F(SoundDiscTest, BootBanksLoadAndSoundEveryToneTheEffectTableNames) {
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(gVabBanks[slot].inUse, 1) << slot;
  EXPECT_EQ(std::memcmp(&SfxTable[1], "\x02\x00\x1a\x55\x00\x04", 6), 0);
  EXPECT_EQ(std::memcmp(&SfxTable[236], "\x00\x00\x18\x7b\x00\x06", 6), 0);
  for (int row = 1; row < SFX_ROWS - 3; ++row) {
    const SfxRow& r = SfxTable[row];
    for (int t = 0; t < 2; ++t) {
      PC_AllVoicesOff();
      SsUtKeyOn(20, r.vab, r.program, static_cast<s16>(r.tone + t), r.note, 0, 100, 100);
      EXPECT_TRUE(PC_SpuVoiceActive(20)) << "row " << row << " tone " << r.tone + t;
    }
  }
}

TEST_F(SoundDiscTest, TheFirstMusicTrackPlaysItsSequence) {
  SetMusicTrack(0);
  WaitMusicTrack();
  IssueSoundCommand(0x0216);
  int fields = 0;
  while (gSeqNotesOn == 0 && fields < 600) {
    Field();
    ++fields;
  }
  EXPECT_GT(gSeqNotesOn, 0);
  EXPECT_EQ(gSoundDriver.seqCurrentID, 22);
  EXPECT_EQ(CurrentMusicCommand(), 0x0216);
  ASSERT_GE(gSoundDriver.seqAccess, 0);
  EXPECT_TRUE(gSeqSlots[gSoundDriver.seqAccess].playing);
}

TEST_F(SoundDiscTest, AnEffectKeysTheFirstEffectPair) {
  IssueSoundCommand(0x0501);
  EXPECT_TRUE(PC_SpuVoiceActive(20));
  EXPECT_TRUE(PC_SpuVoiceActive(21));
  EXPECT_FALSE(PC_SpuVoiceActive(22));
  EXPECT_EQ(gVoiceSlots[20].prog, 0);
  EXPECT_EQ(gVoiceSlots[21].vab, 2);
}

// Runs the sound driver and the XA pump until the stream started by the
// last word has ended (at most 400 fields); the sector it was read from, or
// -1 when none started.
s32 PlayXaToItsEnd() {
  s32 readFrom = -1;
  for (int field = 0; field < 400 && !(readFrom >= 0 && !gDiscImage.xaActive); ++field) {
    SoundTick();
    PC_PumpXa();
    AlFakePlay(2);
    if (readFrom < 0 && gDiscImage.xaActive) readFrom = gDiscImage.xaBase;
  }
  return readFrom;
}

// Row 21 of the demo data's track table, played by its word through the
// drive and the pump: the channel heard is told by its tone.
TEST_F(SoundDiscTest, AnXaWordPlaysItsRowsChannel) {
  const XaTrack& row = XaTrackTable[ksdisc::kDemoXaTrack];
  EXPECT_EQ((std::vector<int>{int(row.start), row.file, row.channel, row.volume, row.mode}),
            (std::vector<int>{0, 1, ksdisc::kDemoXaTrackChannel, 110, XA_PLAY_ONCE}));
  EXPECT_NEAR(row.length, 300, 2);  // five seconds
  IssueSoundCommand(0x0315);
  const s32 readFrom = PlayXaToItsEnd();
  EXPECT_EQ(gSoundDriver.xaId, ksdisc::kDemoXaTrack);
  const u32 base = kJapanese ? ksdisc::kDemoXaBaseJp : ksdisc::kDemoXaBaseUs;
  EXPECT_EQ(readFrom, static_cast<s32>(base + ksdisc::kDemoXaTrackChannel));
  EXPECT_NEAR(AlFakeLeftToneHz(gAlFake.data, 18900), ksdisc::DemoXaToneHz(ksdisc::kDemoXaTrackChannel), 4.0);
}

// The casts and hits of the map-8 casters' spells find rows of their own in
// the demo's track table, each on its channel; a hit word plays the hit tone.
TEST_F(SoundDiscTest, TheDemoCastersSpellWordsHaveTracks) {
  for (int spell : {14, 15, 42, 45}) {
    const struct {
      s16 word;
      int channel;
    } words[] = {{CastSound[spell], ksdisc::kDemoXaCastChannel}, {HitSound[spell], ksdisc::kDemoXaHitChannel}};
    for (const auto& w : words) {
      if (w.word == 0) continue;
      SCOPED_TRACE(testing::Message() << "spell " << spell << " word " << w.word);
      EXPECT_EQ(w.word >> 8, SOUND_GROUP_PLAY_XA);
      const XaTrack& row = XaTrackTable[w.word & 0xFF];
      EXPECT_EQ((std::vector<int>{row.file, row.channel, row.mode}), (std::vector<int>{1, w.channel, XA_PLAY_ONCE}));
      EXPECT_NEAR(row.length, 300, 2);
    }
  }
  IssueSoundCommand(static_cast<u16>(HitSound[45]));
  const s32 readFrom = PlayXaToItsEnd();
  const u32 base = kJapanese ? ksdisc::kDemoXaBaseJp : ksdisc::kDemoXaBaseUs;
  EXPECT_EQ(readFrom, static_cast<s32>(base + ksdisc::kDemoXaHitChannel));
  EXPECT_NEAR(AlFakeLeftToneHz(gAlFake.data, 18900), ksdisc::DemoXaToneHz(ksdisc::kDemoXaHitChannel), 4.0);
}

// Rows no demo screen names still play: a word for any of them (map 10's
// enemies ask for row 101) streams the channel-5 tone and ends inside the
// XA region, where an empty row's stream was never heard and read on past
// the region's end into unwritten sectors, which stop the game as a
// damaged disc.
TEST_F(SoundDiscTest, EveryRowOfTheDemoTrackTablePlaysInsideTheRegion) {
  const u32 base = kJapanese ? ksdisc::kDemoXaBaseJp : ksdisc::kDemoXaBaseUs;
  for (int row : {1, 0x65, XA_TRACKS - 1}) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    IssueSoundCommand(static_cast<u16>(SOUND_GROUP_PLAY_XA << 8 | row));
    EXPECT_EQ(PlayXaToItsEnd(), static_cast<s32>(base + ksdisc::kDemoXaOtherChannel));
    EXPECT_FALSE(gDiscImage.xaActive) << "the stream ends within 400 fields";
    EXPECT_NEAR(AlFakeLeftToneHz(gAlFake.data, 18900), ksdisc::DemoXaToneHz(ksdisc::kDemoXaOtherChannel), 4.0);
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
