#include "logic/movie/movie_player.h"

#include "host/gpu/libgpu.h"
#include "host/sound/ss_audio.h"
#include "host/start/console_stubs.h"
#include "host/start/movie_feeder.h"
#include "host/start/vsync.h"
#include "logic/core/display_buffers.h"
#include "logic/core/initial_data.h"

namespace KS_EDITION_NS {

MovieState gMovieState;
CdlLOC gMovieStartPos;
u8 gMovieSpeedParam = CdlModeSpeed;
s32 gMovieFrameLimit;
u32 gMovieHighestFrame;
s32 gMovieEnded;
u32* gMovieHeader;

const MovieConsole kMovieConsoleDefault = {CdControl, CdControlB, CdSync, CdRead2, VSync, StGetNext, SsSetSerialVol};
MovieConsole gMovieConsole = kMovieConsoleDefault;

namespace {

constexpr s32 kSyncComplete = 2;
constexpr s32 kSyncError = 0x10;
// Stream, double speed and real-time bits of the read mode.
constexpr s32 kStreamReadMode = 0x1c0;

u32* LoadBufferAt(std::size_t offset) { return reinterpret_cast<u32*>(gLoadBuffer + offset); }

// The start's shared budget of tries: every counted refusal or wait spends
// one; once 17 are spent the start gives up and the movie goes on without it.
struct StartBudget {
  s32 spent = 0;
  bool Spend() { return ++spent >= MOVIE_START_TRIES; }
};

// Repeats `call` until it answers non-zero. A step whose first refusal is
// free does not count it. False when the budget ran out.
template <class Call>
bool Retry(StartBudget& budget, bool firstFree, Call call) {
  for (bool first = true;; first = false) {
    if (call()) return true;
    if (!(first && firstFree) && budget.Spend()) return false;
  }
}

void MoveStripTo(const RECT& rect) {
  gMovieState.strip.x = rect.x;
  gMovieState.strip.y = rect.y;
}

s32 StripWords() { return gMovieState.strip.w * gMovieState.strip.h / 2; }

}  // namespace

void InitMovieDisplay() {
  MovieState& m = gMovieState;
  m.runLevelBuf[0] = LoadBufferAt(MOVIE_RUN_LEVEL_AT);
  m.runLevelBuf[1] = LoadBufferAt(MOVIE_RUN_LEVEL_AT + MOVIE_RUN_LEVEL_BYTES);
  m.stripBuf = LoadBufferAt(MOVIE_STRIP_AT);
  m.runLevelIndex = 0;
  const s16 width = static_cast<s16>(160 * m.mode);
  m.displayRect[0] = {0, 16, width, 240};
  m.displayRect[1] = {0, 272, width, 240};
  m.rectIndex = gPrimBuffer == &PrimBuffer[0] ? 0 : 1;
  m.strip = {0, 0, static_cast<s16>(8 * m.mode), 240};
  MoveStripTo(m.displayRect[m.rectIndex]);
  m.frameDone = 0;
}

void StartMovieRead(CdlLOC* position) {
  MovieConsole& c = gMovieConsole;
  StartBudget budget;
  if (!Retry(budget, false, [&] { return c.cdControl(CdlNop, nullptr, nullptr) != 0; })) return;
  bool driveError = false;
  const bool settled = Retry(budget, true, [&] {
    const s32 status = c.cdSync(1, nullptr);
    driveError = (status & kSyncError) != 0;
    return driveError || status == kSyncComplete;
  });
  if (!settled || driveError) return;
  if (!Retry(budget, true, [&] { return c.cdControl(CdlSeekL, reinterpret_cast<u8*>(position), nullptr) != 0; }))
    return;
  if (!kJapanese) {
    if (!Retry(budget, true, [&] { return c.cdControl(CdlSetmode, &gMovieSpeedParam, nullptr) != 0; })) return;
    // Waiting for the seek: each field waited counts as a try as well.
    while (c.cdSync(1, nullptr) != kSyncComplete) {
      if (budget.Spend()) return;
      c.vsync(0);
      if (budget.Spend()) return;
    }
    for (int i = 0; i < 2; ++i) {
      c.vsync(0);
      if (budget.Spend()) return;
    }
  }
  Retry(budget, true, [&] { return c.cdRead2(kStreamReadMode) != 0; });
}

u32* NextMovieFrame() {
  MovieConsole& c = gMovieConsole;
  if (c.cdSync(1, nullptr) & kSyncError) return nullptr;
  u32* data = nullptr;
  s32 fetches = 0;
  while (c.stGetNext(&data, &gMovieHeader) != 0) {
    if (++fetches >= MOVIE_FETCH_TRIES) return nullptr;
  }
  if (!data || !gMovieHeader) return nullptr;
  const auto* header = reinterpret_cast<const StreamFrameHeader*>(gMovieHeader);
  // A frame whose check words do not match its data is dropped, and the movie ends.
  if (header->check0 != data[0] || header->check1 != data[1]) {
    StFreeRing(data);
    return nullptr;
  }
  const u32 n = header->frame;
  if (n >= static_cast<u32>(gMovieFrameLimit)) gMovieEnded = 1;
  if (n < gMovieHighestFrame)
    gMovieEnded = 1;
  else
    gMovieHighestFrame = n;
  return data;
}

s32 PlayMovie(s32 startSector, s32 frameLimit, s32 rgb24) {
  MovieState& m = gMovieState;
  CdIntToPos(startSector, &gMovieStartPos);
  gMovieFrameLimit = frameLimit;
  gMovieHighestFrame = 0;
  m.mode = rgb24 ? 3 : 2;
  InitMovieDisplay();
  DecDCTReset(0);
  gMovieEnded = 0;
  DecDCToutCallback(MovieDecodeOutCallback);
  StSetRing(LoadBufferAt(MOVIE_RING_AT), MOVIE_RING_SECTORS);
  StSetStream(m.mode != 2 ? 1 : 0, 1, -1, nullptr, nullptr);
  StartMovieRead(&gMovieStartPos);
  if (u32* frame = NextMovieFrame()) {
    m.runLevelIndex ^= 1;
    DecDCTvlc(frame, m.runLevelBuf[m.runLevelIndex]);
    StFreeRing(frame);
  }
  return 0;
}

void SwapMovieBuffers() {
  MovieState& m = gMovieState;
  if (m.frameDone == 0) {
    m.rectIndex ^= 1;
    MoveStripTo(m.displayRect[m.rectIndex]);
  }
  m.frameDone = 0;
}

s32 DecodeMovieFrame() {
  MovieState& m = gMovieState;
  DecDCTin(m.runLevelBuf[m.runLevelIndex], m.mode);
  DecDCTout(m.stripBuf, StripWords());
  u32* frame = NextMovieFrame();
  if (!frame) return 1;
  m.runLevelIndex ^= 1;
  DecDCTvlc(frame, m.runLevelBuf[m.runLevelIndex]);
  StFreeRing(frame);
  SwapMovieBuffers();
  return gMovieEnded;
}

void MovieDecodeOutCallback() {
  MovieState& m = gMovieState;
  LoadImage(&m.strip, m.stripBuf);
  m.strip.x = static_cast<s16>(m.strip.x + m.strip.w);
  const RECT& rect = m.displayRect[m.rectIndex];
  if (m.strip.x < rect.x + rect.w) {
    DecDCTout(m.stripBuf, StripWords());
    return;
  }
  m.frameDone = 1;
  m.rectIndex ^= 1;
  MoveStripTo(m.displayRect[m.rectIndex]);
}

void StopMovieStream() {
  DecDCToutCallback(nullptr);
  StUnSetRing();
  // The drive always takes the pause in the end; a drive that never would
  // must not hang the game, so the asking stops after the start's budget.
  for (s32 i = 0; i < MOVIE_START_TRIES; ++i) {
    if (gMovieConsole.cdControlB(CdlPause, nullptr, nullptr) != 0) break;
  }
  gMovieHeader = nullptr;
}

void StopMovie() {
  if (!gMovieHeader) return;
  gMovieConsole.setSerialVol(0, 0, 0);
  StopMovieStream();
}

}  // namespace KS_EDITION_NS
