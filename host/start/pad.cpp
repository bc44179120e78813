/*
 * Builds the game's pad word and the per-frame words derived from it. PadRead ORs the mapped
 * keyboard keys, the first attached game controller's buttons and sticks, and the smoke test's
 * word. It then either turns newly pressed bits into overlay actions and returns 0, or returns the
 * word with SELECT stripped and post-overlay suppression applied. ReadPadRepeat calls PadRead
 * twice a frame, once for the held word and once for the bits above bit 15. From these it derives
 * the pressed, auto-repeat and gated copies. Configuration and the controller subsystem are set up
 * lazily by the first PadRead.
 */
#include "host/start/pad.h"

#include <SDL.h>

#include "host/platform/switches.h"
#include "host/present/overlay_hooks.h"
#include "host/start/game_reads.h"
#include "host/start/vsync.h"

namespace KS_EDITION_NS {

u32 gPadHeld;
u32 gPadPressed;
u32 gPadExtHeld;
u32 gPadExtPressed;
u32 gGatedPadHeld;
u32 gGatedPadPressed;
u32 gGatedPadExtHeld;
u32 gGatedPadExtPressed;
u8 gPadRepeatCount;
s32 gInputLocked;

u32 gPadPrevWord;
u32 gPadSuppressMask;
s32 gMenuComboLatch;
s32 gPadConfigRead;
s32 gCamInvertX = 0;
s32 gCamInvertY = 1;
s32 gButtonLabelStyle = 1;
s32 gControllerState = -1;
SDL_GameController* gGameController;

namespace {

struct KeyBit {
  SDL_Scancode key;
  u32 bit;
};

constexpr KeyBit kKeyboard[] = {
    {SDL_SCANCODE_F, PAD_L2},          {SDL_SCANCODE_R, PAD_R2},
    {SDL_SCANCODE_Q, PAD_L1},          {SDL_SCANCODE_E, PAD_R1},
    {SDL_SCANCODE_W, PAD_TRIANGLE},    {SDL_SCANCODE_D, PAD_CIRCLE},
    {SDL_SCANCODE_S, PAD_CROSS},       {SDL_SCANCODE_A, PAD_SQUARE},
    {SDL_SCANCODE_SPACE, PAD_SELECT},  {SDL_SCANCODE_RETURN, PAD_START},
    {SDL_SCANCODE_UP, PAD_UP},         {SDL_SCANCODE_RIGHT, PAD_RIGHT},
    {SDL_SCANCODE_DOWN, PAD_DOWN},     {SDL_SCANCODE_LEFT, PAD_LEFT},
    {SDL_SCANCODE_COMMA, PAD_SPEED_DOWN}, {SDL_SCANCODE_PERIOD, PAD_SPEED_UP},
    {SDL_SCANCODE_LEFTBRACKET, PAD_EXTRA1}, {SDL_SCANCODE_RIGHTBRACKET, PAD_EXTRA2},
};

struct ButtonBit {
  SDL_GameControllerButton button;
  u32 bit;
};

// No controller button sets L1, R1, L2 or R2: ControllerBits takes those from the right stick, and
// the shoulder buttons give the two extra bits.
constexpr ButtonBit kControllerButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_UP},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_LEFT},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_A, PAD_CROSS},          {SDL_CONTROLLER_BUTTON_B, PAD_CIRCLE},
    {SDL_CONTROLLER_BUTTON_X, PAD_SQUARE},         {SDL_CONTROLLER_BUTTON_Y, PAD_TRIANGLE},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_EXTRA1}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_EXTRA2},
    {SDL_CONTROLLER_BUTTON_START, PAD_START},      {SDL_CONTROLLER_BUTTON_BACK, PAD_SELECT},
};

// Overlay actions for newly pressed bits, in the order they are sent.
struct MenuEdge {
  u32 bit;
  int action;
};

constexpr MenuEdge kMenuEdges[] = {
    {PAD_UP, MENU_UP},         {PAD_DOWN, MENU_DOWN},     {PAD_LEFT, MENU_LEFT},
    {PAD_RIGHT, MENU_RIGHT},   {PAD_CIRCLE, MENU_CIRCLE}, {PAD_CROSS, MENU_CROSS},
    {PAD_SQUARE, MENU_SQUARE}, {PAD_TRIANGLE, MENU_TRIANGLE},
};

