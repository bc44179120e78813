// The demo disc's sound: sound banks 0 and 2 with effect programs 0..10
// (16 tones each), bank 1 with looping and one-shot instruments, and music
// tracks of synthetic sequences. All of it is made up and labelled as such.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discbuilder/sound_data.h"

namespace ksdisc {

// The bank in sound-library slot 0, 1 or 2.
VabSpec DemoSoundBank(int slot);

// A sequence of about 8 seconds on bank 1's instruments: five channels with
// program changes, volume and pan controllers, running status, note-offs of
// both kinds and a tempo event. `variant` changes key and tune; at most
// `maxBytes` long (layers are left out to fit).
std::vector<std::uint8_t> DemoSequence(int variant, std::size_t maxBytes);

// A music track: a 1,360-byte preamble (carrying the synthetic label), then
// a sequence at each offset (ascending), each ending before the next; the
// sequence at offsets[i] is DemoSequence(variants[i]) (or i when not given).
std::vector<std::uint8_t> DemoMusicTrack(const std::vector<int>& offsets, const std::vector<int>& variants = {});

// Music track row `row` (0..37): a sequence at every offset its music set
// lists, each a variant chosen by its sequence id.
std::vector<std::uint8_t> DemoMusicTrackRow(int row);

// The sound files of the demo disc: {DiscFileTable row, bytes, buffer number}.
struct DemoSoundFile {
  int row;
  std::string name;  // in DIR/samples/
  std::vector<std::uint8_t> bytes;
  std::int32_t buffer;
};
std::vector<DemoSoundFile> DemoSoundFiles();

// Fills the initial-data record "SfxTable" (272 rows of {bank, program,
// note, volume, mode, first tone}) with effects on the demo banks; other
// records are left alone.
void DemoSfxTableRecord(const std::string& id, std::vector<std::uint8_t>* bytes);

// Writes the sound files as DIR/samples/<edition>/<name> for both editions.
bool WriteDemoSamples(const std::string& dir, std::string* err);

}  // namespace ksdisc
