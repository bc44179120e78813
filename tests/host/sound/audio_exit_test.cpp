// Every way out of the program closes the sound device, through OpenAL Soft
// itself with its wave writer as the device: the quit dialog, Escape, the
// window's close and a fatal dialog each leave a WAV file whose RIFF and data
// sizes are filled in, and OpenAL Soft reports no device left open. A device
// that cannot open (a wave file nowhere, an ALSA device that does not exist)
// is one line on standard error, not the libraries' own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/edition.h"
#include "host/present/window.h"
#include "host/sound/al_backend.h"
#include "host/sound/ss_audio.h"
#include "host/start/fatal_error.h"
#include "logic/core/game_state.h"
#include "pc/menu/options_overlay.h"
#include "pc/menu/overlay_state.h"
#include "tests/support/test_support.h"

#define AudioExit KS_EDITION_NAME(AudioExit)

namespace KS_EDITION_NS {
namespace {

// The folder of the WAV and the OpenAL Soft configuration. A death test's
// child runs the test again from its start: it finds the parent's folder in
// the environment and writes its WAV there.
constexpr const char* kFolderVariable = "KS_TEST_AUDIO_EXIT_DIR";

class AudioExit : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* inherited = std::getenv(kFolderVariable)) {
      folder_ = inherited;
    } else {
      own_ = std::make_unique<kstest::TempDir>();
      folder_ = own_->path();
      setenv(kFolderVariable, folder_.c_str(), 1);
    }
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // no fatal dialog box either
  }
  void TearDown() override {
    if (own_) unsetenv(kFolderVariable);
  }

  std::string Wav(int n) const { return folder_ + "/out" + std::to_string(n) + ".wav"; }
  // The wave writer's file for the next device opened.
  void WriteInto(int n) const { Configure(n, "[wave]\nfile=" + Wav(n) + "\n"); }
  // OpenAL Soft's configuration for the next device opened.
  void Configure(int n, const std::string& text) const {
    const std::string conf = folder_ + "/alsoft" + std::to_string(n) + ".conf";
    kstest::WriteFile(conf, text);
    setenv("ALSOFT_CONF", conf.c_str(), 1);
  }

  std::unique_ptr<kstest::TempDir> own_;
  std::string folder_;
};

// The sound as the boot starts it, with a few blocks mixed into the device.
void StartSound() {
  gAlBackend = &PC_AL_OPENAL;
  SsInit();
  if (!gAlDevice) {
    std::fprintf(stderr, "no sound device\n");
    std::_Exit(3);
  }
  for (int i = 0; i < 8; ++i) AudioUpdate();
}

// An SDL event in the queue that the window's pump reads.
void PushEvent(const SDL_Event& e) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Event copy = e;
  SDL_PushEvent(&copy);
}

u32 Le32(const std::string& b, std::size_t at) {
  return static_cast<u32>(static_cast<u8>(b[at]) | static_cast<u8>(b[at + 1]) << 8 |
                          static_cast<u8>(b[at + 2]) << 16 | static_cast<u32>(static_cast<u8>(b[at + 3])) << 24);
}

TEST_F(AudioExit, EveryExitPathLeavesAWholeWaveFile) {
  struct Case {
    const char* name;
    void (*leave)();
    int status;
  } cases[] = {
      {"the quit dialog",
       [] {
         PC_MenuOpen();
         PC_MenuConfirm(CONFIRM_QUIT);
         PC_MenuInput(MENU_DOWN);  // "YES, QUIT"
         PC_MenuInput(MENU_CIRCLE);
       },
       0},
      {"Escape during the first movie",
       [] {
         gState.primary = 10;
         gState.movieIdx = 0;
         SDL_Event e{};
         e.type = SDL_KEYDOWN;
         e.key.keysym.sym = SDLK_ESCAPE;
         PushEvent(e);
         PumpEvents();
       },
       0},
      {"the window's close",
       [] {
         SDL_Event e{};
         e.type = SDL_QUIT;
         PushEvent(e);
         PumpEvents();
       },
       0},
      {"a fatal dialog", [] { ShowFatalError("Kestrune - test", "a fatal error", "nowhere"); }, 1},
  };
  // All the runs first: a death test's child runs this test again up to its
  // own statement, and must meet no check (nor touch an earlier run's file)
  // on the way. The folder is new for each run of the test.
  int n = 0;
  for (const Case& c : cases) {
    WriteInto(n++);
    EXPECT_EXIT(
        {
          StartSound();
          c.leave();
          std::fprintf(stderr, "still running\n");
          std::_Exit(4);
        },
        testing::ExitedWithCode(c.status), testing::Not(testing::HasSubstr("not closed")))
        << c.name;
  }
  n = 0;
  for (const Case& c : cases) {
    const std::string b = kstest::ReadFile(Wav(n++));
    ASSERT_GE(b.size(), 44u) << c.name;
    EXPECT_EQ(b.compare(0, 4, "RIFF"), 0) << c.name;
    EXPECT_EQ(Le32(b, 4), b.size() - 8) << c.name;
    // The chunks after "WAVE": the data chunk runs to the file's end.
    std::size_t at = 12;
    while (at + 8 <= b.size() && b.compare(at, 4, "data") != 0) at += 8 + Le32(b, at + 4);
    ASSERT_LE(at + 8, b.size()) << c.name << ": no data chunk";
    EXPECT_EQ(Le32(b, at + 4), b.size() - at - 8) << c.name;
  }
}

TEST_F(AudioExit, ADeviceThatCannotOpenIsOneLine) {
  struct Case {
    const char* driver;
    std::string conf;
  } cases[] = {
      {"wave", "[wave]\nfile=" + folder_ + "/no such folder/out.wav\n"},
      {"alsa", "[alsa]\ndevice=ks-no-such-device\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    setenv("ALSOFT_DRIVERS", c.driver, 1);
    Configure(n++, c.conf);
    unsetenv("KS_VERBOSE");
    EXPECT_EXIT(
        {
          gAlBackend = &PC_AL_OPENAL;
          SsInit();
          std::_Exit(gAlDevice ? 3 : 0);
        },
        testing::ExitedWithCode(0),
        testing::StrEq("[sound] no audio device could be opened -- the game goes on without sound (KS_VERBOSE=1 shows "
                       "the audio library's messages)\n"))
        << c.driver;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
