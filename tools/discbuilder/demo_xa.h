// The demo discs' streamed audio: one eight-channel XA file whose channels
// carry tones of their own, at the XA base sector of each edition, and the
// track-table rows that play its channels 1 and 2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discbuilder/disc_builder.h"

namespace ksdisc {

inline constexpr std::uint32_t kDemoXaBaseUs = 19469;
inline constexpr std::uint32_t kDemoXaBaseJp = 16181;
inline constexpr int kDemoXaTrack = 21;
inline constexpr int kDemoXaTrackChannel = 1;
// The track a town's arrival conversation plays (sound word 0x360).
inline constexpr int kDemoXaTownTrack = 96;
inline constexpr int kDemoXaTownTrackChannel = 2;
// The track a class advancement in the dojo plays (sound word 0x364), on the
// town's channel.
inline constexpr int kDemoXaDojoTrack = 100;
// The tracks the map-8 casters' spells (14, 15, 42 and 45) play: their
// casts on channel 3, their hits on channel 4.
inline constexpr int kDemoXaCastChannel = 3;
inline constexpr int kDemoXaHitChannel = 4;
// Every other row of the track table.
inline constexpr int kDemoXaOtherChannel = 5;
inline constexpr int kDemoXaCastTracks[] = {0x40, 0x41, 0xA0, 0x45};
inline constexpr int kDemoXaHitTracks[] = {0x42, 0xA1, 0x46};
// Channel c's tone.
inline double DemoXaToneHz(int channel) { return 250.0 * (channel + 1); }

// Puts the XA file (file 1, 18,900 Hz stereo, about five seconds a channel)
// at the edition's base sector (1 USA/Asia, 2 Japan), with whole sectors
// after it for the reads past its end. Returns the sector after them.
std::uint32_t PutDemoXaFile(int edition, DiscBuilder* disc);

// Fills the XaTrackTable record (188 rows of 16 bytes) with rows 21, 96, 100
// and the spell tracks above: start 0, the file's length in fields, file 1,
// channel 1 (rows 96 and 100: channel 2; the spells' as above), volume 110, plays
// once. Other records are left alone.
void DemoXaRecord(const std::string& id, std::vector<std::uint8_t>* bytes);

}  // namespace ksdisc
