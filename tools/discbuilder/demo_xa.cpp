#include "tools/discbuilder/demo_xa.h"

#include <cmath>
#include <vector>

#include "tools/discbuilder/le_bytes.h"
#include "tools/discbuilder/xa_audio.h"

namespace ksdisc {

namespace {

constexpr std::uint8_t kCoding = kXaStereo | kXaHalfRate;
constexpr std::uint32_t kSectorsPerChannel = 47;  // 47 x 2016 frames at 18,900 Hz: 5.0 s
constexpr std::uint32_t kTail = 160;              // the XA pump's misses after the last sector heard
constexpr std::size_t kXaRowBytes = 16;

}  // namespace

std::uint32_t PutDemoXaFile(int edition, DiscBuilder* disc) {
  // The region is encoded once per run and copied to each disc built.
  static DiscBuilder region = [] {
    DiscBuilder d;
    XaRegion r;
    r.first = 0;
    r.file = 1;
    r.coding = kCoding;
    r.sectorsPerChannel = kSectorsPerChannel;
    for (int c = 0; c < 8; ++c) r.toneHz[c] = DemoXaToneHz(c);
    PutXaRegion(&d, r);
    return d;
  }();
  const std::uint32_t base = edition == 2 ? kDemoXaBaseJp : kDemoXaBaseUs;
  const std::uint32_t sectors = 8 * kSectorsPerChannel;
  for (std::uint32_t i = 0; i < sectors; ++i) {
    const RawSector& src = region.Sector(i);
    PutXaSector(disc, base + i, src[16], src[17], src[19], src.data() + kSectorDataOffset);
  }
  static const std::uint8_t kZeros[kSectorDataSize] = {};
  std::uint32_t lba = base + sectors;
  for (std::uint32_t i = 0; i < kTail; ++i) disc->PutData(lba++, kZeros, sizeof kZeros);
  return lba;
}

void DemoXaRecord(const std::string& id, std::vector<std::uint8_t>* bytes) {
  if (id != "XaTrackTable") return;
  const double seconds = static_cast<double>(kSectorsPerChannel) * (XaSectorSamples(kCoding) / 2) /
                         XaSectorRate(kCoding);
  struct Track {
    int row, channel;
  };
  // Every row plays something (the channel-5 tone unless named below), so a
  // spell, item or scene of the demo that asks for any track finds one
  // rather than a stream the pump never hears, read on past the region.
  std::vector<Track> tracks;
  for (int row = 1; static_cast<std::size_t>(row + 1) * kXaRowBytes <= bytes->size(); ++row)
    tracks.push_back({row, kDemoXaOtherChannel});
  tracks.push_back({kDemoXaTrack, kDemoXaTrackChannel});
  tracks.push_back({kDemoXaTownTrack, kDemoXaTownTrackChannel});
  tracks.push_back({kDemoXaDojoTrack, kDemoXaTownTrackChannel});
  for (int row : kDemoXaCastTracks) tracks.push_back({row, kDemoXaCastChannel});
  for (int row : kDemoXaHitTracks) tracks.push_back({row, kDemoXaHitChannel});
  for (const Track& t : tracks) {
    if (bytes->size() < static_cast<std::size_t>(t.row + 1) * kXaRowBytes) continue;
    std::uint8_t* row = bytes->data() + t.row * kXaRowBytes;
    PutLe32(row + 0, 0);  // start
    PutLe32(row + 4, static_cast<std::uint32_t>(std::lround(seconds * 59.94)));
    row[8] = 1;  // file
    row[9] = static_cast<std::uint8_t>(t.channel);
    row[10] = 110;  // volume step
    PutLe32(row + 12, 2);  // plays once
  }
}

}  // namespace ksdisc
