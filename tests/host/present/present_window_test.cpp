// The present path in a real window (Xvfb and Mesa's software OpenGL under
// test.sh): a known frame is presented and the window's pixels are read back
// from the X display, which is what the player sees after the swap. Without
// a display the window cannot open; the run is headless and the tests say so
// and skip.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <sys/file.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/present/present.h"
#include "host/present/window.h"
#include "host/start/pad.h"
#include "host/start/vsync.h"
#include "logic/core/game_state.h"
#include "pc/diag/camera_osd.h"
#include "pc/menu/options_overlay.h"
#include "tests/host/start/pad_input.h"
#include "tests/support/test_support.h"

#define PresentWindow KS_EDITION_NAME(PresentWindow)

namespace KS_EDITION_NS {
namespace {

using kstest::ScopedEnv;
using Rgb = std::array<int, 3>;

constexpr u16 kRed = 0x001F, kGreen = 0x03E0, kBlue = 0x7C00, kWhite = 0x7FFF, kYellow = 0x03FF;
constexpr Rgb kBlack = {0, 0, 0};

Rgb Colour(u16 p) {
  auto widen = [](int c) { return c << 3 | c >> 2; };
  return {widen(p & 31), widen((p >> 5) & 31), widen((p >> 10) & 31)};
}

class PresentWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test main chooses the dummy driver; a window needs the real one.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (!std::getenv("DISPLAY")) {
      testing::internal::CaptureStderr();
      const int opened = PC_GpuOpenWindow(320, 240, "Kestrune");
      const std::string err = testing::internal::GetCapturedStderr();
      EXPECT_EQ(opened, 0);
      EXPECT_NE(err.find("PC_Gpu: SDL video init failed (no display?)"), std::string::npos) << err;
      GTEST_SKIP() << "no DISPLAY: no window could be opened, so this run is headless (" << err.substr(0, err.find('\n'))
                   << "); run under xvfb-run (./test.sh does) to check the window";
    }
    memory_.assign(1024 * 512, 0);
  }

  void Open(const char* scale, const char* fullscreen = nullptr) {
    LockDisplay();
    ScopedEnv s("KS_SCALE", scale), f("KS_FULLSCREEN", fullscreen);
    testing::internal::CaptureStderr();
    const int opened = PC_GpuOpenWindow(320, 240, "Kestrune");
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(opened, 1) << err;
    EXPECT_NE(err.find("PC_Gpu: GL vendor="), std::string::npos) << err;
  }

  // Test programs run in parallel on one X display, and a window that
  // another one covers shows the other's pixels: one window test at a time.
  static void LockDisplay() {
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/kestrune-window-test" + std::getenv("DISPLAY");
    const int fd = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(flock(fd, LOCK_EX), 0);  // held until the process ends
  }

  // Quadrants red, green / blue, white, and a yellow pixel at (1, 0), all
  // relative to the rectangle.
  void Paint(s32 x, s32 y, s32 w, s32 h) {
    for (s32 r = 0; r < h; r++)
      for (s32 c = 0; c < w; c++) {
        const bool right = c >= w / 2, bottom = r >= h / 2;
        memory_[(y + r) * 1024 + x + c] = bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
      }
    memory_[y * 1024 + x + 1] = kYellow;
  }

  void Present(s32 x, s32 y, s32 w, s32 h) { PresentFrame(memory_.data(), 1024, 512, x, y, w, h); }
  // Mesa's software GL learns a new window size at the swap after the
  // resize, so the first frame after it is still drawn at the old size.
  void PresentAfterResize() {
    Present(0, 0, 320, 240);
    Present(0, 0, 320, 240);
  }

