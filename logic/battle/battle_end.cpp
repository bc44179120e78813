/*
 * Drives the end of a battle through three object handlers that spawn one another. RunBattleEnd
 * waits for gState.outcome. PlayJingle and AfterBanner then sequence the sound and spawn the
 * victory or defeat banner, and the banner spawns its flying pieces and, on a win, the battle
 * results. The shared word actionDone carries the answers back: the battle end clears it before
 * listening, and the results or the defeat banner set it to 1. A win then moves the game on
 * through BattleNextState; a defeat hands over to the load screen object.
 */
#include "logic/battle/battle_end.h"

#include <cstddef>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/battle/results_screen.h"
#include "logic/battle/turn_controller.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/ui_textures.h"
#include "logic/render/map_cursor.h"
#include "logic/render/screen_fade.h"
#include "logic/render/sprites.h"
#include "logic/saves/load_screen.h"
#include "logic/sound/sound_driver.h"
#include "logic/sound/sound_loaders.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

// Scene form: the story step `scene` with the given primary state; destinationScene stays 0.
constexpr NextState Scene(u8 scene, u8 primary) { return {NEXT_SCENE, scene, primary, 0}; }
// The destination goes in the scene field and its scene in destinationScene, as EnterNextState
// reads them; primary is always 6.
constexpr NextState Destination(u8 destination, u8 scene) { return {NEXT_DESTINATION, destination, 6, scene}; }
constexpr NextState kHeadquarters{NEXT_HEADQUARTERS, 0, 29, 0};
constexpr NextState kSame{NEXT_SAME, 0, 0, 0};

}  // namespace

// Indexed by map number. Maps 0..5 go to headquarters and 6..9 keep the state, so their battle
// starts again. Example: map 26 is Destination(15, 43), giving destination 15, primary 6 and
// destinationScene 43.
const NextState BattleNextState[44] = {
    kHeadquarters,        kHeadquarters,      kHeadquarters,     kHeadquarters,     kHeadquarters,
    kHeadquarters,        kSame,              kSame,             kSame,             kSame,
    Scene(2, 18),         Scene(5, 12),       Scene(9, 18),      Scene(12, 18),     Scene(16, 19),
    Scene(18, 18),        Scene(7, 12),       Scene(22, 12),     Scene(25, 12),     Scene(28, 12),
    Scene(30, 12),        Scene(33, 19),      Scene(36, 18),     Scene(39, 18),     Scene(41, 12),
    Scene(44, 12),        Destination(15, 43), Scene(49, 12),    Scene(50, 12),     Scene(54, 12),
    Scene(56, 12),        Scene(61, 12),      Scene(64, 12),     Scene(66, 12),     Destination(22, 61),
    Scene(72, 12),        Scene(75, 12),      Destination(27, 66), Scene(79, 12),   Scene(83, 12),
    Destination(30, 72),  Scene(86, 12),      Scene(91, 12),     Scene(93, 12),
};

void EnterNextState(int map) {
  // Cleared before the range check, so a map outside 0..43 still resets the sub-states while
  // primary stays as it was.
  gState.secondary = gState.state3 = gState.state4 = 0;
  if (map < 0 || map >= 44) return;
  const NextState& n = BattleNextState[map];
  switch (n.form) {
    case NEXT_SAME: return;
    case NEXT_SCENE:
      gState.scene = n.scene;
      gState.primary = n.primary;
      return;
    case NEXT_HEADQUARTERS:
      SaveUiTextures();
      gState.primary = n.primary;
      return;
    case NEXT_DESTINATION:
      gState.destination = n.scene;
      SaveUiTextures();
      gState.primary = n.primary;
      gState.destinationScene = n.destinationScene;
      return;
  }
}

