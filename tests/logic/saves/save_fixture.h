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

}  // namespace savetest
}  // namespace KS_EDITION_NS