  // A screenshot of the window on the X display.
  void ReadWindow() {
    SDL_GL_GetDrawableSize(gGpuWindow, &dw_, &dh_);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(gGpuWindow, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* display = info.info.x11.display;
    XSync(display, False);

    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, dw_, dh_, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    shown_.assign(static_cast<size_t>(dw_) * dh_, {});
    auto channel = [](unsigned long pixel, unsigned long mask) {
      int shift = 0;
      while (mask && !(mask & 1)) {
        mask >>= 1;
        shift++;
      }
      return static_cast<int>((pixel >> shift) & mask);
    };
    for (int y = 0; y < dh_; y++)
      for (int x = 0; x < dw_; x++) {
        const unsigned long p = XGetPixel(image, x, y);
        shown_[static_cast<size_t>(y) * dw_ + x] = {channel(p, image->red_mask), channel(p, image->green_mask),
                                                    channel(p, image->blue_mask)};
      }
    XDestroyImage(image);
  }
  Rgb Shown(int x, int y) const { return shown_[static_cast<size_t>(y) * dw_ + x]; }

  // The painted quadrants fill `view`, each pixel a zoom x zoom block; the
  // window around it is black.
  void ExpectPicture(PresentViewport v, int zoom) {
    ReadWindow();
    ASSERT_FALSE(HasFailure());
    const int right = v.x + v.w - 1, bottom = v.y + v.h - 1;
    EXPECT_EQ(Shown(v.x, v.y), Colour(kRed));
    EXPECT_EQ(Shown(v.x + zoom - 1, v.y + zoom - 1), Colour(kRed));
    EXPECT_EQ(Shown(v.x + zoom, v.y), Colour(kYellow));
    EXPECT_EQ(Shown(v.x + 2 * zoom - 1, v.y + zoom - 1), Colour(kYellow));
    EXPECT_EQ(Shown(v.x + 2 * zoom, v.y), Colour(kRed));
    EXPECT_EQ(Shown(right, v.y), Colour(kGreen));
    EXPECT_EQ(Shown(v.x, bottom), Colour(kBlue));
    EXPECT_EQ(Shown(right, bottom), Colour(kWhite));
    for (int y : {v.y, v.y + v.h / 2, bottom}) {
      if (v.x > 0) {
        EXPECT_EQ(Shown(v.x - 1, y), kBlack) << "left bar, line " << y;
      }
      if (right + 1 < dw_) {
        EXPECT_EQ(Shown(right + 1, y), kBlack) << "right bar, line " << y;
      }
    }
    for (int x : {v.x, v.x + v.w / 2, right}) {
      if (v.y > 0) {
        EXPECT_EQ(Shown(x, v.y - 1), kBlack) << "top bar, column " << x;
      }
      if (bottom + 1 < dh_) {
        EXPECT_EQ(Shown(x, bottom + 1), kBlack) << "bottom bar, column " << x;
      }
    }
  }

  std::vector<u16> memory_;
  std::vector<Rgb> shown_;  // rows top first
  int dw_ = 0, dh_ = 0;
};

TEST_F(PresentWindow, PicturesAreZoomedAndLetterboxedInTheDefaultWindow) {
  Open(nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(gGpuWindow, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  struct Case {
    const char* what;
    s32 x, y, w, h;
    s32 paintedW;  // the part inside video memory
    PresentViewport view;
    int zoom;
  } cases[] = {
      {"native 320 x 240 fills it", 64, 32, 320, 240, 320, {0, 0, 640, 480}, 2},
      {"narrow 256 x 240: bars left and right", 64, 32, 256, 240, 256, {64, 0, 512, 480}, 2},
      {"wide 640 x 240: bars above and below", 0, 0, 640, 240, 640, {0, 120, 640, 240}, 1},
      // Columns 900..1023 exist; reading the rest would run past the end of
      // video memory on the last rows (the address sanitizer would stop it).
      {"past the memory's right edge: clipped to 124 x 240", 900, 272, 320, 240, 124, {196, 0, 248, 480}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Paint(c.x, c.y, c.paintedW, c.h);
    Present(c.x, c.y, c.w, c.h);
    ExpectPicture(c.view, c.zoom);
  }
}

TEST_F(PresentWindow, ScaleThreeWindowZoomsThreeTimes) {
  Open("3");
  int w = 0, h = 0;
  SDL_GetWindowSize(gGpuWindow, &w, &h);
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 720);
  Paint(0, 0, 320, 240);
  Present(0, 0, 320, 240);
  ExpectPicture({0, 0, 960, 720}, 3);
}

TEST_F(PresentWindow, MovieFramesReplaceTheRectangleUntilCleared) {
  Open("2");
  Paint(0, 0, 320, 240);
  // An HD movie frame of 160 x 120 RGB pixels: shown at its own size, zoomed 4.
  std::vector<u8> rgb(160 * 120 * 3);
  for (int i = 0; i < 160 * 120; i++) {
    rgb[i * 3] = static_cast<u8>(i % 160);
    rgb[i * 3 + 1] = static_cast<u8>(i / 160);
    rgb[i * 3 + 2] = 77;
  }
  PC_SetMovieFrameRgb(rgb.data(), 160, 120);
  Present(0, 0, 320, 240);
  ReadWindow();
  EXPECT_EQ(Shown(0, 0), (Rgb{0, 0, 77}));
  EXPECT_EQ(Shown(4 * 7 + 3, 4 * 9), (Rgb{7, 9, 77}));
  EXPECT_EQ(Shown(639, 479), (Rgb{159, 119, 77}));

  // A native movie frame of 80 x 60: zoom 8.
  std::vector<u16> native(80 * 60, kBlue);
  native[1] = kGreen;
  PC_SetMovieFrame15(native.data(), 80, 60);
  Present(0, 0, 320, 240);
  ReadWindow();
  EXPECT_EQ(Shown(7, 7), Colour(kBlue));
  EXPECT_EQ(Shown(8, 0), Colour(kGreen));
  EXPECT_EQ(Shown(16, 0), Colour(kBlue));

  PC_SetMovieFrame15(nullptr, 0, 0);
  Present(0, 0, 320, 240);
  ReadWindow();
  EXPECT_EQ(Shown(2, 0), Colour(kYellow));
}

TEST_F(PresentWindow, BattleSpeedLineAtTheTopRightOnlyAboveSpeedOne) {
  Open("2");
  // "BATTLE SPEED X2" at scale 2 from x = 320 - 4 - 180 = 136, y = 4: the
  // B's top-left block is lit; the 2's top row starts one column in.
  const auto white = Colour(kWhite);
  gState.primary = 3;
  BattleSpeed = 2;
  Present(0, 0, 320, 240);
  ReadWindow();
  EXPECT_EQ(Shown(2 * 136, 2 * 4), white);
  EXPECT_EQ(Shown(2 * 137 + 1, 2 * 5 + 1), white);
  EXPECT_EQ(Shown(2 * 135, 2 * 4), kBlack);
  EXPECT_EQ(Shown(2 * (136 + 14 * 12), 2 * 4), kBlack);
  EXPECT_EQ(Shown(2 * (136 + 14 * 12 + 2), 2 * 4), white);

  BattleSpeed = 1;
  Present(0, 0, 320, 240);
  ReadWindow();
  EXPECT_EQ(Shown(2 * 136, 2 * 4), kBlack);
}

TEST_F(PresentWindow, CameraLineWhenTheSwitchIsPresentWhateverItsValue) {
  ScopedEnv osd("KS_CAM_OSD", "0");
  Open("2");
  Paint(0, 0, 320, 240);
  std::strcpy(gCamOsdText, "PIT:1");
  Present(0, 0, 320, 240);
  ReadWindow();
  // P's top row is 1e: column 0 lit in (32, 255, 32), column 4 darkened.
  EXPECT_EQ(Shown(2 * 2, 2 * 2), (Rgb{32, 255, 32}));
  EXPECT_EQ(Shown(2 * 6, 2 * 2), (Rgb{63, 0, 0}));
  EXPECT_EQ(Shown(2 * 7, 2 * 2), Colour(kRed));  // the gap column is left alone
}

TEST_F(PresentWindow, NoCameraLineWithoutTheSwitch) {
  ScopedEnv osd("KS_CAM_OSD", nullptr);
  Open("2");
  Paint(0, 0, 320, 240);
  std::strcpy(gCamOsdText, "PIT:1");
  Present(0, 0, 320, 240);
  ReadWindow();
  EXPECT_EQ(Shown(2 * 2, 2 * 2), Colour(kRed));
}

TEST_F(PresentWindow, FullscreenSwitchAndLeavingItAtANewScale) {
  // Xvfb has no window manager to carry out desktop fullscreen, so only the
  // request is checked here, not the size of the picture.
  Open("2", "1");
  EXPECT_EQ(gGpuFullscreen, 1);
  EXPECT_TRUE(SDL_GetWindowFlags(gGpuWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  // A scale chosen in fullscreen waits until fullscreen is left.
  PC_GpuSetWindowScale(3);
  PC_GpuSetFullscreen(0);
  EXPECT_FALSE(SDL_GetWindowFlags(gGpuWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  int w = 0, h = 0;
  SDL_GetWindowSize(gGpuWindow, &w, &h);
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 720);
  Paint(0, 0, 320, 240);
  PresentAfterResize();
  ExpectPicture({0, 0, 960, 720}, 3);
}

TEST_F(PresentWindow, ScaleChangeResizesAWindowThatIsNotFullscreen) {
  Open("2");
  PC_GpuSetWindowScale(1);
  int w = 0, h = 0;
  SDL_GetWindowSize(gGpuWindow, &w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  Paint(0, 0, 320, 240);
  PresentAfterResize();
  ExpectPicture({0, 0, 320, 240}, 1);
}

TEST_F(PresentWindow, EscapeDuringAPresentOpensTheOverlayInThatFrame) {
  Open("2");
  gState.primary = 3;
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&e);
  Present(0, 0, 320, 240);
  EXPECT_EQ(PC_MenuIsOpen(), 1);
}

TEST_F(PresentWindow, StartAndSelectOpenTheOverlayOverTheFrame) {
  kstest::TempDir deploy;
  ScopedEnv deployVar("KS_DEPLOY_DIR", deploy.path().c_str());
  Open("2");
  gState.primary = 3;
  Paint(0, 0, 320, 240);
  // The controller's Start and Back are START and SELECT. (The keyboard's
  // state is the X server's here: a key set by hand is reset by the pump.)
  kstest::VirtualController pad;
  pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
  pad.SetButton(SDL_CONTROLLER_BUTTON_BACK, true);
  EXPECT_EQ(PadRead(0), 0u);
  pad.SetButton(SDL_CONTROLLER_BUTTON_START, false);
  pad.SetButton(SDL_CONTROLLER_BUTTON_BACK, false);
  ASSERT_EQ(PC_MenuIsOpen(), 1);
  Present(0, 0, 320, 240);
  ReadWindow();
  // The OPTIONS panel in the middle of the 320 x 240 picture (menu scale 1),
  // zoomed twice: its border over the painted quadrants, then its fill; the
  // picture around it.
  int top = 0;
  while (top < 240 && Shown(300, top) == Colour(kRed)) top++;
  ASSERT_LT(top, 240);
  EXPECT_EQ(top, 2 * ((240 - (12 * 10 + 27)) / 2));
  EXPECT_EQ(Shown(300, top + 1), Shown(300, top));  // one picture row, two window rows
  EXPECT_NE(Shown(300, top + 2), Shown(300, top));  // the fill after the border
  EXPECT_NE(Shown(300, top + 2), Colour(kRed));
  EXPECT_EQ(Shown(0, 0), Colour(kRed));
  EXPECT_EQ(Shown(639, 479), Colour(kWhite));
  // Escape closes it: the next frame is the picture alone.
  PC_MenuOnEscape();
  Present(0, 0, 320, 240);
  ReadWindow();
  EXPECT_EQ(Shown(300, top), Colour(kRed));
}

TEST_F(PresentWindow, ClosingTheWindowEndsTheProcessWithStatusZero) {
  EXPECT_EXIT(
      {
        Open("2");
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        Present(0, 0, 320, 240);
        std::abort();
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(PresentWindow, PresentTimeLineEveryHundredAndTwentyFrames) {
  ScopedEnv timing("KS_PRESENT_TIME", "");
  Open("2");
  testing::internal::CaptureStderr();
  for (int i = 0; i < 119; i++) Present(0, 0, 320, 240);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  testing::internal::CaptureStderr();
  Present(0, 0, 320, 240);
  const std::string line = testing::internal::GetCapturedStderr();
  EXPECT_EQ(line.rfind("[present] convert=", 0), 0u) << line;
  EXPECT_NE(line.find(" osd+ovl="), std::string::npos) << line;
  EXPECT_NE(line.find(" submit+present="), std::string::npos) << line;
  EXPECT_NE(line.find(" ms/frame (120 frames)\n"), std::string::npos) << line;
}

}  // namespace
}  // namespace KS_EDITION_NS
