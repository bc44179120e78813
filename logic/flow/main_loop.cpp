// The main loop and the primary-state dispatcher. The dispatcher runs the
// boot, restart and debug-start states itself; every other state belongs to
// the subsystem that owns its screen.
#include "logic/flow/main_loop.h"

#include <array>
#include <cstring>

#include "host/gpu/libgpu.h"
#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/render/graphics_loads.h"
#include "logic/core/battle_units.h"
#include "logic/render/camera_follower.h"
#include "logic/flow/debug_menu.h"
#include "logic/core/disc_loader.h"
#include "logic/core/display_buffers.h"
#include "logic/flow/event_scene.h"
#include "logic/flow/frame_driver.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/core/lz_decode.h"
#include "logic/flow/movie_state.h"
#include "logic/render/roster_sprites.h"
#include "logic/sound/sound_loaders.h"
#include "logic/flow/story_router.h"
#include "logic/core/ui_textures.h"
#include "logic/render/map_camera.h"
#include "logic/render/picture.h"
#include "logic/render/screen_fade.h"
#include "logic/render/sprites.h"
#include "logic/saves/card_layer.h"
#include "logic/saves/save_areas.h"
#include "logic/saves/title_entries.h"
#include "logic/sound/sound_driver.h"
#include "logic/sound/xa_track.h"
#include "logic/text/window_answer.h"
#include "logic/town/town_entries.h"

