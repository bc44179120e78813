// A look at a whole save file held in memory, without the card: which blocks
// are there and pass their check word, and the directory's flags and
// captions. ks-savedump prints it; it reads nothing past the bytes given.
#pragma once

#include <cstddef>
#include <string>

#include "base/edition.h"
#include "base/types.h"
#include "logic/units/save_file.h"

namespace KS_EDITION_NS {

enum class BlockState { Ok, Bad, Missing };  // Bad: the check word differs; Missing: the file ends before it

struct SaveFileReport {
  bool headerOk;  // "SC", this edition's icon flag, two blocks
  bool tactical;  // byte 68 is 'T'
  BlockState directory;
  u8 flags[4];    // directory bytes 4..7 (0 when it is missing)
  BlockState slots[4];
  BlockState battle;
  char captions[STORY_SLOTS][CAPTION_SIZE + 1];  // as stored, cut at 40 bytes
};

// `size` must be at least the header's.
SaveFileReport InspectSaveFile(const u8* data, std::size_t size);
// The report as ks-savedump prints it: header, directory, slots 0-3 (a used
// slot of a good directory with its caption, Japanese as UTF-8), battle.
std::string FormatSaveReport(const SaveFileReport& report);

}  // namespace KS_EDITION_NS
