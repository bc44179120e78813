// Shared set-up of the save tests: the work areas as the boot state points
// them, and a save folder of the test's own.
#pragma once

#include <cstring>
#include <string>

#include "base/edition.h"
#include "logic/core/disc_loader.h"
#include "logic/flow/main_loop.h"
#include "logic/saves/save_areas.h"
#include "logic/units/save_file.h"
#include "tests/support/test_support.h"

namespace KS_EDITION_NS {
namespace savetest {

inline void PointSaveAreas() { KS_EDITION_NS::PointSaveAreas(); }

inline std::string SaveFileName() { return kJapanese ? "BISLPM-99214KS" : "BASLUS-93120KS"; }

// A deployment folder whose "saves" folder holds the card files.
struct SaveFolder {
  kstest::TempDir deploy;
  kstest::ScopedEnv deployVar{"KS_DEPLOY_DIR", deploy.path().c_str()};
  std::string dir() const { return deploy / "saves"; }
  std::string file() const { return deploy / ("saves/" + SaveFileName()); }
};

// File offset of a game offset.
inline std::size_t At(s32 gameOffset) { return static_cast<std::size_t>(gameOffset + SAVE_HEADER_SIZE); }

// Whether a save file's directory describes its blocks, as the load screen
// trusts it to: each used slot's block passes its check and its caption is
// the one that block makes; the in-battle mark's slot 3 and battle block
// pass theirs. The faults, a line each; empty for a whole card.
inline std::string CaptionFaults(const std::string& file) {
  const auto* bytes = reinterpret_cast<const u8*>(file.data());
  auto passes = [&](s32 gameOffset, s32 covered) {
    return file.size() >= At(gameOffset) + static_cast<std::size_t>(covered) &&
           CheckWordMatches(bytes + At(gameOffset), covered);
  };
  if (!passes(DIRECTORY_OFFSET, DIRECTORY_BYTES)) return "the directory fails its check\n";
  SaveDirectory d;
  std::memcpy(&d, bytes + At(DIRECTORY_OFFSET), sizeof d);
  std::string out;
  for (int k = 0; k < STORY_SLOTS; ++k) {
    if (!d.slotUsed[k]) continue;
    if (!passes(SlotOffset(k), STORY_BLOCK_BYTES)) {
      out += "slot " + std::to_string(k) + " is used but fails its check\n";
      continue;
    }
    char made[CAPTION_SIZE + 1] = {};
    CaptionOfBlock(bytes + At(SlotOffset(k)), made);
    const std::string listed(d.captions[k], strnlen(d.captions[k], CAPTION_SIZE));
    if (listed != made)
      out += "slot " + std::to_string(k) + " is listed as \"" + listed + "\" over a game of \"" + made + "\"\n";
  }
  if (d.inBattle && !(passes(SlotOffset(BATTLE_SLOT), STORY_BLOCK_BYTES) &&
                      passes(BATTLE_BLOCK_OFFSET, BATTLE_BLOCK_COVERED)))
    out += "the in-battle save is marked but fails its check\n";
  return out;
}

}  // namespace savetest
}  // namespace KS_EDITION_NS
