/*
 * Keeps the XA output queue topped up from the disc image once a field. Feed reads sectors at
 * gDiscImage's XA cursor and offers each to gXaOutput until enough buffers are queued or the read
 * budget runs out. The stream ends early on a failed read, a refused sector, or too many unmatched
 * sectors in a row. PC_PumpXa feeds only an active stream, then keeps playback going and can log a
 * trace row.
 */
#include "host/start/xa_pump.h"

#include <cstdio>

#include "host/platform/clock.h"
#include "host/platform/log_file.h"
#include "host/platform/switches.h"
#include "host/sound/xa_stream.h"
#include "host/start/disc_image.h"

namespace KS_EDITION_NS {

const PC_XaOutput kXaOutputDefault = {PC_XaQueueSector, PC_XaQueuedBuffers, PC_XaEnsurePlaying,
                                      PC_XaEndStream,   PC_XaStop,          PC_XaState};
PC_XaOutput gXaOutput = kXaOutputDefault;

namespace {

struct XaCsv {
  int state = -1;  // -1 not yet read, 0 off, 1 on
  FILE* file = nullptr;
  u32 calls = 0;
  u8 lastId = 0;
  s32 lastActive = -1;
};
XaCsv gXaCsv;

void EndStream() {
  DiscImage& d = gDiscImage;
  // Clearing xaActive stops PC_PumpXa from calling Feed.
  d.xaActive = 0;
  d.xaBase = -1;
  gXaOutput.endStream();
}

void Feed() {
  DiscImage& d = gDiscImage;
  const int target = d.movieStreaming ? XA_TARGET_BUFFERS_MOVIE : XA_TARGET_BUFFERS;
  u8 raw[kRawSectorSize];
  for (int budget = XA_PUMP_BUDGET; budget > 0 && gXaOutput.queuedBuffers() < target; --budget) {
    if (!PC_ReadRawSector(d.xaCursor, raw)) {
      if (d.movieStreaming && !d.xaHeard) {
        PC_DiscDamaged(d.xaCursor, "is missing (a movie's audio stream lies past the image's end -- truncated)");
      }
      EndStream();
      return;
    }
    PC_CheckSectorHeader(raw, d.xaCursor);
    const int queued = gXaOutput.queueSector(raw, d.xaFile, d.xaChannel);
    if (queued < 0) {
      // No sound output: counting its sectors as misses would read on for
      // thousands of sectors, past the track, into whatever the disc holds.
      EndStream();
      return;
    }
    // Misses count only unmatched sectors in a row. A stream heard before ends after 150; one
    // never heard is given 4500.
    if (queued > 0) {
      d.xaHeard = 1;
      d.xaMisses = 0;
    } else if (++d.xaMisses >= (d.xaHeard ? XA_MISSES_AFTER_HEARD : XA_MISSES_NEVER_HEARD)) {
      d.xaMisses = 0;
      EndStream();
      return;
    }
    // The cursor moves only past a handled sector, so the next pump resumes right after it.
    d.xaCursor += 1;
  }
}

void WriteCsv() {
  XaCsv& csv = gXaCsv;
  const DiscImage& d = gDiscImage;
  if (csv.state < 0) {
    csv.state = 0;
    if (ks::EnvValue("KS_XA_CSV")) {
      csv.file = platform::OpenLogFile("ks_xa_ours.csv");
      if (csv.file) {
        csv.state = 1;
        fprintf(csv.file, "frame,t_ms,xaId,xaDur,xaStart,curVol,streaming,queued,srcState,file,chan,cursorLBA\n");
      }
    }
  }
  // calls counts every pump, written or not, and fills the frame column.
  csv.calls += 1;
  const XaDriverWords s = gXaDriverWords();
  // Rows are written while the stream is active or the driver's id is set, plus one more after
  // either drops, so the stop itself is recorded.
  if (csv.state == 1 && (d.xaActive || s.xaId != 0 || csv.lastId != 0 || csv.lastActive == 1)) {
    fprintf(csv.file, "%u,%u,%u,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", csv.calls, platform::TicksMs(),
            static_cast<unsigned>(s.xaId), s.xaDur, s.xaStart, s.curVol, d.xaActive, gXaOutput.queuedBuffers(),
            gXaOutput.state(), d.xaFile, d.xaChannel, d.xaCursor);
    fflush(csv.file);
  }
  csv.lastId = s.xaId;
  csv.lastActive = d.xaActive;
}

}  // namespace

void PC_PumpXa() {
  if (gDiscImage.xaActive && PC_DiscImageIsOpen()) Feed();
  gXaOutput.ensurePlaying();
  WriteCsv();
}

}  // namespace KS_EDITION_NS
