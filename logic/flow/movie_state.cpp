// The movie state plays a row of MovieTable with its follow-up rows and then
// goes where the movie index leads; the picture state shows one of five
// pictures until circle, then plays the picture's movie.
#include "logic/flow/movie_state.h"

#include <cstring>

#include "host/sound/ss_audio.h"
#include "host/start/pad.h"
#include "logic/render/graphics_loads.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/movie/movie_player.h"
#include "logic/render/picture.h"
#include "logic/render/screen_fade.h"

namespace KS_EDITION_NS {

namespace {

// Picks the Japanese or the other editions' start sector and frame limit; end mode, next step and
// XA volume are shared, and the last field is zero.
constexpr MovieRow Row(s32 us, s32 usFrames, s32 jp, s32 jpFrames, s32 endMode, s32 nextStep, s16 volume) {
  return kJapanese ? MovieRow{jp, jpFrames, endMode, nextStep, volume, 0}
                   : MovieRow{us, usFrames, endMode, nextStep, volume, 0};
}

// Values of gState.secondary; a row's nextStep holds one of them (20, 30 or 99).
enum MovieStep : u32 {
  kMovieStart = 0,
  kMovieLeadIn = 1,
  kMoviePlay = 10,
  kMovieFrame = 11,
  kMovieConfirm = 12,
  kMovieFollowUp = 20,
  kMovieGap = 30,
  kMovieGapWait = 31,
  kMovieFinish = 99,
  kMovieLeave = 100,
};

// Either circle or cross ends the confirm wait.
constexpr u32 kPadConfirm = PAD_CIRCLE | PAD_CROSS;
// kMovieLeadIn decrements before it tests, so the movie starts on the ninth pass of that step.
constexpr s32 kLeadInFrames = 9;
// Counted the same way: the second movie starts on the 179th pass of kMovieGapWait.
constexpr s32 kGapFrames = 179;
constexpr int kPictureCount = 5;
// Picture index 0 to 4 loads files 335 to 339.
constexpr int kFirstPictureFile = 335;

// The movie state mutes the XA volume itself before stopping the stream.
void EndMovie() {
  SsSetSerialVol(0, 0, 0);
  StopMovieStream();
}

// Where the movie index leads once its movie is over.
void LeaveMovieState() {
  // Sprite slots survive only when movie 0 played to its end; START on movie 0 leaves gMovieEnded
  // false, so it goes to the title.
  gState.secondary = gState.state3 = gState.state4 = 0;
  const u8 idx = gState.movieIdx;
  if (!(idx == 0 && gMovieEnded)) std::memset(gState.spriteSlots, 0, sizeof gState.spriteSlots);
  switch (idx) {
    case 0:
      if (gMovieEnded) {  // the first opening movie played through: the second follows
        gState.primary = 10;
        gState.movieIdx = 1;
        break;
      }
      [[fallthrough]];
    case 1:
      gState.primary = 51;
      gState.state7 = 0;
      break;
    case 2:
    case 3:
      gState.primary = 26;
      gState.scene = idx - 2;
      break;
    case 4:
    case 5:
    case 6:
    // Movies 4 to 7 lead to scenes 19, 35, 51 and 68.
    case 7: {
      static constexpr u8 kScenes[] = {19, 35, 51, 68};
      gState.primary = 26;
      gState.scene = kScenes[idx - 4];
      break;
    }
    case 8:
      gState.primary = 7;
      gState.townIndex = 32;
      LoadUiTextures();
      break;
    case 9:
      gState.primary = 12;
      gState.scene = 94;
      break;
    // Any other index leaves primary 10 with secondary 0, so the movie state starts again with the
    // same index.
    default:
      break;
  }
}

}  // namespace

// Indexed first by movieIdx; nextStep 20 then plays row movieIdx+7 and nextStep 30 plays row
// movieIdx+1 after the gap, e.g. movie 9 ends, waits, then plays row 10, while movie 4 goes on to
// row 11, which waits for confirm.
const MovieRow MovieTable[MOVIE_ROWS] = {
    Row(130541, 143, 127253, 168, 1, 99, 86),    Row(131973, 475, 128933, 475, 1, 99, 127),
    Row(136728, 2536, 133688, 2535, 0, 99, 127), Row(213362, 182, 159279, 182, 2, 99, 127),
    Row(162312, 602, 161100, 602, 0, 20, 96),    Row(168351, 2032, 168946, 2009, 0, 20, 80),
    Row(188693, 907, 190976, 927, 0, 20, 80),    Row(198148, 834, 202238, 832, 0, 20, 72),
    Row(206707, 664, 212604, 665, 0, 20, 80),    Row(224288, 1494, 221068, 1934, 0, 30, 112),
    Row(239244, 4323, 240430, 4323, 0, 99, 127), Row(215183, 182, 167139, 180, 2, 99, 127),
    Row(217004, 182, 189169, 180, 2, 99, 127),   Row(218825, 182, 200431, 180, 2, 99, 127),
    Row(220646, 182, 210797, 180, 2, 99, 127),   Row(222467, 182, 219261, 180, 2, 99, 127),
};

// The row being played, which differs from movieIdx once a follow-up row starts.
s32 gMovieRow;
// Frame countdown shared by the lead-in and the gap.
s32 gMovieWait;

void RunMovieState() {
  switch (gState.secondary) {
    case kMovieStart:
      FadeScreenIn(2, 255);
      ClearObjects();
      gState.inEvent = 0;
      SetFieldDisAndRate(1);
      SetDisplayWidth(1);
      gMovieRow = gState.movieIdx;
      SsSetMVol(127, 127);
      SsSetSerialAttr(0, 0, 1);
      gState.secondary = kMovieLeadIn;
      gMovieWait = kLeadInFrames;
      break;
    case kMovieLeadIn:
      if (--gMovieWait != 0) break;
      gState.secondary = kMoviePlay;
      [[fallthrough]];
    case kMoviePlay: {
      // A row outside the table has no movie: finish at once.
      if (gMovieRow < 0 || gMovieRow >= MOVIE_ROWS) {
        gState.secondary = kMovieFinish;
        break;
      }
      const MovieRow& row = MovieTable[gMovieRow];
      // The row's XA volume is set before the stream starts.
      SsSetSerialVol(0, row.xaVolume, row.xaVolume);
      PlayMovie(row.startSector, row.frameLimit, 1);
      gState.secondary = kMovieFrame;
      [[fallthrough]];
    }
    case kMovieFrame: {
      const MovieRow& row = MovieTable[gMovieRow];
      // gMovieEnded is kept for LeaveMovieState, which reads it to choose the second opening
      // movie.
      gMovieEnded = DecodeMovieFrame();
      if (gMovieEnded) {
        EndMovie();
        // End mode 2 waits for circle or cross; other modes go straight to the row's next step.
        gState.secondary = row.endMode == 2 ? kMovieConfirm : static_cast<u32>(row.nextStep);
      }
      // START skips every movie, without the confirm of end mode 2.
      if (gPadPressed & PAD_START) {
        EndMovie();
        gState.secondary = static_cast<u32>(row.nextStep);
      }
      break;
    }
    case kMovieConfirm:
      if (gPadPressed & kPadConfirm) gState.secondary = static_cast<u32>(MovieTable[gMovieRow].nextStep);
      break;
    case kMovieFollowUp:
      // The follow-up row depends on movieIdx, not on the row just played.
      gMovieRow = gState.movieIdx + 7;
      gState.secondary = kMoviePlay;
      break;
    case kMovieGap:
      gMovieWait = kGapFrames;
      gState.secondary = kMovieGapWait;
      break;
    case kMovieGapWait:
      if (--gMovieWait != 0) break;
      gMovieRow = gState.movieIdx + 1;
      gState.secondary = kMoviePlay;
      break;
    case kMovieFinish:
      // The display width set by kMovieStart is restored before the fade out.
      SetDisplayWidth(0);
      FadeScreenOut(2, 255);
      gState.secondary = kMovieLeave;
      break;
    case kMovieLeave:
      LeaveMovieState();
      break;
    default:
      break;
  }
}

// For picture index 2, file 337 is shown; circle starts movie 6, whose row leads to row 13, and
// after confirm LeaveMovieState enters scene 51.
void RunPictureState() {
  switch (gState.secondary) {
    case 0: {
      FadeScreenIn(2, 10);
      ClearObjects();
      SetFieldDisAndRate(1);
      gInputLocked = 1;
      // An index of 5 or more loads nothing, and circle then only returns to step 0 with primary
      // 13 unchanged.
      if (gState.pictureIdx < kPictureCount) LoadImageFile(kFirstPictureFile + gState.pictureIdx);
      GameObject* picture = SpawnObject();
      picture->kind = KIND_BACKGROUND_PICTURE;
      gLastObject = picture;
      gState.secondary = 1;
      break;
    }
    case 1:
      // The ungated word: the input lock does not hide circle here.
      if (!(gPadPressed & PAD_CIRCLE)) break;
      gState.secondary = gState.state3 = gState.state4 = 0;
      if (gState.pictureIdx < kPictureCount) {
        gState.primary = 10;
        gState.movieIdx = static_cast<u8>(4 + gState.pictureIdx);
      }
      break;
    default:
      break;
  }
}

}  // namespace KS_EDITION_NS
