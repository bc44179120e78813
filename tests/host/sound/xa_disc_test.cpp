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
#include "tools/discbuilder/xa_audio.h"

namespace KS_EDITION_NS {

namespace {

constexpr u32 kRegion = 20000;  // past both editions' boot sectors
constexpr double kToneStep = 250.0;

// Sign changes of the left side over its duration: the frequency of a sine.
double LeftFrequency(const std::vector<AlFake::Data>& buffers) {
  long crossings = 0;
  long frames = 0;
  int last = 0;
  for (const AlFake::Data& d : buffers) {
    const size_t step = d.format == AL_FORMAT_STEREO16 ? 2 : 1;
    for (size_t i = 0; i < d.samples.size(); i += step) {
      const int sign = d.samples[i] > 0 ? 1 : d.samples[i] < 0 ? -1 : 0;
      if (sign != 0 && last != 0 && sign != last) ++crossings;
      if (sign != 0) last = sign;
      ++frames;
    }
  }
  const double seconds = static_cast<double>(frames) / buffers.front().frequency;
  return crossings / 2.0 / seconds;
}

}  // namespace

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

    gXaStream = XaStream{};
    gAlFake = AlFake{};
    InstallAlFake();
    u8 mode = 0xC8;
    CdControl(CdlSetmode, &mode, nullptr);
    u8 filter[2] = {1, c.channel};
    CdControl(CdlSetfilter, filter, nullptr);
    CdlLOC loc;
    CdIntToPos(static_cast<s32>(kRegion + c.channel), &loc);
    CdControl(CdlSeekL, reinterpret_cast<u8*>(&loc), nullptr);
    CdControl(CdlReadN, nullptr, nullptr);
    for (int field = 0; field < 100 && gDiscImage.xaActive; ++field) {
      PC_PumpXa();
      AlFakePlay(2);
    }
    EXPECT_EQ(gDiscImage.xaActive, 0);  // ended on the misses after the region
    ASSERT_EQ(gAlFake.data.size(), 10u);
    EXPECT_EQ(gAlFake.data[0].frequency, ksdisc::XaSectorRate(c.coding));
    EXPECT_NEAR(LeftFrequency(gAlFake.data), kToneStep * (c.channel + 1), 4.0);
  }
}

}  // namespace KS_EDITION_NS
