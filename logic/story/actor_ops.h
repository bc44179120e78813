// The actor script instruction set: one opcode per value 0..122, and the
// handler table the scene actor's interpreter dispatches through.
#pragma once

#include <array>

#include "base/edition.h"
#include "logic/core/object_views.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// Each value is the u16 opcode stored in a script record and also the index into ActorOpTable, so
// renumbering or reordering the enumerators changes what existing scene files mean.
enum class ActorOp : u16 {
  // Opcode 0 is also what RecordOpcode returns for a record that lies outside gSceneBuffer, so a
  // script position that runs off the buffer reads as this opcode with argument 0.
  HALT_0 = 0,
  WAIT_CUE = 1,
  SET_ANIM = 2,
  WALK_TO_X = 3,
  WALK_TO_Z = 4,
  SLIDE_TO_X = 5,
  SLIDE_TO_Z = 6,
  SET_WALK_STEP = 7,
  SET_FACING = 8,
  WAIT_ARRIVAL = 9,
  WAIT_ANIM_END = 10,
  WAIT_FRAMES = 11,
  JUMP = 12,
  CAMERA_FOLLOW = 13,
  CAMERA_UNFOLLOW = 14,
  DECODE_SPRITE_SHEET = 15,
  SKIP_IF_CUE = 16,
  RAISE_CUE = 17,
  // Both cue-raising opcodes have the single RaiseCue handler declared below. Since a handler is
  // passed only the record's argument, the actor's opcode field is the only thing that can tell 17
  // from 18.
  RAISE_CUE_2 = 18,
  SNAP_TO_TARGET = 19,
  EASE_CAMERA_DISTANCE = 20,
  SET_X = 21,
  SET_Z = 22,
  WALK_BY_X = 23,
  WALK_BY_Z = 24,
  SLIDE_BY_X = 25,
  SLIDE_BY_Z = 26,
  SHOW = 27,
  HIDE = 28,
  SPAWN_LINKED = 29,
  OPEN_PORTRAIT_PANEL = 30,
  CLOSE_PORTRAIT_PANEL = 31,
  TEXT_WINDOW_1 = 32,
  TEXT_WINDOW_2 = 33,
  WAIT_TEXT_CLOSED = 34,
  WAIT_TEXT_SIGNAL = 35,
  SET_YAW = 36,
  TURN_TO_YAW = 37,
  SET_LOOK_X = 38,
  SET_LOOK_Y = 39,
  SET_LOOK_Z = 40,
  MOVE_LOOK_X = 41,
  MOVE_LOOK_Y = 42,
  MOVE_LOOK_Z = 43,
  LOOK_AT_FOLLOWED = 44,
  SET_CAMERA_DISTANCE = 45,
  SET_GFX_SLOT = 46,
  SELECT_GFX_SLOT = 47,
  SET_ALT_ANIM = 48,
  PORTRAIT_UPPER = 49,
  PORTRAIT_LOWER = 50,
  // Only the two ends of the ten cell opcodes, 51..60, are named. The middle ones exist only as
  // raw values: cell 3 is opcode 51 + 3 = 54, reached as static_cast<ActorOp>(54). A single
  // PutCell handler is declared for the range.
  PUT_CELL_0 = 51,  // .. PUT_CELL_9 = 60
  PUT_CELL_9 = 60,
  SOUND = 61,
  MUSIC = 62,
  FLASH_AND_VANISH = 63,
  END_SCENE = 64,
  SET_LOOK_HEIGHT = 65,
  OPEN_PORTRAIT_PANEL_BARE = 66,
  FADE_TO_BLACK = 67,
  FADE_FROM_BLACK = 68,
  FADE_TO_WHITE = 69,
  FADE_FROM_WHITE = 70,
  SET_HEIGHT_MODE = 71,
  ASK = 72,
  NOTICE = 73,
  WAIT_BUTTON_CLOSE = 74,
  SET_FIRST_COLUMN = 75,
  SET_FIRST_ROW = 76,
  SET_COLUMNS = 77,
  SET_ROWS = 78,
  WARP_OUT = 79,
  WARP_IN = 80,
  CLOSE_NOTICE = 81,
  TILE_RAISE = 82,
  TILE_LOWER = 83,
  KILL_KIND = 84,
  FLASH = 85,
  FIXED_SIZE_ON = 86,
  FIXED_SIZE_OFF = 87,
  OPEN_LOWER_PANEL_WINDOWS = 88,
  LOOK_AT_ACTOR_HEIGHT = 89,
  FADE_RAMP = 90,
  FADE_STOP = 91,
  SET_FADE_DEPTH = 92,
  SET_FADE_BLEND = 93,
  SET_FADE_R = 94,
  SET_FADE_G = 95,
  SET_FADE_B = 96,
  // Values 97, 98 and 100 keep the enum dense through 122, so an opcode indexes ActorOpTable
  // directly with no gaps to skip.
  HALT_97 = 97,
  HALT_98 = 98,
  // This value must stay 99, because SplitActorScripts compares raw opcodes with ACTOR_SCRIPT_END
  // (99) to find where one actor's script stops and the next begins.
  END = 99,  // ends every script
  HALT_100 = 100,
  SET_FADE_STEP_R = 101,
  SET_FADE_STEP_G = 102,
  SET_FADE_STEP_B = 103,
  SET_FADE_TARGET_R = 104,
  SET_FADE_TARGET_G = 105,
  SET_FADE_TARGET_B = 106,
  SET_MAP_TINT = 107,
  ADD_MAP_TINT = 108,
  SET_FADE_GREY = 109,
  SET_FADE_STEP_GREY = 110,
  SET_FADE_TARGET_GREY = 111,
  SET_FADE_TRANSLUCENT = 112,
  SET_FADE_TRANSLUCENT_2 = 113,
  CLEAR_RANGE_LAYER = 114,
  SET_PITCH = 115,
  SPAWN_TINT = 116,
  TINT_UP_ADD = 117,
  TINT_DOWN_ADD = 118,
  TINT_UP_SUB = 119,
  TINT_DOWN_SUB = 120,
  KILL_TINT = 121,
  TEXT_WINDOW_TOP = 122,
};
// This is one past TEXT_WINDOW_TOP (122) and sizes ActorOpTable, so a new opcode must raise it.
// ActorOpName reports an opcode at or past this count as "?".
inline constexpr int ACTOR_OP_COUNT = 123;