namespace {

constexpr u16 kWon = 1, kLost = 2, kAfterVictory = 3, kAfterDefeat = 4;

// True at once when the countdown is already 0; otherwise decrements and reports reaching 0. A
// countdown of 19 passes on the 19th call.
bool CountedDown(BattleEnd* e) { return e->countdown == 0 || --e->countdown == 0; }

// Steps 1 and 2: the music fades, then the jingle and the banner.
void PlayJingle(BattleEnd* e, bool won) {
  // Input stays locked for the whole jingle; nothing in this function unlocks it.
  gInputLocked = 1;
  switch (e->step2) {
    case 0:
      if (won) {
        IssueSoundCommand(0x0020);
        IssueSoundCommand(0x0030);
      } else {
        IssueSoundCommand(0x0021);
      }
      // Frames until the next sub-step: 19 after the win commands, 29 after the loss command.
      e->countdown = won ? 19 : 29;
      e->step2 = 1;
      return;
    case 1:
      if (!CountedDown(e)) return;
      IssueSoundCommand(6);
      e->countdown = 4;
      e->step2 = 2;
      return;
    // Runs once the second countdown of 4 has ended: switches the track, waits for it, then spawns
    // the banner.
    default: {
      if (!CountedDown(e)) return;
      SetMusicTrack(1);
      WaitMusicTrack();
      IssueSoundCommand(won ? 0x0217 : 0x0218);
      GameObject* banner = SpawnObject();
      if (IsDummyObject(banner)) actionDone = 1;  // no banner would ever answer
      else banner->kind = won ? KIND_VICTORY_BANNER : KIND_DEFEAT_BANNER;
      // The step moves on to AfterBanner even when no banner could be spawned; param records that
      // case.
      e->step = won ? kAfterVictory : kAfterDefeat;
      e->step2 = 0;
      // The banner answers only after the battle end has cleared the word.
      e->param = IsDummyObject(banner) ? 1 : 0;
      return;
    }
  }
}

void AfterBanner(BattleEnd* e, bool won) {
  switch (e->step2) {
    case 0:
      // With a banner, actionDone is cleared so that only the later answer of 1 counts; without
      // one it is set to 1 and sub-step 1 passes at once.
      actionDone = e->param ? 1 : 0;
      e->step2 = 1;
      return;
    case 1:
      if (actionDone) e->step2 = 2;
      return;
    case 2:
      // A win waits for circle in gPadPressed; a defeat waits for PadAnswerPressed2.
      if (won ? !(gPadPressed & PAD_CIRCLE) : !PadAnswerPressed2()) return;
      IssueSoundCommand(0x0021);
      if (won) FadeScreenOut(2, 4);
      // Frames before the hand-over: 75 on a win, while the fade-out runs, and 90 on a defeat.
      e->countdown = won ? 75 : 90;
      e->step2 = 3;
      return;
    case 3:
      if (!CountedDown(e)) return;
      if (won) {
        IssueSoundCommand(6);
        // gState.mapNum picks the BattleNextState row; a map outside the table only clears the
        // sub-states.
        EnterNextState(gState.mapNum);
      } else {
        battleEventBusy = 1;
        GameObject* load = SpawnObject();
        if (!IsDummyObject(load)) load->kind = KIND_LOAD_BATTLE_END;
      }
      // Sub-step 4 does nothing, so the object stays in this state.
      e->step2 = 4;
      return;
    default: return;
  }
}

}  // namespace

void RunBattleEnd(GameObject* o) {
  BattleEnd* e = ObjectView<BattleEnd>(o);
  switch (e->step) {
    case 0:
      // Debug shortcut: stores the units and jumps to AfterBanner's countdown with countdown 1.
      // The next frame's CountedDown takes it to 0 and enters the next state, with no jingle,
      // banner or results.
      if (gState.debugMode && (gPadPressed & PAD_START)) {
        StoreUnitsToRoster();
        e->countdown = 1;
        e->step = kAfterVictory;
        e->step2 = 3;
        return;
      }
      // outcome 2 is a win and 1 a loss; any other value keeps step 0, so the check repeats next
      // frame.
      if (gState.outcome == 2) e->step = kWon;
      else if (gState.outcome == 1) e->step = kLost;
      e->step2 = 0;
      return;
    case kWon: PlayJingle(e, true); return;
    case kLost: PlayJingle(e, false); return;
    case kAfterVictory: AfterBanner(e, true); return;
    case kAfterDefeat: AfterBanner(e, false); return;
    default: return;
  }
}

namespace {

struct PieceRow {
  s16 x, y, spriteId;
};
// Both banners share their first two sprites and differ in the last two.
constexpr PieceRow kVictoryPieces[4] = {{96, 110, 9}, {140, 110, 10}, {184, 110, 11}, {228, 110, 12}};
constexpr PieceRow kDefeatPieces[4] = {{96, 110, 9}, {140, 110, 10}, {184, 110, 13}, {228, 110, 14}};
// One set of four pieces, one per rest place, is spawned on each of the first eight frames, 32
// pieces in all; the delays 1, 3, 5 and 7 stagger the four places.
constexpr int kSpawnFrames = 8;
// Every window id from 0 to 99 is closed when the banner starts.
constexpr int kAnyWindow = 100;

}  // namespace

void RunOutcomeBanner(GameObject* o) {
  const bool won = o->kind == KIND_VICTORY_BANNER;
  if (o->step == 0) {
    for (int w = 0; w < kAnyWindow; ++w) CloseWindow(w);
    KillKind(KIND_MAP_COMPASS);
  }
  if (o->step < kSpawnFrames) {
    const PieceRow* rows = won ? kVictoryPieces : kDefeatPieces;
    for (int i = 0; i < 4; ++i) SpawnBannerPiece(rows[i].x, rows[i].y, rows[i].spriteId, 1 + 2 * i);
    // Reset on each spawn frame, so the 100-frame wait counts only from the last spawn.
    o->tick = BANNER_FRAMES;
    ++o->step;
    return;
  }
  if (o->step == kSpawnFrames) {
    if (--o->tick != 0) return;
    if (won) {
      KillKind(KIND_BANNER_PIECE);
      GameObject* results = SpawnObject();
      if (IsDummyObject(results)) actionDone = 1;  // nothing would close the results
      else results->kind = KIND_BATTLE_RESULTS;
    } else {
      // The defeat banner gives its own answer; only a win kills the pieces and spawns the
      // results.
      actionDone = 1;
    }
    o->step = kSpawnFrames + 1;
    return;
  }
  o->kind = 0;
}