// SDL_PumpEvents refreshes the key-state array before it is read; scancodes at or past its
// reported length are skipped, not indexed.
u32 KeyboardBits() {
  SDL_PumpEvents();
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  u32 word = 0;
  for (const KeyBit& k : kKeyboard)
    if (k.key < count && keys[k.key]) word |= k.bit;
  return word;
}

// Setting gPadConfigRead first lets PadRead and PC_PadReadConfig share this one run. X inverts
// only for a value starting with '1', so unset, '0' or 'yes' leave it off.
void ReadConfig() {
  gPadConfigRead = 1;
  gCamInvertX = ks::EnvFirstCharOne("KS_CAM_INVERT_X") ? 1 : 0;
  // Unset or empty: inverted, the default.
  gCamInvertY = ks::EnvNonEmpty("KS_CAM_INVERT_Y") ? (ks::EnvFirstCharOne("KS_CAM_INVERT_Y") ? 1 : 0) : 1;
  // Read only when set: a value starting with '0' picks the console's symbols, any other value the
  // controller's letters; unset keeps 1.
  if (const char* v = ks::EnvValue("KS_BUTTON_LABELS")) gButtonLabelStyle = v[0] == '0' ? 0 : 1;
}

// Keeps the first attached game controller open; one plugged in later is
// found on the next call.
void FindController() {
  // An unplugged controller is closed and forgotten first, so the scan below can open another one
  // in the same call.
  if (gGameController && !SDL_GameControllerGetAttached(gGameController)) {
    SDL_GameControllerClose(gGameController);
    gGameController = nullptr;
  }
  if (gGameController) return;
  const int n = SDL_NumJoysticks();
  for (int i = 0; i < n; i++) {
    if (!SDL_IsGameController(i)) continue;
    gGameController = SDL_GameControllerOpen(i);
    if (gGameController) return;
  }
}

u32 ControllerBits() {
  SDL_GameController* c = gGameController;
  u32 word = 0;
  for (const ButtonBit& b : kControllerButtons)
    if (SDL_GameControllerGetButton(c, b.button)) word |= b.bit;
  auto axis = [c](SDL_GameControllerAxis a) { return static_cast<int>(SDL_GameControllerGetAxis(c, a)); };
  if (axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > PAD_AXIS_THRESHOLD) word |= PAD_SPEED_DOWN;
  if (axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > PAD_AXIS_THRESHOLD) word |= PAD_SPEED_UP;
  const int lx = axis(SDL_CONTROLLER_AXIS_LEFTX), ly = axis(SDL_CONTROLLER_AXIS_LEFTY);
  if (ly < -PAD_AXIS_THRESHOLD) word |= PAD_UP;
  if (lx > PAD_AXIS_THRESHOLD) word |= PAD_RIGHT;
  if (ly > PAD_AXIS_THRESHOLD) word |= PAD_DOWN;
  if (lx < -PAD_AXIS_THRESHOLD) word |= PAD_LEFT;
  // The right stick stands in for the shoulder buttons the map camera uses.
  int rx = axis(SDL_CONTROLLER_AXIS_RIGHTX), ry = axis(SDL_CONTROLLER_AXIS_RIGHTY);
  // With the default Y inversion, pushing the right stick up (raw -20000) becomes +20000 and sets
  // PAD_L2; with inversion off the same push sets PAD_R2.
  if (gCamInvertX) rx = -rx;
  if (gCamInvertY) ry = -ry;
  if (ry > PAD_AXIS_THRESHOLD) word |= PAD_L2;
  if (ry < -PAD_AXIS_THRESHOLD) word |= PAD_R2;
  if (rx < -PAD_AXIS_THRESHOLD) word |= PAD_L1;
  if (rx > PAD_AXIS_THRESHOLD) word |= PAD_R1;
  return word;
}

}  // namespace

