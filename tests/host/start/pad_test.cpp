/*
 * Tests the pad layer: how held directions repeat at a rate set by the frame mode, how the input
 * lock silences the gated words, which key sets which bit, the label-style and camera-inversion
 * switches read from the environment, the options overlay that SELECT+START opens and that hides
 * input from the game, and ESC through the event pump. Keys are written straight into SDL's
 * keyboard state and a virtual controller supplies buttons and axes; each test then calls PadRead
 * or ReadPadRepeat and checks the returned word or the globals they set. The pad code keeps state
 * between reads, so tests reset globals such as gPadHeld and gPadConfigRead themselves before each
 * case.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "base/edition.h"
#include "host/present/window.h"
#include "host/start/pad.h"
#include "logic/core/game_state.h"
#include "pc/menu/options_overlay.h"
#include "pc/menu/overlay_state.h"
#include "tests/host/start/pad_input.h"
#include "tests/support/test_support.h"

#define PadRepeat KS_EDITION_NAME(PadRepeat)
#define PadWordMap KS_EDITION_NAME(PadWordMap)
#define PadOverlay KS_EDITION_NAME(PadOverlay)
#define PadController KS_EDITION_NAME(PadController)

namespace KS_EDITION_NS {
namespace {

using kstest::ScopedEnv;
using kstest::SetKey;
using kstest::VirtualController;

// A key held over the half-open frame range [from, to); two holds of one key with a gap between
// them make a release and a new press.
struct Hold {
  SDL_Scancode key;
  int from, to;  // held in frames [from, to)
};

// Each case lists the frames where c.bits shows in gPadPressed over 40 frames. At 60 fps RIGHT
// pressed at frame 0 repeats first at 20, then every 3 frames: 23, 26 and so on up to 38. When S
// goes down at frame 10 the count restarts from there, so the first repeat moves to 30; S released
// at frame 5 moves it to 25.
TEST(PadRepeat, HeldDirectionRepeatsAtTheRateOfTheFrameMode) {
  struct Case {
    const char* what;
    u8 frameRateMode;
    std::vector<Hold> holds;
    u32 bits;
    std::vector<int> expected;
  } cases[] = {
      {"60 fps: 20th frame, then every 3", 0, {{SDL_SCANCODE_RIGHT, 0, 40}}, PAD_RIGHT, {0, 20, 23, 26, 29, 32, 35, 38}},
      {"30 fps: 10th frame, then every 2", 2, {{SDL_SCANCODE_RIGHT, 0, 20}}, PAD_RIGHT, {0, 10, 12, 14, 16, 18}},
      {"another key pressed restarts the count", 0,
       {{SDL_SCANCODE_RIGHT, 0, 40}, {SDL_SCANCODE_S, 10, 40}}, PAD_RIGHT, {0, 30, 33, 36, 39}},
      {"another key released restarts the count", 0,
       {{SDL_SCANCODE_RIGHT, 0, 40}, {SDL_SCANCODE_S, 0, 5}}, PAD_RIGHT, {0, 25, 28, 31, 34, 37}},
      {"face buttons never repeat", 0, {{SDL_SCANCODE_S, 0, 40}}, PAD_CROSS, {0}},
      {"released and pressed again", 0,
       {{SDL_SCANCODE_UP, 0, 3}, {SDL_SCANCODE_UP, 5, 30}}, PAD_UP, {0, 5, 25, 28}},
  };
  for (const Case& c : cases) {
    gState.frameRateMode = c.frameRateMode;
    // Clearing gPadHeld makes frame 0 of each case a fresh press rather than the continuation of
    // the previous case's last held word.
    gPadHeld = 0;
    std::vector<int> got;
    for (int f = 0; f < 40; f++) {
      // All three keys the cases use are set every frame, so a key not in this case's holds is
      // forced up.
      for (SDL_Scancode k : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_S, SDL_SCANCODE_UP}) {
        bool down = false;
        for (const Hold& h : c.holds) down |= h.key == k && f >= h.from && f < h.to;
        SetKey(k, down);
      }
      ReadPadRepeat();
      // gPadPressed carries both the first press and each repeat pulse; a frame is recorded when
      // any bit of c.bits is in it.
      if (gPadPressed & c.bits) got.push_back(f);
    }
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(PadRepeat, GatedWordsAreSilentWhileInputIsLocked) {
  SetKey(SDL_SCANCODE_DOWN, true);
  SetKey(SDL_SCANCODE_LEFTBRACKET, true);
  // While locked, the plain words still see DOWN and EXTRA1 but all four gated words stay zero.
  // EXTRA1 lies above bit 16, so the ext words hold it shifted down.
  gInputLocked = 1;
  ReadPadRepeat();
  EXPECT_EQ(gPadHeld, PAD_DOWN | PAD_EXTRA1);
  EXPECT_EQ(gPadPressed, PAD_DOWN | PAD_EXTRA1);
  EXPECT_EQ(gPadExtHeld, PAD_EXTRA1 >> 16);
  EXPECT_EQ(gPadExtPressed, PAD_EXTRA1 >> 16);
  EXPECT_EQ(gGatedPadHeld | gGatedPadPressed | gGatedPadExtHeld | gGatedPadExtPressed, 0u);
  gInputLocked = 0;
  // After unlocking, the gated words show what is held, but the press itself was taken by the
  // locked read, so nothing counts as newly pressed.
  ReadPadRepeat();
  EXPECT_EQ(gGatedPadHeld, PAD_DOWN | PAD_EXTRA1);
  EXPECT_EQ(gGatedPadExtHeld, PAD_EXTRA1 >> 16);
  // Held, so not newly pressed any more.
  EXPECT_EQ(gGatedPadPressed, 0u);
  EXPECT_EQ(gGatedPadExtPressed, 0u);
}

// Circle or Cross in gPadPressed counts as an answer even with other bits beside it; Square,
// Triangle or Start alone do not.
TEST(PadRepeat, AnswerPressedIsCircleOrCross) {
  for (u32 pressed : {PAD_CIRCLE, PAD_CROSS, PAD_CIRCLE | PAD_UP}) {
    gPadPressed = pressed;
    EXPECT_EQ(PadAnswerPressed(), 1);
    EXPECT_EQ(PadAnswerPressed2(), 1);
  }
  for (u32 pressed : {0u, PAD_SQUARE, PAD_TRIANGLE | PAD_START}) {
    gPadPressed = pressed;
    EXPECT_EQ(PadAnswerPressed(), 0);
    EXPECT_EQ(PadAnswerPressed2(), 0);
  }
}

TEST(PadWordMap, EachKeySetsItsBit) {
  struct Case {
    SDL_Scancode key;
    u32 bit;
  } cases[] = {
      {SDL_SCANCODE_F, PAD_L2},       {SDL_SCANCODE_R, PAD_R2},          {SDL_SCANCODE_Q, PAD_L1},
      {SDL_SCANCODE_E, PAD_R1},       {SDL_SCANCODE_W, PAD_TRIANGLE},    {SDL_SCANCODE_D, PAD_CIRCLE},
      {SDL_SCANCODE_S, PAD_CROSS},    {SDL_SCANCODE_A, PAD_SQUARE},      {SDL_SCANCODE_RETURN, PAD_START},
      {SDL_SCANCODE_UP, PAD_UP},      {SDL_SCANCODE_RIGHT, PAD_RIGHT},   {SDL_SCANCODE_DOWN, PAD_DOWN},
      {SDL_SCANCODE_LEFT, PAD_LEFT},  {SDL_SCANCODE_COMMA, PAD_SPEED_DOWN}, {SDL_SCANCODE_PERIOD, PAD_SPEED_UP},
      {SDL_SCANCODE_LEFTBRACKET, PAD_EXTRA1}, {SDL_SCANCODE_RIGHTBRACKET, PAD_EXTRA2},
  };
  u32 all = 0;
  for (const Case& c : cases) {
    SetKey(c.key, true);
    // Each key alone must give exactly its own bit, so no key may set two bits.
    EXPECT_EQ(PadRead(0), c.bit) << SDL_GetScancodeName(c.key);
    SetKey(c.key, false);
    all |= c.bit;
  }
  // Everything at once (SELECT aside): bits 9, 10 and 20-31 stay clear.
  for (const Case& c : cases) SetKey(c.key, true);
  EXPECT_EQ(PadRead(1), all);
  // The seventeen bits together fill the low twenty bits apart from those in 0x700.
  EXPECT_EQ(all, 0xFFFFFu & ~0x700u);
  // Escape is not a pad button.
  for (const Case& c : cases) SetKey(c.key, false);
  SetKey(SDL_SCANCODE_ESCAPE, true);
  EXPECT_EQ(PadRead(0), 0u);
}

TEST(PadWordMap, ButtonLabelStyleSwitch) {
  struct Case {
    const char* value;
    int style;
  } cases[] = {{nullptr, 1}, {"0", 0}, {"1", 1}, {"yes", 1}, {"", 1}, {"01", 0}};
  for (const Case& c : cases) {
    ScopedEnv env("KS_BUTTON_LABELS", c.value);
    // Clearing gPadConfigRead makes the next PadRead read the environment again; the style is
    // preset to 1 so that a 0 left by the previous case cannot pass for a result.
    gPadConfigRead = 0;
    gButtonLabelStyle = 1;
    PadRead(0);
    EXPECT_EQ(PC_ButtonLabelStyle(), c.style) << (c.value ? c.value : "unset");
  }
}

class PadOverlay : public ::testing::Test {
 protected:
  // One frame: the keys given are held, every other key of the test is up.
  u32 Read(std::initializer_list<SDL_Scancode> held) {
    for (SDL_Scancode k : {SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN, SDL_SCANCODE_S, SDL_SCANCODE_UP,
                           SDL_SCANCODE_DOWN, SDL_SCANCODE_D, SDL_SCANCODE_W})
      SetKey(k, false);
    for (SDL_Scancode k : held) SetKey(k, true);
    return PadRead(0);
  }
};

TEST_F(PadOverlay, SelectAndStartOpenTheOverlayOnceAndNeverReachTheGame) {
  // SELECT alone yields an empty word and no overlay; adding START opens it, and keeping the combo
  // held for five more reads neither closes it nor sends START as an action.
  EXPECT_EQ(Read({SDL_SCANCODE_SPACE}), 0u);  // SELECT alone is the modifier
  EXPECT_EQ(PC_MenuIsOpen(), 0);
  EXPECT_EQ(Read({SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN}), 0u);
  EXPECT_EQ(PC_MenuIsOpen(), 1);
  for (int i = 0; i < 5; i++) Read({SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN});
  EXPECT_EQ(PC_MenuIsOpen(), 1);
  // START held while SELECT is held sent no START action.
  EXPECT_EQ(gMenuOverlay.actionCount, 0u);
}

TEST_F(PadOverlay, StartWithoutSelectReachesTheGame) {
  EXPECT_EQ(Read({SDL_SCANCODE_RETURN}), PAD_START);
  EXPECT_EQ(Read({SDL_SCANCODE_RETURN, SDL_SCANCODE_S}), PAD_START | PAD_CROSS);
  // SELECT joins: START and SELECT leave the word, cross stays.
  EXPECT_EQ(Read({SDL_SCANCODE_RETURN, SDL_SCANCODE_S, SDL_SCANCODE_SPACE}), 0u);  // opens the overlay
  EXPECT_EQ(PC_MenuIsOpen(), 1);
}

TEST_F(PadOverlay, EachNewPressIsOneActionAndTheGameSeesNothing) {
  // Each new press becomes one overlay action and the game gets 0. With UP still held, adding D
  // only makes D new, so the action is MENU_CIRCLE; UP, D, W and RETURN make four actions in all.
  PC_MenuToggle();
  EXPECT_EQ(Read({SDL_SCANCODE_UP}), 0u);
  EXPECT_EQ(gMenuOverlay.actionCount, 1u);
  EXPECT_EQ(gMenuOverlay.lastAction, MENU_UP);
  // The second read of the same frame sees no edge.
  EXPECT_EQ(Read({SDL_SCANCODE_UP}), 0u);
  EXPECT_EQ(gMenuOverlay.actionCount, 1u);
  Read({SDL_SCANCODE_UP, SDL_SCANCODE_D});
  EXPECT_EQ(gMenuOverlay.lastAction, MENU_CIRCLE);
  Read({SDL_SCANCODE_W});
  EXPECT_EQ(gMenuOverlay.lastAction, MENU_TRIANGLE);
  Read({SDL_SCANCODE_RETURN});
  EXPECT_EQ(gMenuOverlay.lastAction, MENU_START);
  EXPECT_EQ(gMenuOverlay.actionCount, 4u);
}

TEST_F(PadOverlay, ButtonHeldWhenTheOverlayClosesStaysHiddenUntilReleased) {
  enum How { kCombo, kComboPressingCross, kEscape };
  struct Case {
    const char* what;
    How how;
  } cases[] = {{"closed with START+SELECT while cross is held", kCombo},
               {"cross pressed in the frame that closes it", kComboPressingCross},
               {"closed by ESC while cross is held", kEscape}};
  for (const Case& c : cases) {
    // Primary state 3 makes ESC close the overlay instead of quitting, unlike the title test
    // below.
    gState.primary = 3;  // not the title: ESC only closes the overlay
    Read({SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN});
    ASSERT_EQ(PC_MenuIsOpen(), 1) << c.what;
    // In the kComboPressingCross case this frame has cross up, so cross is first pressed in the
    // very frame that closes the overlay.
    Read(c.how == kComboPressingCross ? std::initializer_list<SDL_Scancode>{} : std::initializer_list<SDL_Scancode>{SDL_SCANCODE_S});
    if (c.how == kEscape) {
      PC_MenuOnEscape();
    } else {
      Read({SDL_SCANCODE_S, SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN});
    }
    ASSERT_EQ(PC_MenuIsOpen(), 0) << c.what;
    // After closing, the still-held cross stays masked while a newly pressed DOWN passes; only a
    // frame with nothing held clears the mask, and the next cross reaches the game.
    EXPECT_EQ(Read({SDL_SCANCODE_S}), 0u) << c.what;
    EXPECT_EQ(Read({SDL_SCANCODE_S, SDL_SCANCODE_DOWN}), PAD_DOWN) << c.what;
    EXPECT_EQ(Read({}), 0u);
    EXPECT_EQ(Read({SDL_SCANCODE_S}), PAD_CROSS) << c.what;
  }
}

TEST_F(PadOverlay, EscapeKeyGoesToTheOverlayOncePerPress) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  gState.primary = 3;
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&e);
  PumpEvents();
  EXPECT_EQ(PC_MenuIsOpen(), 1);
  // Key events with the repeat flag set are ignored, so holding ESC neither closes nor reopens;
  // the next fresh press closes it.
  e.key.repeat = 1;  // held: the repeats are ignored
  SDL_PushEvent(&e);
  SDL_PushEvent(&e);
  PumpEvents();
  EXPECT_EQ(PC_MenuIsOpen(), 1);
  e.key.repeat = 0;
  SDL_PushEvent(&e);
  PumpEvents();
  EXPECT_EQ(PC_MenuIsOpen(), 0);
}

TEST_F(PadOverlay, EscapeAtTheTitleQuitsWithStatusZero) {
  // In the child, PumpEvents has to end the process with status 0 itself; the abort after it fails
  // the test if PumpEvents returns.
  EXPECT_EXIT(
      {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        gState.primary = 51;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
        PumpEvents();
        std::abort();
      },
      testing::ExitedWithCode(0), "");
}

// 16000 on any axis sets nothing and 16001 passes, in both directions. The right stick maps to the
// shoulder bits, with Y inverted by default, so up gives L2, even at the axis end of -32768.
TEST(PadController, TriggersAndSticksPassOnlyStrictlyBeyondTheThreshold) {
  VirtualController pad;
  struct Case {
    const char* what;
    SDL_GameControllerAxis axis;
    int value;
    u32 expected;
  } cases[] = {
      {"left trigger at 16000", SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16000, 0},
      {"left trigger at 16001", SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16001, PAD_SPEED_DOWN},
      {"right trigger at 16000", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16000, 0},
      {"right trigger at 16001", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16001, PAD_SPEED_UP},
      {"left stick up -16000", SDL_CONTROLLER_AXIS_LEFTY, -16000, 0},
      {"left stick up -16001", SDL_CONTROLLER_AXIS_LEFTY, -16001, PAD_UP},
      {"left stick down", SDL_CONTROLLER_AXIS_LEFTY, 16001, PAD_DOWN},
      {"left stick left", SDL_CONTROLLER_AXIS_LEFTX, -16001, PAD_LEFT},
      {"left stick right", SDL_CONTROLLER_AXIS_LEFTX, 16001, PAD_RIGHT},
      {"left stick right at 16000", SDL_CONTROLLER_AXIS_LEFTX, 16000, 0},
      {"right stick up: L2 (Y inverted by default)", SDL_CONTROLLER_AXIS_RIGHTY, -16001, PAD_L2},
      {"right stick down: R2", SDL_CONTROLLER_AXIS_RIGHTY, 16001, PAD_R2},
      {"right stick left: L1", SDL_CONTROLLER_AXIS_RIGHTX, -16001, PAD_L1},
      {"right stick right: R1", SDL_CONTROLLER_AXIS_RIGHTX, 16001, PAD_R1},
      {"right stick fully up", SDL_CONTROLLER_AXIS_RIGHTY, -32768, PAD_L2},
  };
  for (const Case& c : cases) {
    // SetAxis has to hit the exact value or the case would test another one; the axis goes back to
    // 0 so that it does not leak into the next case.
    ASSERT_TRUE(pad.SetAxis(c.axis, c.value)) << c.what;
    EXPECT_EQ(PadRead(0), c.expected) << c.what;
    ASSERT_TRUE(pad.SetAxis(c.axis, 0)) << c.what;
  }
}

TEST(PadController, CameraInversionSwitches) {
  // Only "1" inverts: with Y set to "0" or "yes", up gives R2, and with "1" it gives L2; X set to
  // "1" turns left from L1 into R1.
  struct Case {
    const char* invertX;
    const char* invertY;
    int rx, ry;
    u32 expected;
  } cases[] = {
      {nullptr, "0", 0, -16001, PAD_R2},     // up without inversion
      {nullptr, "1", 0, -16001, PAD_L2},
      {nullptr, "yes", 0, -16001, PAD_R2},   // set, but not "1"
      {"1", nullptr, -16001, 0, PAD_R1},     // left, inverted
      {"0", nullptr, -16001, 0, PAD_L1},
  };
  VirtualController pad;
  for (const Case& c : cases) {
    ScopedEnv x("KS_CAM_INVERT_X", c.invertX), y("KS_CAM_INVERT_Y", c.invertY);
    // Forces the inversion switches to be read again for this case's environment.
    gPadConfigRead = 0;
    ASSERT_TRUE(pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, c.rx));
    ASSERT_TRUE(pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, c.ry));
    EXPECT_EQ(PadRead(0), c.expected) << (c.invertX ? c.invertX : "-") << "/" << (c.invertY ? c.invertY : "-");
  }
}

TEST(PadController, ButtonsOrWithTheKeyboardAndVanishWhenUnplugged) {
  struct Case {
    SDL_GameControllerButton button;
    u32 bit;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_UP},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DOWN},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_RIGHT},
      {SDL_CONTROLLER_BUTTON_A, PAD_CROSS},        {SDL_CONTROLLER_BUTTON_B, PAD_CIRCLE},
      {SDL_CONTROLLER_BUTTON_X, PAD_SQUARE},       {SDL_CONTROLLER_BUTTON_Y, PAD_TRIANGLE},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_EXTRA1}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_EXTRA2},
      {SDL_CONTROLLER_BUTTON_START, PAD_START},
  };
  VirtualController pad;
  // The controller's shoulder buttons give EXTRA1 and EXTRA2, not L1 and R1.
  for (const Case& c : cases) {
    pad.SetButton(c.button, true);
    EXPECT_EQ(PadRead(0), c.bit) << SDL_GameControllerGetStringForButton(c.button);
    pad.SetButton(c.button, false);
  }
  // Back is SELECT: the overlay's modifier, never seen by the game.
  pad.SetButton(SDL_CONTROLLER_BUTTON_BACK, true);
  EXPECT_EQ(PadRead(0), 0u);
  // Back is removed from the returned word but kept in gPadPrevWord as PAD_SELECT, where the
  // overlay combo can see it.
  EXPECT_EQ(gPadPrevWord, PAD_SELECT);
  pad.SetButton(SDL_CONTROLLER_BUTTON_BACK, false);

  pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
  SetKey(SDL_SCANCODE_A, true);
  // Controller and keyboard bits are ORed together; after Detach only the key's bit remains and
  // gGameController is null.
  EXPECT_EQ(PadRead(0), PAD_CROSS | PAD_SQUARE);
  pad.Detach();
  EXPECT_EQ(PadRead(0), PAD_SQUARE);
  EXPECT_EQ(gGameController, nullptr);
}

}  // namespace
}  // namespace KS_EDITION_NS
