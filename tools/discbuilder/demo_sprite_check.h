// The sprite sets the demo's line-ups can name against the sprite group
// files of its disc. A member's line-up entry moves to the set of the class
// his advancements give, so a row names other sets once the party has
// advanced: for every line-up row of the data file, the sets the edition's
// own line-up code names for it -- as written, and with every member at
// each class stage -- must each lie in its group file on the disc, with its
// data block and its picture inside the file, or the game's load of the
// group is refused. ks-mkdisc --demo runs it with the text check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discbuilder/demo.h"

namespace ksdisc {

// Empty when every set the line-up rows of `records` (gStageLineupTypes,
// gStageLineupParams) name lies in its group file among `files`; else the
// first fault: the row, the slot, the set, the class stage that names it
// and what the disc lacks.
std::string CheckDemoSpriteSets(int edition, const std::vector<DemoFile>& files,
                                const std::vector<DataRecord>& records);
// The same for the edition's (1 USA/Asia, 2 Japan) demo disc and data file.
std::string CheckDemoSpriteSets(int edition);

// A set a line-up slot names, the disc file of its group and its place
// there (0..5), with the class stage of the party that names it.
struct LineupSet {
  int slot, set, file, index;
  const char* stage;
};

}  // namespace ksdisc

// One edition's side (demo_sprites_edition.cpp): the sets its line-up code
// names for one row of 20 unit types and 20 sprite sets, as a scene sets the
// row up (an entry of 0 takes the unit type; a battle names no set a scene
// does not), before the class stages are applied and with every member at
// each of them.
// And the part of set `index` (0..5) of a group file that lies outside it,
// as the edition's loader reads the file ("the block table", "the data
// block", "the picture"), or null.
namespace us {
std::vector<ksdisc::LineupSet> DemoLineupSets(const std::int16_t types[20], const std::int16_t sets[20]);
const char* DemoGroupSetOutside(const std::vector<std::uint8_t>& file, int index);
}  // namespace us
namespace jp {
std::vector<ksdisc::LineupSet> DemoLineupSets(const std::int16_t types[20], const std::int16_t sets[20]);
const char* DemoGroupSetOutside(const std::vector<std::uint8_t>& file, int index);
}  // namespace jp
