// The options overlay's return to the title, carried out at the start of a
// pass of the main loop so that no screen is half-way through its frame:
// the movie, its picture and cues and every sound stop, the map view's locks
// open, and the title starts afresh in the same pass.
#include "logic/saves/title_entries.h"

#include "host/balance/tactical_mode.h"
#include "host/movie/movie_subs.h"
#include "host/present/overlay_hooks.h"
#include "host/present/present.h"
#include "logic/core/game_state.h"
#include "logic/movie/movie_player.h"
#include "logic/render/map_camera.h"
#include "logic/sound/sound_driver.h"

namespace KS_EDITION_NS {

namespace {
constexpr u16 kReturnStopsSound = 6;
constexpr u32 kReturnTitleState = 51;
}  // namespace

void CheckReturnToTitle() {
  if (!gOverlayTakeReturnToTitle()) return;
  StopMovie();
  PC_SetMovieFrame15(nullptr, 0, 0);
  PC_MovieSubsReset();
  IssueSoundCommand(kReturnStopsSound);
  gMenuCameraLock = 0;
  gSceneCameraLock = 0;
  gState.inEvent = 0;
  gState.state7 = 1;
  gState.primary = kReturnTitleState;
  gState.secondary = 0;
  gState.state3 = 0;
  gState.state4 = 0;
  PC_ApplyBalance();
}

}  // namespace KS_EDITION_NS
