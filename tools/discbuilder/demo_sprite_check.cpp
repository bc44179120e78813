/*
 * Checks, for each line-up row of the data file, that the sprite sets the edition's line-up code
 * names for it lie in their group files on the disc. Rows of the two line-up records are decoded
 * into 20 types and 20 sets and passed to the edition's DemoLineupSets. Each distinct file and
 * place is then passed to GroupFileFault. The first fault comes back as a sentence; an empty
 * string means every set passed.
 */
#include "tools/discbuilder/demo_sprite_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ksdisc {

namespace {

constexpr std::size_t kSlots = 20;
// Each row holds 20 two-byte slots, so 40 bytes.
constexpr std::size_t kRowBytes = kSlots * 2;

// Returns the first record with the id, or null. The pointer points into `records`, so it is only
// valid while `records` is.
const std::vector<std::uint8_t>* Record(const std::vector<DataRecord>& records, const char* id) {
  for (const DataRecord& r : records)
    if (r.id == id) return &r.bytes;
  return nullptr;
}

// Empty when set `index` of a group file has its block and its picture
// inside the file, as the edition's loader reads them; else what it lacks.
std::string GroupFileFault(int edition, const DemoFile* f, int index) {
  // A disc file counts as absent when it is not listed, is empty or takes zero sectors.
  if (!f || f->bytes.empty() || f->sectors == 0) return "which the demo disc does not carry";
  if (f->buffer == 0) return "whose row names no buffer to load it into";
  const char* outside =
      edition == 2 ? jp::DemoGroupSetOutside(f->bytes, index) : us::DemoGroupSetOutside(f->bytes, index);
  if (!outside) return "";
  const std::string part = outside;
  if (part == "the block table") return "whose block table holds no block " + std::to_string(index);
  if (part == "the data block") return "whose block " + std::to_string(index) + " runs past its end";
  // Any part name other than the first two falls through to the picture wording.
  return "whose picture " + std::to_string(index) + " runs past its end";
}

}  // namespace

std::string CheckDemoSpriteSets(int edition, const std::vector<DemoFile>& files,
                                const std::vector<DataRecord>& records) {
  const std::vector<std::uint8_t>* types = Record(records, "gStageLineupTypes");
  const std::vector<std::uint8_t>* sets = Record(records, "gStageLineupParams");
  if (!types || !sets) return "the data file has no line-up rows";
  auto file = [&files](int row) -> const DemoFile* {
    for (const DemoFile& f : files)
      if (f.row == row) return &f;
    return nullptr;
  };
  // A pair named by many rows or stages is checked once, so its fault is reported at the first row
  // that names it.
  std::set<std::pair<int, int>> checked;  // file and place, each looked at once
  // Trailing bytes short of a whole row are ignored: 800 and 840 bytes give 20 rows.
  const std::size_t rows = std::min(types->size(), sets->size()) / kRowBytes;
  for (std::size_t r = 0; r < rows; ++r) {
    std::int16_t t[kSlots], s[kSlots];
    for (std::size_t j = 0; j < kSlots; ++j) {
      const std::size_t at = r * kRowBytes + 2 * j;
      // Little-endian, signed by the cast: bytes 0xFF 0xFF give -1.
      t[j] = static_cast<std::int16_t>((*types)[at] | (*types)[at + 1] << 8);
      s[j] = static_cast<std::int16_t>((*sets)[at] | (*sets)[at + 1] << 8);
    }
    for (const LineupSet& v : edition == 2 ? jp::DemoLineupSets(t, s) : us::DemoLineupSets(t, s)) {
      if (!checked.insert({v.file, v.index}).second) continue;
      // A negative file means the edition maps the set to no group file.
      std::string fault = "lies in no group file";
      if (v.file >= 0) {
        const std::string lacks = GroupFileFault(edition, file(v.file), v.index);
        if (lacks.empty()) continue;
        fault = "lies in group file " + std::to_string(v.file) + ", " + lacks;
      }
      return "line-up row " + std::to_string(r) + ", slot " + std::to_string(v.slot) + ", with " + v.stage +
             ": sprite set " + std::to_string(v.set) + " " + fault;
    }
  }
  return "";
}

std::string CheckDemoSpriteSets(int edition) {
  std::vector<DataRecord> lineups;
  for (const char* id : {"gStageLineupTypes", "gStageLineupParams"}) lineups.push_back({id, DemoRecord(id, edition)});
  return CheckDemoSpriteSets(edition, DemoDiscFiles(edition), lineups);
}

}  // namespace ksdisc
