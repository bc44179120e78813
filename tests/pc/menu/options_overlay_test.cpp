// The OPTIONS page: Escape's three outcomes, dimmed and locked rows, the
// cascades between HD PACK, INTERNAL RES, WINDOW SCALE and FULLSCREEN, the
// ends of the ranges, what reaches kestrune.ini, the DISC and LANGUAGE lists
// with their pending markers and folded names, and the return to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/balance/tactical_mode.h"
#include "host/gpu/hd_pack.h"
#include "host/gpu/hires_vram.h"
#include "host/present/window.h"
#include "host/start/config.h"
#include "host/start/config_writer.h"
#include "host/start/pad.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/saves/title_entries.h"
#include "pc/lang/strings_format.h"
#include "tests/pc/menu/overlay_fixture.h"
#include "tools/common/file_faults.h"
#include "tools/discbuilder/demo_hdpack.h"
#include "tools/hdpack/hdpack_writer.h"
#include "tools/langpack/langpack_writer.h"

#define OptionsOverlay KS_EDITION_NAME(OptionsOverlay)

namespace KS_EDITION_NS {
namespace {

const std::string kOwnSerial = kJapanese ? "SLPM-99214" : "SLUS-93120";

class OptionsOverlay : public overlaytest::OverlayFolder {
 protected:
  void SetUp() override {
    gState.primary = 3;  // a battle: neither the title nor a movie
    gInternalScale = 1;
    gGpuScale = 2;
    gGpuFullscreen = 0;
  }
  static void ValidHdPack() {
    gHdPack = {};
    gHdPack.probed = 1;
    gHdPack.present = gHdPack.valid = 1;
  }
  void AddPack(const std::string& dir, const std::string& displayName) {
    kstest::WriteFile(deploy / ("langpacks/" + dir + "/manifest.json"),
                      kslang::Manifest(ks::kLangGameId, ks::kLangManifestFormat, displayName, ""));
  }
};

TEST_F(OptionsOverlay, EscapeQuitsAtTheTitleAndInTheOpeningMoviesElseAsks) {
  constexpr const char* kUnsaved = "UNSAVED PROGRESS LOST";
  struct Case {
    u32 primary;
    u8 movie;
    bool quits;
    const char* detail = kUnsaved;
    u8 map = 3;
  } cases[] = {{51, 0, true},  {10, 0, true},  {10, 1, true}, {10, 2, false},
               {3, 0, false},  {7, 1, false},
               {27, 0, false, "", 8},  // the title's demonstration holds nothing of the player's
               {27, 0, false, kUnsaved, 0},  // the dojo's trials, fought with the player's party
               {27, 0, false, kUnsaved, 5},
               {3, 0, false, kUnsaved, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "primary " << c.primary << " movie " << int(c.movie) << " map " << int(c.map));
    gState.primary = c.primary;
    gState.movieIdx = c.movie;
    gState.mapNum = c.map;
    if (c.quits) {
      EXPECT_EXIT(PC_MenuOnEscape(), testing::ExitedWithCode(0), "");
      continue;
    }
    PC_MenuOnEscape();
    ASSERT_EQ(PC_MenuIsOpen(), 1);
    EXPECT_EQ(PC_MenuPage(), MENU_PAGE_CONFIRM);
    EXPECT_STREQ(PC_MenuTitle(), "QUIT");
    EXPECT_STREQ(PC_MenuConfirmText(), "QUIT THE GAME?");
    EXPECT_STREQ(PC_MenuConfirmDetail(), c.detail);
    EXPECT_STREQ(PC_MenuConfirmOption(PC_MenuConfirmCursor()), "NO");
    PC_MenuOnEscape();
    EXPECT_EQ(PC_MenuIsOpen(), 0);
  }
}

TEST_F(OptionsOverlay, QuitDialogAnswers) {
  gState.primary = 3;
  PC_MenuOnEscape();
  Press({MENU_CIRCLE});  // NO
  EXPECT_EQ(PC_MenuIsOpen(), 0);
  PC_MenuOnEscape();
  Press({MENU_CROSS});
  EXPECT_EQ(PC_MenuIsOpen(), 0);
  PC_MenuOnEscape();
  Press({MENU_RIGHT, MENU_RIGHT});  // stays on the last answer
  EXPECT_EQ(PC_MenuConfirmCursor(), 1);
  EXPECT_EXIT(Press({MENU_CIRCLE}), testing::ExitedWithCode(0), "");
}

TEST_F(OptionsOverlay, RowsDimmedAndLockedOutsideTheirScreensAndWithoutTheirData) {
  gHdPack = {};
  gHdPack.probed = 1;  // no pack
  PC_MenuOpen();
  const int dimmed[] = {ROW_TACTICAL, ROW_HD_PACK, ROW_FULLSCREEN, ROW_DISC, ROW_LANGUAGE};
  for (int row : dimmed) EXPECT_NE(PC_MenuRowDimmed(row), 0) << row;
  for (int row : {ROW_INTERNAL_RES, ROW_WINDOW_SCALE, ROW_CAMERA_X, ROW_SAVE_MANAGEMENT, ROW_RETURN_TO_TITLE})
    EXPECT_EQ(PC_MenuRowDimmed(row), 0) << row;
  EXPECT_EQ(PC_MenuRowDimmed(-1), 0);
  EXPECT_EQ(PC_MenuRowDimmed(MENU_ROW_COUNT), 0);
  EXPECT_EQ(Value(ROW_HD_PACK), "NO PACK");
  EXPECT_EQ(Value(ROW_DISC), kOwnSerial);  // the one fallback entry
  EXPECT_EQ(Value(ROW_LANGUAGE), "OFF");

  // Locked rows refuse left, right and confirm, and write nothing.
  const s32 tactical = gTacticalMode;
  for (int row : {ROW_TACTICAL, ROW_HD_PACK, ROW_DISC, ROW_LANGUAGE}) {
    OpenAt(row);
    Press({MENU_RIGHT, MENU_CIRCLE, MENU_LEFT, MENU_CIRCLE});
  }
  EXPECT_EQ(gTacticalMode, tactical);
  EXPECT_EQ(gHdPackOption, 0);
  EXPECT_EQ(gMenuOverlay.discSel, 0);
  EXPECT_EQ(Ini(), "");

  // At the title TACTICAL MODE works and RETURN TO TITLE is the locked one.
  gState.primary = 51;
  EXPECT_EQ(PC_MenuRowDimmed(ROW_TACTICAL), 0);
  EXPECT_NE(PC_MenuRowDimmed(ROW_RETURN_TO_TITLE), 0);
  OpenAt(ROW_TACTICAL);
  Press({MENU_CIRCLE});
  EXPECT_EQ(gTacticalMode, tactical ? 0 : 1);
  EXPECT_NE(Ini().find("[tactical]\nKS_TACTICAL=" + std::string(tactical ? "0" : "1") + "\n"), std::string::npos)
      << Ini();
  OpenAt(ROW_RETURN_TO_TITLE);
  Press({MENU_CIRCLE});
  EXPECT_EQ(PC_MenuPage(), MENU_PAGE_OPTIONS);
}

TEST_F(OptionsOverlay, HdPackRaisesTheScalesAndFallsWhenEitherDrops) {
  ValidHdPack();
  gInternalScale = 1;
  gGpuScale = 1;
  OpenAt(ROW_HD_PACK);
  Press({MENU_RIGHT});
  EXPECT_EQ(gHdPackOption, 1);
  EXPECT_EQ(Value(ROW_INTERNAL_RES), "X2");
  EXPECT_EQ(Value(ROW_WINDOW_SCALE), "X2");
  EXPECT_EQ(Ini(), "\n[video]\nKS_INTERNAL_SCALE=2\nKS_SCALE=2\nKS_HDPACK=1\n");

  struct Case {
    const char* what;
    int row;
    int action;
    bool fullscreenFirst;
  } cases[] = {
      {"INTERNAL RES to OFF", ROW_INTERNAL_RES, MENU_LEFT, false},
      {"WINDOW SCALE to X1 in a window", ROW_WINDOW_SCALE, MENU_LEFT, false},
      {"leaving fullscreen at X1", ROW_FULLSCREEN, MENU_LEFT, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PC_MenuRowAction(ROW_HD_PACK, 1);
    PC_MenuRowAction(ROW_INTERNAL_RES, 2);
    PC_MenuRowAction(ROW_WINDOW_SCALE, 2);
    if (c.fullscreenFirst) {
      PC_MenuRowAction(ROW_FULLSCREEN, 1);
      PC_GpuSetWindowScale(1);  // chosen while fullscreen, kept for the window
    }
    ASSERT_EQ(gHdPackOption, 1);
    OpenAt(c.row);
    Press({c.action});
    EXPECT_EQ(gHdPackOption, 0);
    EXPECT_NE(Ini().find("KS_HDPACK=0\n"), std::string::npos) << Ini();
    EXPECT_EQ(Ini().find("KS_HDPACK=1"), std::string::npos) << Ini();
  }
}

// The demo's kestrune.ini starts consistent with its HD pack: the pack is on
// and stays on through the overlay's changes of the other rows (its first
// change used to switch it off); a second write keeps the player's file.
TEST_F(OptionsOverlay, DemoIniKeepsTheHdPackOnThroughTheOtherRows) {
  kstest::ScopedEnv hd{"KS_HDPACK", nullptr}, res{"KS_INTERNAL_SCALE", nullptr}, scale{"KS_SCALE", nullptr},
      full{"KS_FULLSCREEN", nullptr};
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoIni(deploy.path(), &err)) << err;
  const int edition = kJapanese ? 2 : 1;
  const std::string pack = ksdisc::DemoHdPackDir(deploy.path(), edition);
  std::filesystem::create_directories(pack + "/backgrounds");
  ASSERT_TRUE(kshdpack::WriteManifest(pack, ksdisc::DemoHdPackSerial(edition), &err)) << err;
  // As the start reads them: the file, the pack, the window settings.
  PC_Config();
  gHdPack = {};
  PC_HdPackProbe();
  PC_GpuReadWindowSettings();
  ASSERT_EQ(PC_HdPackValid(), 1);
  ASSERT_EQ(gHdPackOption, 1);
  struct Case {
    const char* what;
    int row;
    int action;
  } cases[] = {
      {"WINDOW SCALE up", ROW_WINDOW_SCALE, MENU_RIGHT},
      {"WINDOW SCALE back down", ROW_WINDOW_SCALE, MENU_LEFT},
      {"INTERNAL RES up", ROW_INTERNAL_RES, MENU_RIGHT},
      {"FULLSCREEN on", ROW_FULLSCREEN, MENU_RIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenAt(c.row);
    Press({c.action});
    EXPECT_EQ(gHdPackOption, 1);
    EXPECT_EQ(Ini().find("KS_HDPACK=0"), std::string::npos) << Ini();
  }
  const std::string changed = Ini();
  ASSERT_TRUE(ksdisc::WriteDemoIni(deploy.path(), &err)) << err;
  EXPECT_EQ(Ini(), changed);
}

TEST_F(OptionsOverlay, RangeEndsTogglesAndWhatReachesTheFile) {
  gInternalScale = 4;
  OpenAt(ROW_INTERNAL_RES);
  Press({MENU_RIGHT});  // already X4
  EXPECT_EQ(gInternalScale, 4);
  EXPECT_EQ(Ini(), "");
  Press({MENU_CIRCLE});  // confirm wraps
  EXPECT_EQ(Value(ROW_INTERNAL_RES), "OFF");
  EXPECT_NE(Ini().find("KS_INTERNAL_SCALE=1\n"), std::string::npos);

  gCamInvertX = 0;
  OpenAt(ROW_CAMERA_X);
  Press({MENU_LEFT});  // already off: nothing written
  EXPECT_EQ(Ini().find("KS_CAM_INVERT_X"), std::string::npos);
  Press({MENU_RIGHT});
  EXPECT_EQ(gCamInvertX, 1);
  EXPECT_EQ(Value(ROW_CAMERA_X), "INVERTED");
  const std::string once = Ini();
  Press({MENU_RIGHT});
  EXPECT_EQ(Ini(), once);
  EXPECT_NE(once.find("[camera]\nKS_CAM_INVERT_X=1\n"), std::string::npos) << once;

  gButtonLabelStyle = 1;
  OpenAt(ROW_BUTTON_LABELS);
  Press({MENU_CIRCLE});  // XBOX wraps to PLAYSTATION
  EXPECT_EQ(Value(ROW_BUTTON_LABELS), "PLAYSTATION");
  EXPECT_NE(Ini().find("[controls]\nKS_BUTTON_LABELS=0\n"), std::string::npos);
}

// A full or failing disk at each file operation of a settings write: the
// row goes back to what the file holds and the message line says why
// (standard error names the file); the folder's sync, after the rename,
// leaves the new value, said to be not synced.
TEST_F(OptionsOverlay, AFailedSettingsWriteShowsTheFilesValueAndWhy) {
  const std::string before = "[video]\nKS_SCALE=2\n", after = "[video]\nKS_SCALE=3\n";
  std::vector<kstools::FileFaults::Op> ops;
  {
    kstest::WriteFile(deploy / "kestrune.ini", before);
    kstools::FileFaults recorder(kstools::FileFaults::Action::None, 0, true);
    OpenAt(ROW_WINDOW_SCALE);
    Press({MENU_RIGHT});
    ops = recorder.Log();
  }
  ASSERT_EQ(Ini(), after);
  ASSERT_FALSE(ops.empty());
  ASSERT_EQ(ops.back().name, "syncFolder");
  const struct {
    int error;
    const char* said;
  } errors[] = {{ENOSPC, "SETTING NOT SAVED: DISK FULL"}, {EIO, "SETTING NOT SAVED: DISK ERROR"}};
  for (const auto& e : errors) {
    for (std::size_t k = 1; k <= ops.size(); ++k) {
      const std::string where = std::string(e.said) + " at " + ops[k - 1].name + " " + std::to_string(k);
      kstest::WriteFile(deploy / "kestrune.ini", before);
      PC_MenuRowAction(ROW_WINDOW_SCALE, 2);
      OpenAt(ROW_WINDOW_SCALE);
      testing::internal::CaptureStderr();
      {
        kstools::FileFaults faults(kstools::FileFaults::Action::Fail, static_cast<long>(k), false, e.error);
        Press({MENU_RIGHT});
      }
      const std::string log = testing::internal::GetCapturedStderr();
      const bool last = k == ops.size();
      EXPECT_EQ(Ini(), last ? after : before) << where;
      EXPECT_EQ(Value(ROW_WINDOW_SCALE), last ? "X3" : "X2") << where;
      EXPECT_EQ(gGpuScale, last ? 3 : 2) << where;
      EXPECT_STREQ(PC_MenuSettingsText(), last ? "SETTING SAVED, NOT SYNCED" : e.said) << where;
      EXPECT_EQ(log.rfind("PC_Config: kestrune.ini ", 0), 0u) << where << ": " << log;
      EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << where << ": " << log;
    }
  }
  // The next change that reaches the file clears the line.
  Press({MENU_LEFT});
  EXPECT_STREQ(PC_MenuSettingsText(), "");
  EXPECT_EQ(Ini(), before);
}

// A row that goes back runs its handler again, but none of the rows that
// handler would raise: HD PACK's cascade, failing, leaves every row as the
// file has it.
TEST_F(OptionsOverlay, AFailedCascadeChangesNoOtherRow) {
  ValidHdPack();
  PC_MenuRowAction(ROW_HD_PACK, 1);
  PC_MenuRowAction(ROW_INTERNAL_RES, 2);
  ASSERT_EQ(Ini(), "\n[video]\nKS_INTERNAL_SCALE=2\nKS_HDPACK=1\n");
  // INTERNAL RES to OFF is written; HD PACK's fall to OFF is not, and HD
  // PACK going back to ON must not raise INTERNAL RES again.
  long firstWrite = 0;
  {
    kstools::FileFaults counter;
    PC_MenuRowAction(ROW_INTERNAL_RES, 2);  // the same value: one write
    firstWrite = counter.Count();
  }
  OpenAt(ROW_INTERNAL_RES);
  {
    kstools::FileFaults faults(kstools::FileFaults::Action::Fail, firstWrite + 1, false, ENOSPC);
    Press({MENU_LEFT});
  }
  EXPECT_EQ(Value(ROW_INTERNAL_RES), "OFF");
  EXPECT_EQ(gHdPackOption, 1);
  EXPECT_EQ(Ini(), "\n[video]\nKS_INTERNAL_SCALE=1\nKS_HDPACK=1\n");
  EXPECT_STREQ(PC_MenuSettingsText(), "SETTING NOT SAVED: DISK FULL");
}

// The DISC row writes its region and serial in one replacement: a failure
// leaves both, and the row, as they were.
TEST_F(OptionsOverlay, AFailedDiscChoiceKeepsBothKeysAndTheRow) {
  kstest::ScopedEnv u("KS_DISC_ID_US", "SLUS-93120"), j("KS_DISC_ID_JP", "SLPM-99214"),
      b("KS_DISC_BOOTED", kOwnSerial.c_str());
  const std::string before = "[region]\nKS_REGION=" + std::string(kJapanese ? "jp" : "us") + "\nKS_DISC_ID=" +
                             kOwnSerial + "\n";
  long ops = 0;
  {
    // The operations of a write of both keys.
    kstest::WriteFile(deploy / "kestrune.ini", before);
    const ConfigSetting keys[] = {{"KS_REGION", "xx"}, {"KS_DISC_ID", "x"}};
    kstools::FileFaults counter;
    ASSERT_EQ(PC_ConfigWriteKeys("region", keys, 2), kConfigWritten);
    ops = counter.Count();
  }
  kstest::WriteFile(deploy / "kestrune.ini", before);
  OpenAt(ROW_DISC);
  for (long k = 1;; ++k) {
    {
      kstools::FileFaults faults(kstools::FileFaults::Action::Fail, k);
      Press({kJapanese ? MENU_LEFT : MENU_RIGHT});
    }
    if (k == ops) break;  // the last is the folder's sync, after the rename
    EXPECT_EQ(Ini(), before) << k;
    EXPECT_EQ(Value(ROW_DISC), kOwnSerial) << k;
    EXPECT_STREQ(PC_MenuSettingsText(), "SETTING NOT SAVED: DISK ERROR") << k;
  }
  const std::string other = kJapanese ? "SLUS-93120" : "SLPM-99214";
  EXPECT_EQ(Value(ROW_DISC), other + " *");
  EXPECT_EQ(Ini(), "[region]\nKS_REGION=" + std::string(kJapanese ? "us" : "jp") + "\nKS_DISC_ID=" + other + "\n");
  EXPECT_STREQ(PC_MenuSettingsText(), "SETTING SAVED, NOT SYNCED");
}

TEST_F(OptionsOverlay, WindowScaleInFullscreenLeavesFullscreen) {
  gGpuFullscreen = 1;
  PC_MenuOpen();
  EXPECT_NE(PC_MenuRowDimmed(ROW_WINDOW_SCALE), 0);
  EXPECT_EQ(PC_MenuRowDimmed(ROW_FULLSCREEN), 0);
  OpenAt(ROW_WINDOW_SCALE);
  Press({MENU_RIGHT});
  EXPECT_EQ(gGpuScale, 3);
  EXPECT_EQ(gGpuFullscreen, 0);
  EXPECT_EQ(Ini(), "\n[video]\nKS_SCALE=3\nKS_FULLSCREEN=0\n");
}

TEST_F(OptionsOverlay, InternalResBeforeAWindowShowsItsNumber) {
  gInternalScale = -1;  // no window opened yet
  EXPECT_EQ(Value(ROW_INTERNAL_RES), "-1");
  OpenAt(ROW_INTERNAL_RES);
  Press({MENU_RIGHT});
  EXPECT_EQ(Value(ROW_INTERNAL_RES), "OFF");
}

TEST_F(OptionsOverlay, DiscRowMarksTheChoiceForTheNextStart) {
  kstest::ScopedEnv u("KS_DISC_ID_US", "SLUS-93120"), j("KS_DISC_ID_JP", "SLPM-99214"),
      b("KS_DISC_BOOTED", kOwnSerial.c_str());
  OpenAt(ROW_DISC);
  EXPECT_EQ(PC_MenuRowDimmed(ROW_DISC), 0);
  EXPECT_EQ(Value(ROW_DISC), kOwnSerial);  // the running disc: no marker
  Press({kJapanese ? MENU_LEFT : MENU_RIGHT});
  const std::string other = kJapanese ? "SLUS-93120" : "SLPM-99214";
  EXPECT_EQ(Value(ROW_DISC), other + " *");
  EXPECT_EQ(Ini(), "\n[region]\nKS_REGION=" + std::string(kJapanese ? "us" : "jp") + "\nKS_DISC_ID=" + other + "\n");
  // The choice holds over a closing and the next opening.
  PC_MenuToggle();
  PC_MenuToggle();
  EXPECT_EQ(Value(ROW_DISC), other + " *");
  EXPECT_EQ(PC_MenuRowWidestValue(ROW_DISC), other + " *");
}

TEST_F(OptionsOverlay, LanguageLabelsFoldTheNamesAndMarkThePendingChoice) {
  kstest::ScopedEnv u("KS_DISC_ID_US", "SLUS-93120");  // a disc whose edition takes packs
  AddPack("fr", "Fran\xC3\xA7" "ais");
  AddPack(std::string("bad\x01") + "name", "Bad");  // its name would break kestrune.ini
  kstest::ScopedEnv active("KS_LANG", "fr");
  OpenAt(ROW_LANGUAGE);
  ASSERT_EQ(gMenuOverlay.langCount, 1);
  EXPECT_EQ(PC_MenuRowDimmed(ROW_LANGUAGE), 0);
  // The Japanese edition runs no pack: every chosen pack is pending there.
  EXPECT_EQ(Value(ROW_LANGUAGE), kJapanese ? "OFF" : "FRANCAIS");
  Press({kJapanese ? MENU_RIGHT : MENU_LEFT});
  if (kJapanese) {
    EXPECT_EQ(Value(ROW_LANGUAGE), "FRANCAIS *");
    EXPECT_NE(Ini().find("[language]\nKS_LANG=fr\n"), std::string::npos) << Ini();
    Press({MENU_LEFT});
  } else {
    EXPECT_EQ(Value(ROW_LANGUAGE), "OFF *");
  }
  EXPECT_NE(Ini().find("[language]\nKS_LANG=\n"), std::string::npos) << Ini();
}

TEST_F(OptionsOverlay, FoldingKeepsWhatTheFontCanShow) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Fran\xC3\xA7" "ais", "FRANCAIS"},
      {"\xC3\x80\xC3\x9F\xC3\xBF", "A_Y"},             // the table's first, sharp s, last
      {"caf\xC3\xA9 \xC2\xA9 2", "CAFE  2"},           // U+00A9 dropped with both bytes
      {"\xE6\x97\xA5ja", "JA"},                        // other bytes dropped one by one
      {"ab\xC3", "AB"},                                // a lead byte at the end ends the name
      {"x\xC3" "y", "XY"},                             // a lead byte without its second byte
      {"abcdefghijklmnopqrstuvwxyz0123", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},  // 26 at most
  };
  for (const Case& c : cases) {
    char out[MENU_LANG_FOLDED_MAX + 1];
    PC_MenuFoldName(c.in, out);
    EXPECT_STREQ(out, c.out) << c.in;
  }
}

TEST_F(OptionsOverlay, WidestValuesCoverEachRowsRange) {
  ValidHdPack();
  struct Case {
    int row;
    const char* widest;  // null: an action row
  } cases[] = {{ROW_TACTICAL, "OFF"},       {ROW_HD_PACK, "OUTDATED PACK"}, {ROW_INTERNAL_RES, "OFF"},
               {ROW_WINDOW_SCALE, "X8"},     {ROW_CAMERA_Y, "INVERTED"},   {ROW_BUTTON_LABELS, "PLAYSTATION"},
               {ROW_SAVE_MANAGEMENT, nullptr}, {ROW_RETURN_TO_TITLE, nullptr}, {-1, nullptr}, {12, nullptr}};
  for (const Case& c : cases) {
    const char* got = PC_MenuRowWidestValue(c.row);
    if (!c.widest) EXPECT_EQ(got, nullptr) << c.row;
    else EXPECT_STREQ(got, c.widest) << c.row;
  }
  const char* label = "x";
  const char* value = "x";
  EXPECT_EQ(PC_MenuRowValueText(12, &label, &value), 0);
  EXPECT_STREQ(label, "");
  EXPECT_EQ(value, nullptr);
}

TEST_F(OptionsOverlay, ReturnToTitleIsCarriedOutByTheNextPass) {
  gState.primary = 31;
  gState.secondary = gState.state3 = gState.state4 = 5;
  gState.inEvent = 1;
  gMenuCameraLock = gSceneCameraLock = 1;
  OpenAt(ROW_RETURN_TO_TITLE);
  Press({MENU_CIRCLE});
  EXPECT_STREQ(PC_MenuConfirmText(), "RETURN TO TITLE?");
  EXPECT_STREQ(PC_MenuConfirmDetail(), "UNSAVED PROGRESS LOST");
  Press({MENU_DOWN, MENU_CIRCLE});  // CANCEL
  EXPECT_EQ(PC_MenuPage(), MENU_PAGE_OPTIONS);
  Press({MENU_CIRCLE, MENU_CROSS});
  EXPECT_EQ(PC_MenuPage(), MENU_PAGE_OPTIONS);
  CheckReturnToTitle();
  EXPECT_EQ(gState.primary, 31u);  // nothing was confirmed

  Press({MENU_CIRCLE, MENU_CIRCLE});
  EXPECT_EQ(PC_MenuIsOpen(), 0);
  EXPECT_EQ(gState.primary, 31u);  // not before the pass
  CheckReturnToTitle();
  EXPECT_EQ(gState.primary, 51u);
  EXPECT_EQ(gState.secondary, 0u);
  EXPECT_EQ(gState.state3, 0);
  EXPECT_EQ(gState.state4, 0u);
  EXPECT_EQ(gState.state7, 1u);
  EXPECT_EQ(gState.inEvent, 0);
  EXPECT_EQ(gMenuCameraLock, 0);
  EXPECT_EQ(gSceneCameraLock, 0);
  gState.primary = 7;
  CheckReturnToTitle();  // taken once
  EXPECT_EQ(gState.primary, 7u);

  // The title's demonstration holds nothing of the player's to lose; the
  // dojo's trial, in the same state on maps 0..5, does.
  struct Case {
    u8 map;
    const char* detail;
  } cases[] = {{8, ""}, {0, "UNSAVED PROGRESS LOST"}, {5, "UNSAVED PROGRESS LOST"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "map " << int(c.map));
    gState.primary = 27;
    gState.mapNum = c.map;
    OpenAt(ROW_RETURN_TO_TITLE);
    Press({MENU_CIRCLE});
    EXPECT_STREQ(PC_MenuConfirmText(), "RETURN TO TITLE?");
    EXPECT_STREQ(PC_MenuConfirmDetail(), c.detail);
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
