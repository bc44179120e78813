// The console pad on the PC: PadRead builds the 32-bit pad word from the
// keyboard and the first game controller and routes it to the options
// overlay while that is open; ReadPadRepeat turns it, once a frame, into the
// held, pressed and auto-repeated words that every screen polls.
#pragma once

#include "base/edition.h"
#include "base/types.h"

// SDL's controller, only named here: its header costs each includer half a
// second of compile time, and most of them never touch the controller.
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace KS_EDITION_NS {

// PadWord bits (a set bit: held).
inline constexpr u32 PAD_L2 = 0x00001;
inline constexpr u32 PAD_R2 = 0x00002;
inline constexpr u32 PAD_L1 = 0x00004;
inline constexpr u32 PAD_R1 = 0x00008;
inline constexpr u32 PAD_TRIANGLE = 0x00010;
inline constexpr u32 PAD_CIRCLE = 0x00020;
inline constexpr u32 PAD_CROSS = 0x00040;
inline constexpr u32 PAD_SQUARE = 0x00080;
inline constexpr u32 PAD_SELECT = 0x00100;
inline constexpr u32 PAD_START = 0x00800;
inline constexpr u32 PAD_UP = 0x01000;
inline constexpr u32 PAD_RIGHT = 0x02000;
inline constexpr u32 PAD_DOWN = 0x04000;
inline constexpr u32 PAD_LEFT = 0x08000;
inline constexpr u32 PAD_DPAD = 0x0F000;
inline constexpr u32 PAD_SPEED_DOWN = 0x10000;  // battle speed (PC only)
inline constexpr u32 PAD_SPEED_UP = 0x20000;
inline constexpr u32 PAD_EXTRA1 = 0x40000;
inline constexpr u32 PAD_EXTRA2 = 0x80000;

// Stick and trigger values must pass this strictly to count.
inline constexpr int PAD_AXIS_THRESHOLD = 16000;

// The words ReadPadRepeat keeps. The gated copies read 0 while gInputLocked
// is set: the battle field goes quiet while menus still hear the pad.
extern u32 gPadHeld;
extern u32 gPadPressed;     // newly set bits, or the d-pad bits at a repeat
extern u32 gPadExtHeld;     // PadWord >> 16
extern u32 gPadExtPressed;
extern u32 gGatedPadHeld;
extern u32 gGatedPadPressed;
extern u32 gGatedPadExtHeld;
extern u32 gGatedPadExtPressed;
extern u8 gPadRepeatCount;  // frames gPadHeld has stayed unchanged
extern s32 gInputLocked;

// PadRead's own state.
extern u32 gPadPrevWord;      // the word of the previous PadRead
extern u32 gPadSuppressMask;  // held while the overlay was open; hidden until released
extern s32 gMenuComboLatch;   // START+SELECT toggled the overlay and is still held
extern s32 gPadConfigRead;
extern s32 gCamInvertX;
extern s32 gCamInvertY;
extern s32 gButtonLabelStyle;
extern s32 gControllerState;  // -1 not tried, 1 controller subsystem up, 0 failed
extern SDL_GameController* gGameController;

// The game's pad word; `pad` is ignored.
u32 PadRead(int pad);
// The smoke test's buttons, added to every PadRead's word; the smoke test
// (pc/diag) fills it.
extern u32 (*gPadSmokeWord)();  // PC_SmokePad
// Once a frame: held, pressed with auto-repeat, extension and gated words.
void ReadPadRepeat();
// 1 when gPadPressed has circle or cross.
int PadAnswerPressed();
int PadAnswerPressed2();
// 1: hint lines name the controller's A/B/X/Y; 0: the console's symbols.
int PC_ButtonLabelStyle();
// Reads the camera axes and the label style once (the first PadRead does it).
void PC_PadReadConfig();
void PadInit(int mode);
int ResetCallback();

}  // namespace KS_EDITION_NS
