/*
 * Runs the entry into an event scene as a few frames of steps kept in gState.secondary. Step 0
 * fades out, clears objects, units and the scene event bytes, resets the camera and locks input,
 * and shows a caption for story step 0 or 94. Steps 1 to 3 and 5 only advance one frame each. Step
 * 4 loads the scene's cast, its sound bank and the stage files, leaving gState.primary at 4. Step
 * 6 spawns the battle objects and one object of kind gState.state7 and fades in. gState.scene
 * chooses the caption, cast row, quiet loads and bank; gState.primary chooses which loads run, and
 * step 7 and above do nothing.
 */
#include "logic/flow/event_scene.h"

#include <algorithm>
#include <cstring>

#include "host/lang/langpack.h"
#include "host/start/pad.h"
#include "logic/render/graphics_loads.h"
#include "logic/units/party_roster.h"
#include "logic/stage/deployment.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/unit_setup.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/stage/map_tiles.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/render/roster_sprites.h"
#include "logic/sound/sound_loaders.h"
#include "logic/render/map_camera.h"
#include "logic/render/screen_fade.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

// Row 0 is shown by SetUp for scene 0 and row 1 for scene 94; the rows are filled by the
// "gSceneCaptions" initial-data record.
char gSceneCaptions[2][SCENE_CAPTION_BYTES];

namespace {

constexpr int kCaptionWindow = 52;
// Written to MapCamera.camRot.vx by SetUp, so every scene starts at the same pitch.
constexpr s16 kScenePitch = 384;

// Box size and position go to OpenTextBox; text origin, columns and line spacing go to
// PrintWindowText; step matches the story step whose SetUp shows the caption.
struct Caption {
  int step;
  int width, height, x, y;  // the box
  int textX, textY, columns, lineSpacing;
};
// The Japanese edition takes the first layout of each pair and the other editions the second; only
// the box size and position differ between them.
constexpr Caption kCaptions[2] = {
    kJapanese ? Caption{0, 144, 100, 88, 70, 24, 24, 25, 3} : Caption{0, 184, 100, 68, 70, 24, 24, 25, 3},
    kJapanese ? Caption{94, 136, 63, 92, 88, 20, 24, 25, 2} : Caption{94, 200, 81, 60, 79, 20, 24, 25, 2},
};

// Steps whose loads show no loading sprites (the caption steps among them).
constexpr u8 kQuietSteps[] = {0, 1, 3, 6, 7, 19, 20, 28, 31, 34, 35, 51, 68, 70, 80, 87, 89, 94};

// Scene steps with a sound bank of their own; some also set the stage bounds.
struct SceneBank {
  u8 step;
  u8 bank;
  bool bounds;
};
// Searched linearly by LoadSceneMap; each step appears once, so one bank loads at most, e.g. scene
// 39 loads bank 5, waits for it, then sets the stage bounds.
constexpr SceneBank kSceneBanks[] = {{29, 10, false}, {39, 5, true},  {51, 11, false}, {52, 2, false},
                                     {55, 3, false},  {61, 12, true}, {63, 2, false},  {88, 9, true},
                                     {90, 2, false},  {93, 7, false}, {94, 11, false}};

void ShowCaption(int which) {
  const Caption& c = kCaptions[which];
  char text[SCENE_CAPTION_BYTES];
  // Copying into a local buffer and zeroing its last byte keeps the text terminated even when a
  // record fills all 128 bytes.
  std::memcpy(text, gSceneCaptions[which], sizeof text);
  text[sizeof text - 1] = 0;
  OpenTextBox(kCaptionWindow, 0, 0, c.width, c.height, c.x, c.y, 1, 0);
  OpenWindowEx(kCaptionWindow, 0, 1, 1, 0, 0);
  // Only the non-Japanese editions pass the text through PC_LangLiteral.
  PrintWindowText(c.textX, c.textY, c.columns, c.lineSpacing, 0, kJapanese ? text : PC_LangLiteral(text));
}

bool QuietStep(unsigned step) {
  return std::find(std::begin(kQuietSteps), std::end(kQuietSteps), step) != std::end(kQuietSteps);
}

void SetUp() {
  // Set before anything loads and cleared again only for primaries 4 and 25 on a step outside
  // kQuietSteps, e.g. primary 4 with scene 2 shows loading sprites while scene 0 does not.
  gState.noLoadAnim = 1;
  FadeScreenOut(2, 255);
  SetScreenCentre();
  gState.frameRateMode = 2;
  // Byte 22 is cleared separately because the memset below covers bytes 0 to 19 only.
  gState.mapEventBytes[22] = 0;
  ClearObjects();
  ClearUnits();
  gState.sceneLookAt[0] = gState.sceneLookAt[1] = gState.sceneLookAt[2] = 0;
  gMenuCameraLock = 0;
  MapCamera.camRot.vx = kScenePitch;
  gState.followOffset = 0;
  gState.followActor = nullptr;
  gInputLocked = 1;
  gSceneCameraLock = 1;
  std::memset(gState.mapEventBytes, 0, 20);
  if (gState.scene == 94) ShowCaption(1);
  if (gState.scene == 0) ShowCaption(0);
  if ((gState.primary == 4 || gState.primary == 25) && !QuietStep(gState.scene)) gState.noLoadAnim = 0;
  gState.secondary = 1;
}

// Primary 25 is turned into 4 after the interface pictures load, so it also builds the cast;
// primary 16 skips the stage type files, textures and bounds; every primary leaves as 4.
void LoadSceneMap() {
  const unsigned step = gState.scene;
  if (gState.primary == 25) {
    LoadUiTextures();
    gState.primary = 4;
  }
  if (gState.primary == 4) {
    ApplyClassTierSprites();
    u16* cast = gState.spriteSlots + SCENE_SPRITE_FIRST_SLOT;
    // A step without a row of its own gets an empty cast.
    if (step < SCENE_SPRITE_ROWS) std::memcpy(cast, SceneSpriteRows[step], sizeof SceneSpriteRows[step]);
    else std::memset(cast, 0, sizeof SceneSpriteRows[0]);
    LoadUnitSprites();
    LoadRosterSprites();
    SetUnitSpritePointers();
  }
  // A bank with bounds set calls SetStageBounds here as well as in the stage load below (unless
  // the primary is 16).
  for (const SceneBank& b : kSceneBanks) {
    if (b.step != step) continue;
    LoadSoundBank(b.bank);
    WaitSoundBank();
    if (b.bounds) SetStageBounds();
  }
  if (gState.primary != 16) {
    LoadStageTypeFiles();
    LoadStageTextures();
    SetStageBounds();
  }
  BuildTileGrids();
  ResetMapLighting();
  // Step 5 spends one more frame before StartScene runs.
  gState.secondary = 5;
  gState.fieldDis = 0;
  gState.primary = 4;
  gState.noLoadAnim = 0;
}

void StartScene() {
  ClearObjects();
  SpawnBattleObjects();
  GameObject* scene = SpawnObject();
  // state7 is cut to 16 bits for the kind; gLastObject is pointed at this object.
  scene->kind = static_cast<u16>(gState.state7);
  gLastObject = scene;
  FadeScreenIn(2, 6);
  // No case handles 7, so EnterEventScene does nothing from here on.
  gState.secondary = 7;
}

}  // namespace

void EnterEventScene() {
  switch (gState.secondary) {
    case 0: SetUp(); break;
    case 1:
    case 2:
    case 3: ++gState.secondary; break;
    case 4: LoadSceneMap(); break;
    case 5: gState.secondary = 6; break;
    case 6: StartScene(); break;
    default: break;
  }
}

}  // namespace KS_EDITION_NS
