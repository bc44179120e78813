// Shared by the overlay tests: a deployment folder of its own (kestrune.ini
// is written there), none of the start-up's disc variables, and the
// overlay driven by its actions.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "pc/menu/options_overlay.h"
#include "pc/menu/overlay_state.h"
#include "tests/support/test_support.h"

namespace KS_EDITION_NS {
namespace overlaytest {

class OverlayFolder : public ::testing::Test {
 protected:
  kstest::TempDir deploy;
  kstest::ScopedEnv deployVar{"KS_DEPLOY_DIR", deploy.path().c_str()};
  kstest::ScopedEnv us{"KS_DISC_ID_US", nullptr}, asia{"KS_DISC_ID_ASIA", nullptr}, jp{"KS_DISC_ID_JP", nullptr},
      booted{"KS_DISC_BOOTED", nullptr}, lang{"KS_LANG", nullptr}, langpack{"KS_LANGPACK", nullptr};

  std::string Ini() { return kstest::ReadFile(deploy / "kestrune.ini"); }
  static void Press(std::initializer_list<int> actions) {
    for (int a : actions) PC_MenuInput(a);
  }
  // The cursor moved down from row 0 to `row` of a freshly opened overlay.
  static void OpenAt(int row) {
    PC_MenuOpen();
    for (int i = 0; i < row; i++) PC_MenuInput(MENU_DOWN);
  }
  static std::string Value(int row) {
    const char* label = nullptr;
    const char* value = nullptr;
    PC_MenuRowValueText(row, &label, &value);
    return value ? value : "(null)";
  }
};

}  // namespace overlaytest
}  // namespace KS_EDITION_NS
