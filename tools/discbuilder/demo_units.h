// The demo data files' unit records: an animation set for every unit type
// (on the demo sheets' slot frames), the units' action sounds and colour
// rows; the pictures of the slot frames and the colour rows themselves.
// Synthetic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/discbuilder/disc_builder.h"

namespace ksdisc {

// Fills "UnitAnimSetTable" and the unit sound records among `records`,
// reading each type's category from their "UnitTypeRows" (archer types get
// the two shot animations more). Records missing or of another size are
// left alone.
// Also gives the party's unit types (1..60) the party's colour row and
// every other type the enemies' ("gUnitTypePalettes").
void PutDemoUnitRecords(std::vector<DataRecord>* records);

// The colour rows of the units and of the map cursor: the party in blues
// with a gold emblem, the enemies in reds and oranges, the cursor in yellows.
inline constexpr int kDemoPartyPalette = 100;
inline constexpr int kDemoEnemyPalette = 101;
inline constexpr int kDemoCursorPalette = 102;
void PaintDemoUnitPalettes(std::vector<std::uint8_t>* colourTables);

// Paints sprite set `set`'s slot picture (48 rows of 512 4-bit texels: the
// front frames 35..39 in the first 256 texels of a row, the back frames
// 40..44 in the rest; a frame a 47-texel cell on a 48-texel grid): a figure
// in five poses, with a shield for the party's sets, horns for the
// enemies' (`enemy`) and a crown for the hero's (set 1 and the sets of the
// classes his advancements give, 13, 25, 37 and 49). Row 47, which no
// frame reads, starts and ends with the word 0x8000 | set.
inline constexpr std::size_t kDemoSlotPictureBytes = 48 * 256;
void PaintDemoUnitPicture(int set, bool enemy, std::uint8_t* picture);
// The ink of texel (x, y) of a 16 x 16 icon of a unit: the standing figure
// of the slot pictures (with horns), a third of its size, in the units' inks.
int DemoUnitIconInk(int x, int y);

}  // namespace ksdisc