// What an instruction did this frame: completed (the next record runs at
// once) or waits (it runs again next frame).
enum class ActorStep : u8 { DONE, WAIT };

// One instruction: the actor, its sprite and the record's argument. The
// opcode is the actor's `opcode` field.
using ActorOpHandler = ActorStep (*)(SceneActor* actor, SpriteObject* sprite, s16 arg);

// Handler of every opcode; a null entry is no instruction (the actor halts).
extern const std::array<ActorOpHandler, ACTOR_OP_COUNT> ActorOpTable;

// The mnemonic of an opcode ("?" past the set).
const char* ActorOpName(u16 opcode);

// Handlers of the flow, motion, animation, camera, object and sound
// instructions (actor_ops.cpp).
ActorStep WaitCue(SceneActor*, SpriteObject*, s16);
// Every handler returns DONE to let the next record run in the same frame, or WAIT to be called
// again next frame on the same record. A chain of DONE records therefore runs within one frame.
ActorStep SetAnim(SceneActor*, SpriteObject*, s16);
ActorStep WalkToX(SceneActor*, SpriteObject*, s16);
ActorStep WalkToZ(SceneActor*, SpriteObject*, s16);
ActorStep SlideToX(SceneActor*, SpriteObject*, s16);
ActorStep SlideToZ(SceneActor*, SpriteObject*, s16);
ActorStep SetWalkStep(SceneActor*, SpriteObject*, s16);
ActorStep SetFacing(SceneActor*, SpriteObject*, s16);
ActorStep WaitArrival(SceneActor*, SpriteObject*, s16);
ActorStep WaitAnimEnd(SceneActor*, SpriteObject*, s16);
ActorStep WaitFrames(SceneActor*, SpriteObject*, s16);
ActorStep Jump(SceneActor*, SpriteObject*, s16);
ActorStep CameraFollow(SceneActor*, SpriteObject*, s16);
ActorStep CameraUnfollow(SceneActor*, SpriteObject*, s16);
ActorStep DecodeSpriteSheet(SceneActor*, SpriteObject*, s16);
ActorStep SkipIfCue(SceneActor*, SpriteObject*, s16);
// This single handler is declared for both RAISE_CUE (17) and RAISE_CUE_2 (18). The argument
// cannot distinguish them, only the actor's opcode field can.
ActorStep RaiseCue(SceneActor*, SpriteObject*, s16);
ActorStep SnapToTarget(SceneActor*, SpriteObject*, s16);
ActorStep EaseCameraDistance(SceneActor*, SpriteObject*, s16);
ActorStep SetX(SceneActor*, SpriteObject*, s16);
ActorStep SetZ(SceneActor*, SpriteObject*, s16);
ActorStep WalkByX(SceneActor*, SpriteObject*, s16);
ActorStep WalkByZ(SceneActor*, SpriteObject*, s16);
ActorStep SlideByX(SceneActor*, SpriteObject*, s16);
ActorStep SlideByZ(SceneActor*, SpriteObject*, s16);
ActorStep Show(SceneActor*, SpriteObject*, s16);
ActorStep Hide(SceneActor*, SpriteObject*, s16);
ActorStep SpawnLinked(SceneActor*, SpriteObject*, s16);
ActorStep SetYaw(SceneActor*, SpriteObject*, s16);
ActorStep TurnToYaw(SceneActor*, SpriteObject*, s16);
ActorStep SetLookX(SceneActor*, SpriteObject*, s16);
ActorStep SetLookY(SceneActor*, SpriteObject*, s16);
ActorStep SetLookZ(SceneActor*, SpriteObject*, s16);
ActorStep MoveLookX(SceneActor*, SpriteObject*, s16);
ActorStep MoveLookY(SceneActor*, SpriteObject*, s16);
ActorStep MoveLookZ(SceneActor*, SpriteObject*, s16);
ActorStep LookAtFollowed(SceneActor*, SpriteObject*, s16);
ActorStep SetCameraDistance(SceneActor*, SpriteObject*, s16);
ActorStep SetGfxSlot(SceneActor*, SpriteObject*, s16);
ActorStep SelectGfxSlot(SceneActor*, SpriteObject*, s16);
ActorStep SetAltAnim(SceneActor*, SpriteObject*, s16);
// This one declaration covers the ten opcodes PUT_CELL_0..PUT_CELL_9. Which cell is meant has to
// come from the actor's opcode field, since the s16 argument is the record's own value.
ActorStep PutCell(SceneActor*, SpriteObject*, s16);
ActorStep PlaySound(SceneActor*, SpriteObject*, s16);
ActorStep ChangeMusic(SceneActor*, SpriteObject*, s16);
ActorStep FlashAndVanish(SceneActor*, SpriteObject*, s16);
ActorStep EndScene(SceneActor*, SpriteObject*, s16);
ActorStep SetLookHeight(SceneActor*, SpriteObject*, s16);
ActorStep SetHeightMode(SceneActor*, SpriteObject*, s16);
ActorStep WarpOut(SceneActor*, SpriteObject*, s16);
ActorStep WarpIn(SceneActor*, SpriteObject*, s16);
ActorStep TileRaise(SceneActor*, SpriteObject*, s16);
ActorStep TileLower(SceneActor*, SpriteObject*, s16);
ActorStep KillKindOp(SceneActor*, SpriteObject*, s16);
ActorStep Flash(SceneActor*, SpriteObject*, s16);
ActorStep FixedSizeOn(SceneActor*, SpriteObject*, s16);
ActorStep FixedSizeOff(SceneActor*, SpriteObject*, s16);
ActorStep LookAtActorHeight(SceneActor*, SpriteObject*, s16);
ActorStep SetPitch(SceneActor*, SpriteObject*, s16);

