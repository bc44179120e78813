// The demo discs' story content: sprite group files (six unit sprite sets
// each: data blocks and 128 x 48 pictures), the scene banks, the ending
// pictures, and the data files' line-up rows, scene sprite rows and story
// texts. Synthetic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/discbuilder/demo_pictures.h"
#include "tools/discbuilder/demo_stage.h"

namespace ksdisc {

// A sprite group file: `blocks` data blocks (the first count byte holds
// them all) of `blockBytes` bytes each, block k starting with its length
// and filled with the set number; then six pictures, picture k all of
// colour 0x8000 | set number (sets 6 * group + 1 .. 6 * group + 6).
std::vector<std::uint8_t> BuildSpriteGroupFile(int group, int blocks, std::size_t blockBytes);
// The demo's sheet block of a set, at least `bytes` long: a whole sprite
// sheet (blank but for the set's number in its first and last byte),
// compressed as the game's sliced decoder reads it, so that a decode fills
// the sheet to its end; its first word is the block's length, itself
// included. The demo's group files carry these.
std::vector<std::uint8_t> DemoSheetBlock(int set, std::size_t bytes = 0);

// The story files of the demo discs: sprite groups 0..9 (files 100..109,
// the sets of the party's classes 1..60; their blocks DemoSheetBlock's), the
// ending pictures 304, 397 and 398 (distinct 8-bit TIMs) and the scene banks
// (files 33-34, 37-38, 41-42, 83-90).
std::vector<StageFile> DemoStoryFiles();
// The ending pictures' lettering: shown alone, their words in the middle.
std::vector<PictureLettering> DemoEndingLettering();
// Fills the story records of a demo data file (1 USA/Asia, 2 Japan); false
// for any other record.
bool DemoStoryRecord(const std::string& id, int edition, std::vector<std::uint8_t>* bytes);

}  // namespace ksdisc