// Controller start-up is tried once: a failure leaves gControllerState at 0 and the keyboard, plus
// the smoke word, as the only sources.
u32 PadRead(int) {
  u32 word = KeyboardBits();
  if (!gPadConfigRead) ReadConfig();
  if (gControllerState == -1) {
    gControllerState = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0 ? 1 : 0;
  }
  if (gControllerState == 1) {
    FindController();
    if (gGameController) word |= ControllerBits();
  }
  word |= gPadSmokeWord();
  PC_UpdateBattleSpeed(word);
  const int wasOpen = gOverlayIsOpen();

  // SELECT is the overlay's modifier: it never reaches the game, and START
  // does not while SELECT is held.
  u32 game = word;
  if ((word & PAD_START) && (word & PAD_SELECT)) {
    if (!gMenuComboLatch) {
      gOverlayToggle();
      gMenuComboLatch = 1;
    }
    game = word & ~(PAD_START | PAD_SELECT);
  } else {
    gMenuComboLatch = 0;
    if (word & PAD_SELECT) game = word & ~(PAD_START | PAD_SELECT);
  }

  // This is also true when the combo opened the overlay in this very call. START becomes
  // MENU_START only without SELECT, so the combo that opened the overlay does not also send it.
  if (gOverlayIsOpen()) {
    const u32 newly = word & ~gPadPrevWord;
    for (const MenuEdge& e : kMenuEdges)
      if (newly & e.bit) gOverlayInput(e.action);
    if ((newly & PAD_START) && !(word & PAD_SELECT)) gOverlayInput(MENU_START);
    gPadSuppressMask = word;
    gPadPrevWord = word;
    return 0;
  }
  // Buttons held when the overlay closes stay hidden until released.
  gPadSuppressMask = wasOpen ? word : (gPadSuppressMask & word);
  gPadPrevWord = word;
  // Example: CROSS is held as the overlay closes. The mask keeps CROSS only while it stays down,
  // so the game sees no CROSS until it is released and pressed again.
  return game & ~gPadSuppressMask;
}

void ReadPadRepeat() {
  const u32 previous = gPadHeld;
  gPadHeld = PadRead(0);
  if (gPadHeld != previous) {
    gPadRepeatCount = 0;
    gPadPressed = gPadHeld & ~previous;
  } else {
    gPadRepeatCount++;
    gPadPressed = 0;
    // 30-fps mode repeats after 10 frames, then every 2: the same time in
    // fields as 20, then every 3, at 60.
    const bool halfRate = gGameFrameRateMode() == 2;
    const u8 first = halfRate ? 10 : 20;
    const u8 back = halfRate ? 8 : 17;
    // The count is reset to back rather than 0. At 60 the first repeat fires when the count
    // reaches 20, then every 3 frames (17, 18, 19, 20). Only the d-pad bits repeat.
    if (gPadRepeatCount >= first) {
      gPadRepeatCount = back;
      gPadPressed = gPadHeld & PAD_DPAD;
    }
  }

  const u32 previousExt = gPadExtHeld;
  // The first PadRead already stored gPadPrevWord and gPrevExtBits, so this second one normally
  // finds no newly pressed bits. The extension press is measured against the previous frame's
  // gPadExtHeld.
  gPadExtHeld = PadRead(0) >> 16;
  gPadExtPressed = gPadExtHeld & ~previousExt;

  // While locked, the gated words read 0. Code that must still hear the pad, such as the attack
  // confirmation, reads the ungated words.
  if (gInputLocked) {
    gGatedPadHeld = gGatedPadPressed = gGatedPadExtHeld = gGatedPadExtPressed = 0;
  } else {
    gGatedPadHeld = gPadHeld;
    gGatedPadPressed = gPadPressed;
    gGatedPadExtHeld = gPadExtHeld;
    gGatedPadExtPressed = gPadExtPressed;
  }
}

int PadAnswerPressed() { return (gPadPressed & (PAD_CIRCLE | PAD_CROSS)) != 0; }

int PadAnswerPressed2() { return PadAnswerPressed(); }

int PC_ButtonLabelStyle() { return gButtonLabelStyle; }

void PC_PadReadConfig() {
  if (!gPadConfigRead) ReadConfig();
}

void PadInit(int) {}

int ResetCallback() { return 0; }

}  // namespace KS_EDITION_NS