// The BannerPiece fields live inside the handlerF area of the sprite drawing view; the
// static_assert keeps them inside it.
BannerPiece* PieceOf(GameObject* o) {
  static_assert(sizeof(BannerPiece) <= sizeof(SpriteDrawFields::handlerF));
  return reinterpret_cast<BannerPiece*>(ObjectView<SpriteDrawFields>(o)->handlerF);
}

GameObject* SpawnBannerPiece(int x, int y, int spriteId, int delay) {
  GameObject* o = SpawnObject();
  if (IsDummyObject(o)) return o;
  o->kind = KIND_BANNER_PIECE;
  SpriteDrawFields* d = ObjectView<SpriteDrawFields>(o);
  d->spriteId = static_cast<s16>(spriteId);
  BannerPiece* p = PieceOf(o);
  p->restX = static_cast<s16>(x);
  p->restY = static_cast<s16>(y);
  p->delay = static_cast<u16>(delay);
  return o;
}

namespace {

// The piece's centre is its rest place plus two rotating vectors. Each vector is its distance
// times the cosine of its angle, and of the angle plus a quarter turn (1024 of 4096). The quad's
// half-size w grows with the offset's length and is 32 at rest, where both distances are 0.
void DrawPiece(GameObject* o) {
  SpriteDrawFields* d = ObjectView<SpriteDrawFields>(o);
  const BannerPiece* p = PieceOf(o);
  const s32 ox = p->distance[0] * rcos(p->angle[0]) / 4096 + p->distance[1] * rcos(p->angle[1]) / 4096;
  const s32 oy = p->distance[0] * rcos(p->angle[0] + 1024) / 4096 + p->distance[1] * rcos(p->angle[1] + 1024) / 4096;
  const s32 cx = p->restX + ox, cy = p->restY + oy;
  const s32 w = SquareRoot0(static_cast<s16>(ox * ox + oy * oy)) / 4 + 32;
  // The corners lie one eighth and three eighths of a turn either side of angle[0], so the quad is
  // a square that turns with the piece.
  constexpr int kTurns[4] = {512, 1536, -512, -1536};
  for (int i = 0; i < 4; ++i) {
    const int a = p->angle[0] + kTurns[i];
    d->corners[2 * i] = static_cast<s16>(cx + w * rcos(a) / 4096);
    d->corners[2 * i + 1] = static_cast<s16>(cy + w * rcos(a + 1024) / 4096);
  }
  if (gPrimBuffer) DrawFlatQuad(gPrimBuffer->ot, o);
}

}  // namespace

// After the delay, spin rates of ±100..199 and shrink steps of 2..6 are drawn per vector. Angle
// and distance start at 50 times these and lose one step each frame, so both reach exactly 0 after
// 50 frames and the piece lands on its rest place.
void RunBannerPiece(GameObject* o) {
  BannerPiece* p = PieceOf(o);
  switch (o->step) {
    case 0:
      // A delay of d starts the flight on the d-th call; a delay of 0 or 1 starts it on the first.
      if (p->delay && --p->delay != 0) return;
      o->step = 1;
      [[fallthrough]];
    case 1: {
      p->frames = BANNER_PIECE_FRAMES;
      s16 rate[2], dec[2];
      rate[0] = static_cast<s16>(ConsoleRand() % 100 + 100);
      dec[0] = static_cast<s16>(ConsoleRand() % 5 + 2);
      rate[1] = static_cast<s16>(ConsoleRand() % 100 + 100);
      dec[1] = static_cast<s16>(ConsoleRand() % 5 + 2);
      if (ConsoleRand() & 1) rate[0] = static_cast<s16>(-rate[0]);
      if (ConsoleRand() & 1) rate[1] = static_cast<s16>(-rate[1]);
      for (int i = 0; i < 2; ++i) {
        p->rate[i] = rate[i];
        p->decrement[i] = dec[i];
        p->angle[i] = static_cast<s16>(rate[i] * BANNER_PIECE_FRAMES);
        p->distance[i] = static_cast<s16>(dec[i] * BANNER_PIECE_FRAMES);
      }
      o->step = 2;
      break;
    }
    case 2:
      // frames goes from 50 down to 0 with one move per frame, 50 moves in all, then the piece
      // stays at rest in step 3.
      if (--p->frames >= 0) {
        for (int i = 0; i < 2; ++i) {
          p->angle[i] = static_cast<s16>(p->angle[i] - p->rate[i]);
          p->distance[i] = static_cast<s16>(p->distance[i] - p->decrement[i]);
        }
      }
      if (p->frames <= 0) {
        p->frames = 0;
        o->step = 3;
      }
      break;
    default: break;
  }
  // The shade rises from 5 at launch to 55 at rest.
  p->shade = static_cast<s16>(55 - p->frames);
  DrawPiece(o);
}

}  // namespace KS_EDITION_NS