// Handlers of the dialogue, screen and map-view instructions
// (actor_dialogue_ops.cpp).
ActorStep TextWindow1(SceneActor*, SpriteObject*, s16);
// The three text-window opcodes 32, 33 and 122 each have a handler of their own. Waiting on the
// window is done by the separate WAIT_TEXT_CLOSED and WAIT_TEXT_SIGNAL opcodes.
ActorStep TextWindow2(SceneActor*, SpriteObject*, s16);
ActorStep TextWindowTop(SceneActor*, SpriteObject*, s16);
ActorStep WaitTextClosed(SceneActor*, SpriteObject*, s16);
ActorStep WaitTextSignal(SceneActor*, SpriteObject*, s16);
ActorStep Ask(SceneActor*, SpriteObject*, s16);
ActorStep Notice(SceneActor*, SpriteObject*, s16);
ActorStep WaitButtonClose(SceneActor*, SpriteObject*, s16);
ActorStep CloseNotice(SceneActor*, SpriteObject*, s16);
ActorStep OpenPanel(SceneActor*, SpriteObject*, s16);
ActorStep OpenPanelBare(SceneActor*, SpriteObject*, s16);
ActorStep ClosePanel(SceneActor*, SpriteObject*, s16);
ActorStep PortraitUpper(SceneActor*, SpriteObject*, s16);
ActorStep PortraitLower(SceneActor*, SpriteObject*, s16);
ActorStep OpenLowerPanelWindows(SceneActor*, SpriteObject*, s16);
ActorStep FadeToBlack(SceneActor*, SpriteObject*, s16);
ActorStep FadeFromBlack(SceneActor*, SpriteObject*, s16);
ActorStep FadeToWhite(SceneActor*, SpriteObject*, s16);
ActorStep FadeFromWhite(SceneActor*, SpriteObject*, s16);
ActorStep FadeDepth(SceneActor*, SpriteObject*, s16);
ActorStep FadeRamp(SceneActor*, SpriteObject*, s16);
ActorStep FadeStop(SceneActor*, SpriteObject*, s16);
ActorStep FadeBlend(SceneActor*, SpriteObject*, s16);
// One handler is declared for both SET_FADE_TRANSLUCENT (112) and SET_FADE_TRANSLUCENT_2 (113).
ActorStep FadeTranslucent(SceneActor*, SpriteObject*, s16);
ActorStep FadeColour(SceneActor*, SpriteObject*, s16);
ActorStep FadeStep(SceneActor*, SpriteObject*, s16);
ActorStep FadeTarget(SceneActor*, SpriteObject*, s16);
ActorStep FadeGrey(SceneActor*, SpriteObject*, s16);
ActorStep FadeStepGrey(SceneActor*, SpriteObject*, s16);
ActorStep FadeTargetGrey(SceneActor*, SpriteObject*, s16);
ActorStep SpawnTint(SceneActor*, SpriteObject*, s16);
ActorStep TintUpAdd(SceneActor*, SpriteObject*, s16);
ActorStep TintDownAdd(SceneActor*, SpriteObject*, s16);
ActorStep TintUpSub(SceneActor*, SpriteObject*, s16);
ActorStep TintDownSub(SceneActor*, SpriteObject*, s16);
ActorStep KillTint(SceneActor*, SpriteObject*, s16);
// SET_MAP_TINT and ADD_MAP_TINT (107, 108) have separate handlers, one setting the tint and one
// adding to it.
ActorStep SetMapTint(SceneActor*, SpriteObject*, s16);
ActorStep AddMapTint(SceneActor*, SpriteObject*, s16);
ActorStep ClearRangeLayer(SceneActor*, SpriteObject*, s16);
// Opcodes 75..78 each set one edge or extent of the map view window through these four handlers.
ActorStep SetFirstColumn(SceneActor*, SpriteObject*, s16);
ActorStep SetFirstRow(SceneActor*, SpriteObject*, s16);
ActorStep SetColumns(SceneActor*, SpriteObject*, s16);
ActorStep SetRows(SceneActor*, SpriteObject*, s16);

}  // namespace KS_EDITION_NS
