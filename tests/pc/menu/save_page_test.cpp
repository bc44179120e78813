// The SAVE MANAGEMENT page and its dialogs on a deployment folder with the
// demo's save files: the status line and the highlight after each answer,
// restores and deletes through their questions, the inspect view, and what
// an empty or failing archive leaves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include "base/edition.h"
#include "host/platform/clock.h"
#include "tests/pc/menu/overlay_fixture.h"
#include "tools/discbuilder/demo_saves.h"

#define SaveManagementPage KS_EDITION_NAME(SaveManagementPage)

namespace KS_EDITION_NS {
namespace {

const std::string kSave = kJapanese ? "BISLPM-99214KS" : "BASLUS-93120KS";
constexpr std::int64_t kMay6 = 1714979289;  // 2024-05-06 07:08:09 UTC

std::int64_t gPageWall = kMay6;
std::int64_t PageWall() { return gPageWall; }

class SaveManagementPage : public overlaytest::OverlayFolder {
 protected:
  kstest::ScopedEnv zone{"TZ", "UTC"};
  std::string demo;

  void SetUp() override {
    tzset();
    std::string err;
    ASSERT_TRUE(ksdisc::WriteDemoSaves(deploy.path(), &err)) << err;
    demo = kstest::ReadFile(Live());
    platform::SetWallClock(PageWall);
    OpenAt(ROW_SAVE_MANAGEMENT);
    Press({MENU_CIRCLE});
    ASSERT_EQ(PC_MenuPage(), MENU_PAGE_SAVES);
  }
  void TearDown() override { platform::SetWallClock(nullptr); }

