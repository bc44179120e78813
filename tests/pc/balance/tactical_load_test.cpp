// Switching Tactical Mode to a loaded save's marker: the slot is read from
// the folder that was listed, and a failed load takes the switch back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/edition.h"
#include "host/balance/tactical_mode.h"
#include "host/start/card.h"
#include "logic/units/save_file.h"
#include "pc/balance/balance_patches.h"
#include "tests/support/test_support.h"

namespace KS_EDITION_NS {
namespace {

const std::string kSaveName = kJapanese ? "BISLPM-99214KS" : "BASLUS-93120KS";

// A save file of `size` bytes with `marker` at byte 68 (when it reaches it).
std::string SaveFile(std::size_t size, char marker) {
  std::string s(size, '\x11');
  if (size > 68) s[68] = marker;
  return s;
}

#define TacticalLoad KS_EDITION_NAME(TacticalLoad)

class TacticalLoad : public ::testing::Test {
 protected:
  kstest::TempDir deploy;
  kstest::ScopedEnv deployVar{"KS_DEPLOY_DIR", deploy.path().c_str()};

  std::string Folder(const char* name) { return deploy / name; }
  void PutSave(const char* folder, const std::string& bytes) {
    kstest::WriteFile(Folder(folder) + "/" + kSaveName, bytes);
  }
};

TEST_F(TacticalLoad, MarkerSwitchesTheModeWhileTheListedFolderKeepsServingTheLoad) {
  struct Case {
    const char* what;
    s32 modeBefore;
    std::string file;  // the listed folder's save; empty: none
    s32 modeDuring;
    bool loaded;
    s32 modeAfter;
  };
  const Case cases[] = {
      {"marked save loaded", 0, SaveFile(512, 'T'), 1, true, 1},
      {"marked save that fails to load", 0, SaveFile(512, 'T'), 1, false, 0},
      {"unmarked save in Tactical Mode", 1, SaveFile(512, 0), 0, true, 0},
      {"unmarked save that fails, Tactical Mode back", 1, SaveFile(512, 0), 0, false, 1},
      {"file too short for the marker", 1, SaveFile(68, 'T'), 0, true, 0},
      {"no file at all", 1, "", 0, false, 1},
      {"marker agreeing with the mode", 1, SaveFile(512, 'T'), 1, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gTacticalMode = c.modeBefore;
    const char* listed = c.modeBefore ? "saves_tactical" : "saves";
    std::filesystem::remove_all(Folder("saves"));
    std::filesystem::remove_all(Folder("saves_tactical"));
    if (!c.file.empty()) PutSave(listed, c.file);
    const std::string listedDir = PC_ResolveSaveDir();
    EXPECT_EQ(listedDir, Folder(listed));

    PC_ApplyBalance();  // the patches of the mode in force, as at start-up
    PC_LoadTacticalFromSave();
    EXPECT_EQ(gTacticalMode, c.modeDuring);
    EXPECT_EQ(gBalanceApplied, c.modeDuring) << "the save's values are in force before its data is read";
    EXPECT_EQ(gCardHeaderImage[HEADER_TACTICAL_BYTE], c.modeDuring ? 'T' : 0);
    EXPECT_EQ(std::string(PC_ResolveSaveDir()), listedDir) << "the slot is read from the listed file";
    PC_FinishTacticalLoad(c.loaded ? 1 : 0);
    EXPECT_EQ(gTacticalMode, c.modeAfter);
    EXPECT_EQ(gBalanceApplied, c.modeAfter);
    EXPECT_EQ(std::string(PC_ResolveSaveDir()), Folder(c.modeAfter ? "saves_tactical" : "saves"))
        << "later saves go to the folder of the mode in force";
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