namespace KS_EDITION_NS {

// ResetGame points this at the first object spawned into an emptied pool, which the header calls
// slot 0's scratch record.
GameObject* gScratchSprite;

// Callbacks are reset before either service starts, and the display is set up last.
void InitGraphics() {
  ResetCallback();
  // The two editions start the card and pad services in opposite orders.
  if (kJapanese) {
    OpenCardEvents();
    PadInit(0);
  } else {
    PadInit(0);
    OpenCardEvents();
  }
  InitDisplay();
}

namespace {

// Banks 0, 1 and 2 load one at a time, each waited on before the next starts.
constexpr int kBootSoundBanks = 3;
constexpr int kDebugMenuPicture = 355;

// Zeroing all three sub-states makes the new state's handler begin at its step 0.
void EnterPrimary(u32 primary) {
  gState.primary = primary;
  gState.secondary = gState.state3 = gState.state4 = 0;
}

GameObject* SpawnFixed(u16 kind) {
  GameObject* o = SpawnObjectAnySlot();
  o->kind = kind;
  return o;
}

// Handler of primary 1; ResetGame always enters 98 or 10, so this state lasts one pass.
void RestartState() {
  gState.mapEventBytes[21] = 0;
  gSheetDataArea = gLoadBuffer + SHEET_AREA_AT;
  ClearUnitSpriteSlots();
  ResetGame();
}

// The first frame of the process.
void BootState() {
  // Sound engine starts before its banks load; primary 1 is set and RestartState runs in this same
  // pass rather than on the next.
  gState.noLoadAnim = 1;
  gState.textSpeed = 1;
  PointSaveAreas();
  gSheetDataArea = gLoadBuffer + SHEET_AREA_AT;
  InitGraphics();
  LoadFontArea();
  StartSoundEngine();
  SetXaBaseSector(XA_BASE_SECTOR);
  for (int bank = 0; bank < kBootSoundBanks; ++bank) {
    LoadSoundBank(bank);
    WaitSoundBank();
  }
  UploadUiTextures();
  gState.primary = 1;
  RestartState();
}

// Parks the dispatcher and hands the game to the debug menu object.
void DebugStartState() {
  // The picture is loaded into the background object spawned next; primary 99 is outside the
  // table, so DispatchState runs nothing while the kind 414 object chooses the next primary state.
  ClearObjects();
  SaveUiTextures();
  gInputLocked = 1;
  SetFieldDisAndRate(1);
  LoadImageFile(kDebugMenuPicture);
  SpawnObject()->kind = KIND_BACKGROUND_PICTURE;
  SpawnObject()->kind = KIND_DEBUG_MENU;
  gState.primary = PRIMARY_DEBUG_PARKED;
}

// Runs at compile time; entries not set stay null, e.g. primaries 2 and 11 and everything from 53
// to 97.
constexpr std::array<StateHandler, PRIMARY_STATE_COUNT> BuildStateTable() {
  std::array<StateHandler, PRIMARY_STATE_COUNT> t{};
  t[0] = BootState;
  t[1] = RestartState;
  for (int s : {3, 23, 27, 30, 31}) t[s] = EnterBattle;
  for (int s : {4, 16, 17, 25}) t[s] = EnterEventScene;
  for (int s : {5, 21}) t[s] = EnterShop;
  for (int s : {6, 28}) t[s] = EnterDestinationMenu;
  for (int s : {7, 20}) t[s] = EnterTown;
  t[8] = EnterTavern;
  for (int s : {9, 29}) t[s] = EnterDojo;
  t[10] = RunMovieState;
  for (int s : {12, 18, 19, 26}) t[s] = SetUpScene;
  t[13] = RunPictureState;
  t[14] = RunEndingPictures;
  t[15] = RouteStory;
  t[22] = EnterSaveScreen;
  t[24] = EnterLoadScreen;
  t[51] = EnterTitle;
  t[52] = EnterLoadFromTitle;
  t[98] = DebugStartState;
  return t;
}

}  // namespace

// constinit fills the table before any code runs, so a test can overwrite an entry before the loop
// starts.
constinit std::array<StateHandler, PRIMARY_STATE_COUNT> PrimaryStateTable = BuildStateTable();

// Input words, camera locks and answers are cleared and the pool emptied before the fixed objects
// spawn; then it enters 98 in debug mode, else the movie state with movie 0.
void ResetGame() {
  SaveUiTextures();
  LoadUnitSprites();

  gInputLocked = 0;
  gState.inEvent = 0;
  gState.terrainInfoShown = 0;
  gMenuCameraLock = 0;
  gSceneCameraLock = 0;
  gCameraTurnState = 0;
  actionDone = 0;
  mapCursorX = 0;
  mapCursorZ = 0;
  gGatedPadHeld = gGatedPadExtHeld = gGatedPadPressed = gGatedPadExtPressed = 0;
  gPadHeld = gPadExtHeld = gPadPressed = gPadExtPressed = 0;
  WindowAnswer = 0;
  pendingWindowAnswer = 0;
  gDecoderBusy = 0;
  gTerrainDrawMode = 0;

  // The map tiles are read from the start of gLoadBuffer, and drawing starts on PrimBuffer[0].
  gMapTileData = gLoadBuffer;
  gPrimBuffer = &PrimBuffer[0];

  ClearUnits();
  ClearAllObjects();
  LoadUiTextures();
  LoadColourTables();

  // The pool is empty, so these take slots 0 to 4.
  gScratchSprite = SpawnFixed(KIND_SPRITE_OBJECT);
  SpawnFixed(KIND_MARKER);
  SpawnFixed(KIND_CAMERA_FOLLOWER);
  SpawnFixed(KIND_WINDOW_ANSWER);
  gState.fadeObject = SpawnFixed(KIND_SCREEN_FADE);
  gLastObject = gState.fadeObject;

  SetFieldDisAndRate(0x0201);  // no terrain, 30 frames a second
  if (gState.debugMode) {
    EnterPrimary(98);
  } else {
    EnterPrimary(10);
    gState.movieIdx = 0;  // the opening movie
  }
  gState.noLoadAnim = 0;
  // The display is unmasked only after all state is reset.
  SetDispMask(1);
}

void DispatchState() {
  // Primaries of 99 and above, such as the parked debug state, and empty entries do nothing.
  if (gState.primary >= PRIMARY_STATE_COUNT) return;
  if (StateHandler h = PrimaryStateTable[gState.primary]) h();
}

void MainLoopPass() {
  // The return-to-title check runs before the handler, and FrameEnd after it, on every pass.
  CheckReturnToTitle();
  DispatchState();
  FrameEnd();
}

[[noreturn]] void RunMainLoop() {
  // The Japanese edition's state record is zero from its initial data.
  if (!kJapanese) std::memset(&gState, 0, sizeof gState);
  for (;;) MainLoopPass();
}

}  // namespace KS_EDITION_NS
