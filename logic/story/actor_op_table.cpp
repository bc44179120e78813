// The opcode table of the actor scripts and the opcodes' mnemonics.
#include <array>

#include "logic/story/actor_ops.h"

namespace KS_EDITION_NS {

namespace {

using Op = ActorOp;

// Fills a handler table indexed by opcode value. It runs at compile time, both for the
// static_assert below and to constant-initialize ActorOpTable, so a table error fails the build.
constexpr std::array<ActorOpHandler, ACTOR_OP_COUNT> BuildOpTable() {
  // Value-initialized, so every slot starts as nullptr; the slots never set are the halts that
  // EveryInstructionHandled expects to stay empty.
  std::array<ActorOpHandler, ACTOR_OP_COUNT> t{};
  // Writes by the enum's numeric value. Setting one opcode twice keeps the later handler, and
  // several opcodes may share one handler, as RAISE_CUE_2 and SET_FADE_TRANSLUCENT_2 do.
  auto set = [&t](Op op, ActorOpHandler h) { t[static_cast<u16>(op)] = h; };
  set(Op::WAIT_CUE, WaitCue);
  set(Op::SET_ANIM, SetAnim);
  set(Op::WALK_TO_X, WalkToX);
  set(Op::WALK_TO_Z, WalkToZ);
  set(Op::SLIDE_TO_X, SlideToX);
  set(Op::SLIDE_TO_Z, SlideToZ);
  set(Op::SET_WALK_STEP, SetWalkStep);
  set(Op::SET_FACING, SetFacing);
  set(Op::WAIT_ARRIVAL, WaitArrival);
  set(Op::WAIT_ANIM_END, WaitAnimEnd);
  set(Op::WAIT_FRAMES, WaitFrames);
  set(Op::JUMP, Jump);
  set(Op::CAMERA_FOLLOW, CameraFollow);
  set(Op::CAMERA_UNFOLLOW, CameraUnfollow);
  set(Op::DECODE_SPRITE_SHEET, DecodeSpriteSheet);
  set(Op::SKIP_IF_CUE, SkipIfCue);
  set(Op::RAISE_CUE, RaiseCue);
  set(Op::RAISE_CUE_2, RaiseCue);
  set(Op::SNAP_TO_TARGET, SnapToTarget);
  set(Op::EASE_CAMERA_DISTANCE, EaseCameraDistance);
  set(Op::SET_X, SetX);
  set(Op::SET_Z, SetZ);
  set(Op::WALK_BY_X, WalkByX);
  set(Op::WALK_BY_Z, WalkByZ);
  set(Op::SLIDE_BY_X, SlideByX);
  set(Op::SLIDE_BY_Z, SlideByZ);
  set(Op::SHOW, Show);
  set(Op::HIDE, Hide);
  set(Op::SPAWN_LINKED, SpawnLinked);
  set(Op::SET_YAW, SetYaw);
  set(Op::TURN_TO_YAW, TurnToYaw);
  set(Op::SET_LOOK_X, SetLookX);
  set(Op::SET_LOOK_Y, SetLookY);
  set(Op::SET_LOOK_Z, SetLookZ);
  set(Op::MOVE_LOOK_X, MoveLookX);
  set(Op::MOVE_LOOK_Y, MoveLookY);
  set(Op::MOVE_LOOK_Z, MoveLookZ);
  set(Op::LOOK_AT_FOLLOWED, LookAtFollowed);
  set(Op::SET_CAMERA_DISTANCE, SetCameraDistance);
  set(Op::SET_GFX_SLOT, SetGfxSlot);
  set(Op::SELECT_GFX_SLOT, SelectGfxSlot);
  set(Op::SET_ALT_ANIM, SetAltAnim);
  // The ten PUT_CELL opcodes are consecutive, so one loop covers them. PutCell recovers its cell
  // as the opcode minus PUT_CELL_0 (PUT_CELL_3 gives 3), which holds only while the range stays
  // unbroken.
  for (int op = static_cast<int>(Op::PUT_CELL_0); op <= static_cast<int>(Op::PUT_CELL_9); ++op) t[op] = PutCell;
  set(Op::SOUND, PlaySound);
  set(Op::MUSIC, ChangeMusic);
  set(Op::FLASH_AND_VANISH, FlashAndVanish);
  set(Op::END_SCENE, EndScene);
  set(Op::SET_LOOK_HEIGHT, SetLookHeight);
  set(Op::SET_HEIGHT_MODE, SetHeightMode);
  set(Op::WARP_OUT, WarpOut);
  set(Op::WARP_IN, WarpIn);
  set(Op::TILE_RAISE, TileRaise);
  set(Op::TILE_LOWER, TileLower);
  set(Op::KILL_KIND, KillKindOp);
  set(Op::FLASH, Flash);
  set(Op::FIXED_SIZE_ON, FixedSizeOn);
  set(Op::FIXED_SIZE_OFF, FixedSizeOff);
  set(Op::LOOK_AT_ACTOR_HEIGHT, LookAtActorHeight);
  set(Op::SET_PITCH, SetPitch);
  set(Op::OPEN_PORTRAIT_PANEL, OpenPanel);
  set(Op::CLOSE_PORTRAIT_PANEL, ClosePanel);
  set(Op::TEXT_WINDOW_1, TextWindow1);
  set(Op::TEXT_WINDOW_2, TextWindow2);
  set(Op::WAIT_TEXT_CLOSED, WaitTextClosed);
  set(Op::WAIT_TEXT_SIGNAL, WaitTextSignal);
  set(Op::PORTRAIT_UPPER, PortraitUpper);
  set(Op::PORTRAIT_LOWER, PortraitLower);
  set(Op::OPEN_PORTRAIT_PANEL_BARE, OpenPanelBare);
  set(Op::FADE_TO_BLACK, FadeToBlack);
  set(Op::FADE_FROM_BLACK, FadeFromBlack);
  set(Op::FADE_TO_WHITE, FadeToWhite);
  set(Op::FADE_FROM_WHITE, FadeFromWhite);
  set(Op::ASK, Ask);
  set(Op::NOTICE, Notice);
  set(Op::WAIT_BUTTON_CLOSE, WaitButtonClose);
  set(Op::SET_FIRST_COLUMN, SetFirstColumn);
  set(Op::SET_FIRST_ROW, SetFirstRow);
  set(Op::SET_COLUMNS, SetColumns);
  set(Op::SET_ROWS, SetRows);
  set(Op::CLOSE_NOTICE, CloseNotice);
  set(Op::OPEN_LOWER_PANEL_WINDOWS, OpenLowerPanelWindows);
  set(Op::FADE_RAMP, FadeRamp);
  set(Op::FADE_STOP, FadeStop);
  set(Op::SET_FADE_DEPTH, FadeDepth);
  set(Op::SET_FADE_BLEND, FadeBlend);
  // FadeColour takes its channel as the opcode minus SET_FADE_R, so R, G and B must stay
  // consecutive: SET_FADE_G gives channel 1.
  for (Op op : {Op::SET_FADE_R, Op::SET_FADE_G, Op::SET_FADE_B}) set(op, FadeColour);
  // The same rule with SET_FADE_STEP_R as the base: SET_FADE_STEP_B writes fadeStep[2].
  for (Op op : {Op::SET_FADE_STEP_R, Op::SET_FADE_STEP_G, Op::SET_FADE_STEP_B}) set(op, FadeStep);
  // The same rule with SET_FADE_TARGET_R as the base.
  for (Op op : {Op::SET_FADE_TARGET_R, Op::SET_FADE_TARGET_G, Op::SET_FADE_TARGET_B}) set(op, FadeTarget);
  set(Op::SET_MAP_TINT, SetMapTint);
  set(Op::ADD_MAP_TINT, AddMapTint);
  set(Op::SET_FADE_GREY, FadeGrey);
  set(Op::SET_FADE_STEP_GREY, FadeStepGrey);
  set(Op::SET_FADE_TARGET_GREY, FadeTargetGrey);
  set(Op::SET_FADE_TRANSLUCENT, FadeTranslucent);
  set(Op::SET_FADE_TRANSLUCENT_2, FadeTranslucent);
  set(Op::CLEAR_RANGE_LAYER, ClearRangeLayer);
  set(Op::SPAWN_TINT, SpawnTint);
  set(Op::TINT_UP_ADD, TintUpAdd);
  set(Op::TINT_DOWN_ADD, TintDownAdd);
  set(Op::TINT_UP_SUB, TintUpSub);
  set(Op::TINT_DOWN_SUB, TintDownSub);
  set(Op::KILL_TINT, KillTint);
  set(Op::TEXT_WINDOW_TOP, TextWindowTop);
  // Returned by value, so each caller gets its own finished copy.
  return t;
}

// Mnemonics indexed by opcode, so their order must follow the enum's numbering exactly. A list
// shorter than ACTOR_OP_COUNT leaves trailing nullptr entries, which AllNamed rejects; a longer
// one does not compile.
constexpr const char* kOpNames[ACTOR_OP_COUNT] = {
    "HALT_0", "WAIT_CUE", "SET_ANIM", "WALK_TO_X", "WALK_TO_Z", "SLIDE_TO_X", "SLIDE_TO_Z", "SET_WALK_STEP",
    "SET_FACING", "WAIT_ARRIVAL", "WAIT_ANIM_END", "WAIT_FRAMES", "JUMP", "CAMERA_FOLLOW", "CAMERA_UNFOLLOW",
    "DECODE_SPRITE_SHEET", "SKIP_IF_CUE", "RAISE_CUE", "RAISE_CUE_2", "SNAP_TO_TARGET", "EASE_CAMERA_DISTANCE",
    "SET_X", "SET_Z", "WALK_BY_X", "WALK_BY_Z", "SLIDE_BY_X", "SLIDE_BY_Z", "SHOW", "HIDE", "SPAWN_LINKED",
    "OPEN_PORTRAIT_PANEL", "CLOSE_PORTRAIT_PANEL", "TEXT_WINDOW_1", "TEXT_WINDOW_2", "WAIT_TEXT_CLOSED",
    "WAIT_TEXT_SIGNAL", "SET_YAW", "TURN_TO_YAW", "SET_LOOK_X", "SET_LOOK_Y", "SET_LOOK_Z", "MOVE_LOOK_X",
    "MOVE_LOOK_Y", "MOVE_LOOK_Z", "LOOK_AT_FOLLOWED", "SET_CAMERA_DISTANCE", "SET_GFX_SLOT", "SELECT_GFX_SLOT",
    "SET_ALT_ANIM", "PORTRAIT_UPPER", "PORTRAIT_LOWER", "PUT_CELL_0", "PUT_CELL_1", "PUT_CELL_2", "PUT_CELL_3",
    "PUT_CELL_4", "PUT_CELL_5", "PUT_CELL_6", "PUT_CELL_7", "PUT_CELL_8", "PUT_CELL_9", "SOUND", "MUSIC",
    "FLASH_AND_VANISH", "END_SCENE", "SET_LOOK_HEIGHT", "OPEN_PORTRAIT_PANEL_BARE", "FADE_TO_BLACK",
    "FADE_FROM_BLACK", "FADE_TO_WHITE", "FADE_FROM_WHITE", "SET_HEIGHT_MODE", "ASK", "NOTICE", "WAIT_BUTTON_CLOSE",
    "SET_FIRST_COLUMN", "SET_FIRST_ROW", "SET_COLUMNS", "SET_ROWS", "WARP_OUT", "WARP_IN", "CLOSE_NOTICE",
    "TILE_RAISE", "TILE_LOWER", "KILL_KIND", "FLASH", "FIXED_SIZE_ON", "FIXED_SIZE_OFF",
    "OPEN_LOWER_PANEL_WINDOWS", "LOOK_AT_ACTOR_HEIGHT", "FADE_RAMP", "FADE_STOP", "SET_FADE_DEPTH",
    "SET_FADE_BLEND", "SET_FADE_R", "SET_FADE_G", "SET_FADE_B", "HALT_97", "HALT_98", "END", "HALT_100",
    "SET_FADE_STEP_R", "SET_FADE_STEP_G", "SET_FADE_STEP_B", "SET_FADE_TARGET_R", "SET_FADE_TARGET_G",
    "SET_FADE_TARGET_B", "SET_MAP_TINT", "ADD_MAP_TINT", "SET_FADE_GREY", "SET_FADE_STEP_GREY",
    "SET_FADE_TARGET_GREY", "SET_FADE_TRANSLUCENT", "SET_FADE_TRANSLUCENT_2", "CLEAR_RANGE_LAYER", "SET_PITCH",
    "SPAWN_TINT", "TINT_UP_ADD", "TINT_DOWN_ADD", "TINT_UP_SUB", "TINT_DOWN_SUB", "KILL_TINT", "TEXT_WINDOW_TOP"};

// Checked at compile time. It catches a missing trailing name but not a misordered one, which
// still compiles.
constexpr bool AllNamed() {
  for (const char* n : kOpNames)
    if (!n) return false;
  return true;
}
static_assert(AllNamed(), "every opcode has its mnemonic");

// Compares the built table with the set of halts in both directions, so it catches a forgotten set
// call and a handler placed on a halt. It cannot tell whether an opcode got the right handler,
// only whether it got one.
constexpr bool EveryInstructionHandled() {
  const auto t = BuildOpTable();
  for (int op = 0; op < ACTOR_OP_COUNT; ++op) {
    // The five opcodes that are meant to have no handler.
    const bool halt = op == static_cast<int>(Op::HALT_0) || op == static_cast<int>(Op::HALT_97) ||
                      op == static_cast<int>(Op::HALT_98) || op == static_cast<int>(Op::END) ||
                      op == static_cast<int>(Op::HALT_100);
    // Fails when a halt has a handler or when any other opcode lacks one.
    if ((t[op] == nullptr) != halt) return false;
  }
  return true;
}
static_assert(EveryInstructionHandled(), "every opcode but the halts has its handler");

}  // namespace

// constinit forces constant initialization, so the table is complete before any dynamic
// initializer runs and no other file's static setup can see it empty.
constinit const std::array<ActorOpHandler, ACTOR_OP_COUNT> ActorOpTable = BuildOpTable();

// Guards the index, since the names array has exactly ACTOR_OP_COUNT entries: an opcode of
// ACTOR_OP_COUNT or above yields "?" instead of reading past the end.
const char* ActorOpName(u16 opcode) { return opcode < ACTOR_OP_COUNT ? kOpNames[opcode] : "?"; }

}  // namespace KS_EDITION_NS