  std::string Live() { return deploy / ("saves/" + kSave); }
  // A backup a minute after the previous one.
  void BackUp() {
    gPageWall += 60;
    Press({MENU_SQUARE});
  }
  std::string Label(int i) {
    const char* l = PC_MenuBackupLabel(i);
    return l ? l : "(null)";
  }
};

TEST_F(SaveManagementPage, BackUpReportsAndHighlightsTheNewest) {
  EXPECT_EQ(PC_MenuBackupCount(), 0);
  EXPECT_STREQ(PC_MenuStatusText(), "");
  BackUp();
  EXPECT_STREQ(PC_MenuStatusText(), "BACKUP CREATED");
  ASSERT_EQ(PC_MenuBackupCount(), 1);
  EXPECT_EQ(Label(0), "2024-05-06 07:09");
  EXPECT_EQ(PC_MenuBackupIsCurrent(0), 1);
  BackUp();
  Press({MENU_DOWN, MENU_DOWN});  // stops at the last entry
  EXPECT_EQ(PC_MenuBackupSelected(), 1);
  BackUp();
  EXPECT_EQ(PC_MenuBackupCount(), 3);
  EXPECT_EQ(PC_MenuBackupSelected(), 0);
  EXPECT_EQ(Label(0), "2024-05-06 07:11");
  EXPECT_EQ(PC_MenuBackupLabel(3), nullptr);
  EXPECT_EQ(PC_MenuBackupIsCurrent(3), 0);

  ASSERT_EQ(unlink(Live().c_str()), 0);
  Press({MENU_DOWN});
  BackUp();
  EXPECT_STREQ(PC_MenuStatusText(), "BACKUP FAILED");
  EXPECT_EQ(PC_MenuBackupCount(), 3);
  EXPECT_EQ(PC_MenuBackupSelected(), 0);
  EXPECT_EQ(PC_MenuBackupIsCurrent(0), 0);

  // Leaving keeps the status; entering again from OPTIONS empties it.
  Press({MENU_CROSS});
  EXPECT_EQ(PC_MenuPage(), MENU_PAGE_OPTIONS);
  EXPECT_STREQ(PC_MenuStatusText(), "BACKUP FAILED");
  Press({MENU_CIRCLE});  // the cursor was left on SAVE MANAGEMENT
  ASSERT_EQ(PC_MenuPage(), MENU_PAGE_SAVES);
  EXPECT_STREQ(PC_MenuStatusText(), "");
}

TEST_F(SaveManagementPage, DeletingMovesTheHighlightAndEmptiesTheList) {
  for (int i = 0; i < 3; i++) BackUp();
  Press({MENU_DOWN, MENU_DOWN});
  Press({MENU_TRIANGLE});
  ASSERT_EQ(PC_MenuPage(), MENU_PAGE_CONFIRM);
  EXPECT_STREQ(PC_MenuTitle(), "SAVE MANAGEMENT");
  EXPECT_STREQ(PC_MenuConfirmText(), "DELETE THIS BACKUP?");
  EXPECT_STREQ(PC_MenuConfirmDetail(), "2024-05-06 07:09");  // the oldest, highlighted
  Press({MENU_CIRCLE});
  EXPECT_EQ(PC_MenuPage(), MENU_PAGE_SAVES);
  EXPECT_STREQ(PC_MenuStatusText(), "BACKUP DELETED");
  ASSERT_EQ(PC_MenuBackupCount(), 2);
  EXPECT_EQ(PC_MenuBackupSelected(), 1);
  EXPECT_EQ(Label(1), "2024-05-06 07:10");

  Press({MENU_TRIANGLE, MENU_DOWN, MENU_CIRCLE});  // CANCEL
  EXPECT_EQ(PC_MenuBackupCount(), 2);
  for (int i = 0; i < 2; i++) Press({MENU_TRIANGLE, MENU_CIRCLE});
  EXPECT_EQ(PC_MenuBackupCount(), 0);
  EXPECT_EQ(PC_MenuBackupSelected(), 0);
  Press({MENU_TRIANGLE, MENU_CIRCLE, MENU_START});  // nothing to act on
  EXPECT_EQ(PC_MenuPage(), MENU_PAGE_SAVES);
  EXPECT_STREQ(PC_MenuStatusText(), "BACKUP DELETED");
}

TEST_F(SaveManagementPage, RestoreAnswersAndTheirStatus) {
  BackUp();  // the demo file as it is
  std::string changed = demo;
  changed[20] = static_cast<char>(changed[20] ^ 1);  // header padding: still a valid file
  kstest::WriteFile(Live(), changed);

  Press({MENU_CIRCLE});
  EXPECT_STREQ(PC_MenuConfirmText(), "REPLACE CURRENT CARD?");
  EXPECT_EQ(PC_MenuConfirmTextIsWarning(), 1);
  EXPECT_EQ(PC_MenuConfirmOptionCount(), 3);
  Press({MENU_CROSS});  // back to the list, nothing done
  EXPECT_EQ(PC_MenuPage(), MENU_PAGE_SAVES);
  EXPECT_STREQ(PC_MenuStatusText(), "BACKUP CREATED");
  EXPECT_EQ(kstest::ReadFile(Live()), changed);

  Press({MENU_CIRCLE, MENU_DOWN, MENU_CIRCLE});  // RESTORE ONLY
  EXPECT_STREQ(PC_MenuStatusText(), "RESTORE COMPLETE");
  EXPECT_EQ(kstest::ReadFile(Live()), demo);
  EXPECT_EQ(PC_MenuBackupCount(), 1);
  EXPECT_EQ(PC_MenuBackupIsCurrent(0), 1);

  kstest::WriteFile(Live(), changed);
  gPageWall += 60;
  Press({MENU_CIRCLE, MENU_CIRCLE});  // BACK UP THEN RESTORE: the changed file is kept first
  EXPECT_STREQ(PC_MenuStatusText(), "RESTORE COMPLETE");
  EXPECT_EQ(kstest::ReadFile(Live()), demo);
  ASSERT_EQ(PC_MenuBackupCount(), 2);
  EXPECT_EQ(PC_MenuBackupIsCurrent(0), 0);  // the changed file, newest
  EXPECT_EQ(PC_MenuBackupIsCurrent(1), 1);

  // Without a live file nothing can be kept, so nothing is restored.
  ASSERT_EQ(unlink(Live().c_str()), 0);
  gPageWall += 60;
  Press({MENU_CIRCLE, MENU_CIRCLE});
  EXPECT_STREQ(PC_MenuStatusText(), "BACKUP FAILED");
  EXPECT_FALSE(kstest::FileExists(Live()));
}

TEST_F(SaveManagementPage, InspectShowsTheSlotsOrRefusesADamagedBackup) {
  BackUp();
  Press({MENU_START});
  ASSERT_EQ(PC_MenuPage(), MENU_PAGE_INSPECT);
  EXPECT_STREQ(PC_MenuInspectTitle(), "2024-05-06 07:09");
  int used = 0;
  for (int i = 0; i < 3; i++) {
    const char* caption = PC_MenuInspectSlot(i);
    if (!caption) continue;
    used++;
    EXPECT_NE(caption[0], '\0') << i;
    for (const char* p = caption; *p; p++) EXPECT_FALSE(*p >= 'a' && *p <= 'z') << caption;
  }
  EXPECT_GT(used, 0);
  EXPECT_EQ(PC_MenuInspectSlot(3), nullptr);
  Press({MENU_UP, MENU_SQUARE});  // nothing but cross and START leave the view
  EXPECT_EQ(PC_MenuPage(), MENU_PAGE_INSPECT);
  Press({MENU_START});
  EXPECT_EQ(PC_MenuPage(), MENU_PAGE_SAVES);

  // The backup's directory block broken: refused, and the page stays.
  std::string broken = demo;
  const std::size_t directory = kJapanese ? 512 : 384;
  broken[directory + 8] = static_cast<char>(broken[directory + 8] ^ 0x20);
  kstest::WriteFile(deploy / ("saves/.archive/" + kSave + ".20240506-070909"), broken);
  PC_RefreshBackupList();
  ASSERT_EQ(PC_MenuBackupCount(), 1);
  Press({MENU_START});
  EXPECT_EQ(PC_MenuPage(), MENU_PAGE_SAVES);
  EXPECT_STREQ(PC_MenuStatusText(), "INVALID BACKUP");
}

TEST_F(SaveManagementPage, AnUnreadableArchiveKeepsTheOldList) {
  BackUp();
  BackUp();
  // A file where the archive folder should be cannot be listed.
  const std::string archive = deploy / "saves/.archive";
  std::filesystem::remove_all(archive);
  kstest::WriteFile(archive, "");
  PC_RefreshBackupList();
  EXPECT_STREQ(PC_MenuStatusText(), "BACKUP LIST FAILED");
  EXPECT_EQ(PC_MenuBackupCount(), 2);
  EXPECT_EQ(Label(1), "2024-05-06 07:09");
}

}  // namespace
}  // namespace KS_EDITION_NS
