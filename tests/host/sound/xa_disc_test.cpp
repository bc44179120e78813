// XA audio end to end: an eight-channel region on a synthetic disc, the drive
// steered as the game does, the CD layer's pump and the real XA stream on
// the recording OpenAL fake. The channel heard is told by its frequency.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/sound/xa_stream.h"
#include "host/start/cdrom.h"
#include "host/start/disc_image.h"
#include "host/start/xa_pump.h"
#include "tests/host/sound/al_fake.h"
#include "tests/host/start/disc_fixtures.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_xa.h"
#include "tools/discbuilder/xa_audio.h"

namespace KS_EDITION_NS {

namespace {

constexpr u32 kRegion = 20000;  // past both editions' boot sectors
constexpr double kToneStep = 250.0;

}  // namespace

// Steers the drive as a track start does (mode, filter, seek, read) and
// pumps until the stream ends, the source playing two buffers a field.
void PlayFromDisc(u32 sector, u8 file, u8 channel) {
  gXaStream = XaStream{};
  gAlFake = AlFake{};
  InstallAlFake();
  u8 mode = 0xC8;
  CdControl(CdlSetmode, &mode, nullptr);
  u8 filter[2] = {file, channel};
  CdControl(CdlSetfilter, filter, nullptr);
  CdlLOC loc;
  CdIntToPos(static_cast<s32>(sector), &loc);
  CdControl(CdlSeekL, reinterpret_cast<u8*>(&loc), nullptr);
  CdControl(CdlReadN, nullptr, nullptr);
  for (int field = 0; field < 400 && gDiscImage.xaActive; ++field) {
    PC_PumpXa();
    AlFakePlay(2);
  }
}

TEST(KS_EDITION_NAME(XaDisc), DriveFilterPicksTheChannelHeard) {
  const struct {
    u8 coding;
    u8 channel;
  } cases[] = {{ksdisc::kXaStereo, 3}, {0x00, 6}, {ksdisc::kXaStereo | ksdisc::kXa8Bit, 0},
               {ksdisc::kXaHalfRate, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "coding " << int(c.coding) << " channel " << int(c.channel));
    kstest::TempDir dir;
    ksdisc::DiscBuilder disc;
    disc.SetBoot(kJapanese ? ksdisc::Release::Japan : ksdisc::Release::Usa);
    ksdisc::XaRegion region;
    region.first = kRegion;
    region.coding = c.coding;
    region.sectorsPerChannel = 10;
    region.tail = 160;
    for (int ch = 0; ch < 8; ++ch) region.toneHz[ch] = kToneStep * (ch + 1);
    ksdisc::PutXaRegion(&disc, region);
    ASSERT_EQ(PC_OpenDiscImage(kstest::WriteImage(dir / "xa.bin", disc).c_str()), 1);

    PlayFromDisc(kRegion + c.channel, 1, c.channel);
    EXPECT_EQ(gDiscImage.xaActive, 0);  // ended on the misses after the region
    ASSERT_EQ(gAlFake.data.size(), 10u);
    EXPECT_EQ(gAlFake.data[0].frequency, ksdisc::XaSectorRate(c.coding));
    EXPECT_NEAR(AlFakeLeftToneHz(gAlFake.data, gAlFake.data.front().frequency), kToneStep * (c.channel + 1), 4.0);
  }
}

// The demo disc's XA file: channel 1 from the edition's base sector, as
// track-table row 21 plays it, to the end of the file.
TEST(KS_EDITION_NAME(XaDisc), DemoDiscCarriesItsTrackTone) {
  kstest::TempDir dir;
  ksdisc::DiscBuilder disc;
  ksdisc::BuildDemoDisc(kJapanese ? ksdisc::Release::Japan : ksdisc::Release::Usa, &disc);
  ASSERT_EQ(PC_OpenDiscImage(kstest::WriteImage(dir / "demo.bin", disc).c_str()), 1);
  const u32 base = kJapanese ? ksdisc::kDemoXaBaseJp : ksdisc::kDemoXaBaseUs;
  PlayFromDisc(base + ksdisc::kDemoXaTrackChannel, 1, ksdisc::kDemoXaTrackChannel);
  EXPECT_EQ(gDiscImage.xaActive, 0);
  ASSERT_EQ(gAlFake.data.size(), 47u);
  EXPECT_NEAR(AlFakeLeftToneHz(gAlFake.data, gAlFake.data.front().frequency),
              ksdisc::DemoXaToneHz(ksdisc::kDemoXaTrackChannel), 4.0);
}

}  // namespace KS_EDITION_NS
