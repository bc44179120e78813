/*
 * Serves the console CD-ROM calls from the disc image in gDiscImage. CdControl moves the position,
 * sets the mode and XA filter, and in real-time mode holds or releases the XA pump. CdRead copies
 * the sectors at once, then models the drive's time and arms readEnd, which CdReadSync counts down
 * against the millisecond clock. Pause and Init stop audio streaming; while a movie streams, they
 * also close the HD video. The read log and the XA log each open on first use when KS_CD_LOG or
 * KS_XA_LOG is set.
 */
#include "host/start/cdrom.h"

#include <cstdlib>
#include <cstring>

#include "host/movie/hd_video.h"
#include "host/movie/movie_subs.h"
#include "host/platform/clock.h"
#include "host/platform/log_file.h"
#include "host/platform/switches.h"
#include "host/present/present.h"
#include "host/start/disc_image.h"
#include "host/start/xa_pump.h"

namespace KS_EDITION_NS {

namespace {

// Drive-time model constants, in milliseconds.
constexpr double kMsPerSectorSingle = 13.333333333333334;  // 75 sectors a second
constexpr double kMsPerSectorDouble = 6.666666666666667;   // 150 sectors a second
constexpr double kSectorsSeekedPerMs = 324.0;              // 72 minutes of disc in one second
constexpr double kMinSeek = 0.5905139833711261;            // 20000 / 33868.8
// Jitter adds (r % 25000) / 33868.8 ms, so at most 24999 / 33868.8, about 0.74 ms.
constexpr double kJitterDivisor = 33868.8;
constexpr double kLongSeekPenalty = 300.0;
constexpr double kSpinUp = 1000.0;
constexpr double kStartLatency = 145.0;
constexpr double kFastBootFactor = 0.0625;

// The environment is checked once, on the first read; the counters accumulate totals for each log
// line.
struct CdLog {
  int state = -1;  // -1 not yet read, 0 off, 1 on
  FILE* file = nullptr;
  s32 reads = 0;
  s32 sectors = 0;
  double ms = 0;
};
CdLog gCdLog;

int gXaLogState = -1;
FILE* gXaLog = nullptr;

// Two-digit BCD, for example 0x59 to 59 and back.
u8 FromBcd(u8 v) { return static_cast<u8>((v >> 4) * 10 + (v & 15)); }
u8 ToBcd(s32 v) { return static_cast<u8>(((v / 10) << 4) | (v % 10)); }

s32 PositionOf(const u8* parameter) { return CdPosToInt(parameter[0], parameter[1], parameter[2]); }

// On unless KS_FAST_BOOT begins with '0'; cached in gDiscImage.fastBoot, so later changes to the
// variable are not seen.
int FastBoot() {
  DiscImage& d = gDiscImage;
  if (d.fastBoot < 0) {
    const char* v = getenv("KS_FAST_BOOT");
    d.fastBoot = v && v[0] == '0' ? 0 : 1;
  }
  return d.fastBoot;
}

void LogRead(s32 n, s32 speed, double seek, double start) {
  CdLog& log = gCdLog;
  if (log.state < 0) {
    log.state = 0;
    if (ks::EnvValue("KS_CD_LOG")) {
      log.file = platform::OpenLogFile("ks_cd_log.txt");
      log.state = log.file ? 1 : 0;
    }
  }
  if (log.state != 1) return;
  // msPerSector was just set by ModelReadTime, so any fast-boot scaling is already in it.
  const double xfer = n * gDiscImage.msPerSector;
  const double read = start + seek + xfer;
  log.reads += 1;
  log.sectors += n;
  log.ms += read;
  fprintf(log.file,
          "t=%-8u #%-4d lba=%-7d sectors=%-5d speed=%dx seek=%7.2f start=%6.2f xfer=%8.2f read=%8.2f | cum reads=%-4d "
          "sectors=%-7ld ms=%9.2f\n",
          platform::TicksMs(), log.reads, gDiscImage.sector, n, speed, seek, start, xfer, read, log.reads,
          static_cast<long>(log.sectors), log.ms);
  fflush(log.file);
}

// Models how long a real drive needs for `n` sectors at the current position
// and arms CdReadSync accordingly.
void ModelReadTime(s32 n) {
  DiscImage& d = gDiscImage;
  // headSector is where the previous read ended; the seek is modelled from there.
  const s64 distance = std::llabs(static_cast<s64>(d.headSector) - d.sector);
  const bool fast = d.mode & CdlModeSpeed;
  const double per = fast ? kMsPerSectorDouble : kMsPerSectorSingle;
  const s32 speed = fast ? 2 : 1;
  double seek = static_cast<double>(distance) / kSectorsSeekedPerMs;
  // Example: a distance of 100 gives 100 / 324 = 0.31 ms, raised to the 0.59 minimum; a distance
  // of 3..11 adds four sector times (53.3 ms at single speed); a distance of 3000 gives 9.26 + 300
  // ms.
  if (seek < kMinSeek) {
    seek = kMinSeek;
    if (distance >= 3 && distance <= 11) seek += 4 * per;
  } else if (distance > 2249) {
    seek += kLongSeekPenalty;
  }
  d.driveSeed = d.driveSeed * 1103515245u + 12345u;
  const u32 r = (d.driveSeed >> 16) & 0x7fff;
  seek += (r % 25000) / kJitterDivisor;
  // Only the first read after start pays the 1000 ms spin-up.
  if (!d.spunUp) {
    d.spunUp = 1;
    seek += kSpinUp;
  }
  d.msPerSector = per;
  // Scales seek (spin-up included) and per-sector time to 1/16.
  if (FastBoot() == 1) {
    seek *= kFastBootFactor;
    d.msPerSector *= kFastBootFactor;
  }
  const u32 now = platform::TicksMs();
  double start = 0;
  const u32 sinceBusy = now - d.busyUntil;
  // sinceBusy is unsigned: while now is still before busyUntil it wraps large, so no latency is
  // added. A read 45 ms after the drive went idle waits 145 - 45 = 100 ms more.
  if (d.busyUntil != 0 && d.fastBoot != 1 && sinceBusy <= 144) start = kStartLatency - sinceBusy;
  d.busyUntil = now + static_cast<u32>(static_cast<s64>(start + seek + n * d.msPerSector));
  // CdReadSync reports the read in flight until this tick.
  d.readEnd = platform::TicksMs() + static_cast<u32>(static_cast<s64>(d.msPerSector * n + start + seek));
  LogRead(n, speed, seek, start);
}

void LogXaCommand(const char* what) {
  const DiscImage& d = gDiscImage;
  if (gXaLogState < 0) {
    gXaLogState = 0;
    if (ks::EnvValue("KS_XA_LOG")) {
      gXaLog = platform::OpenLogFile("ks_xa_log.txt");
      gXaLogState = gXaLog ? 1 : 0;
    }
  }
  if (gXaLogState != 1) return;
  const int rt = (d.mode & CdlModeRT) ? 1 : 0;
  fprintf(gXaLog, "t=%6u %s lba=%d base=%d file=%d chan=%d rt=%d %s\n", platform::TicksMs(), what, d.sector, d.xaBase,
          d.xaFile, d.xaChannel, rt, rt && d.xaBase == d.sector ? "(same-track replay)" : "(new/seek)");
  fflush(gXaLog);
}

// ReadN and SeekL: position, then (in real-time mode) hold or release the
// XA pump at that position.
void ReadOrSeek(bool read, const u8* parameter) {
  DiscImage& d = gDiscImage;
  if (parameter) d.sector = PositionOf(parameter);
  LogXaCommand(read ? "ReadN" : "SeekL");
  // Outside real-time mode only the position changes.
  if (!(d.mode & CdlModeRT)) return;
  // A new position drops the current stream and what has been heard; returning to the same sector
  // keeps them.
  if (d.sector != d.xaBase) {
    gXaOutput.stop();
    d.xaHeard = 0;
    d.xaBase = d.sector;
  }
  if (read) {
    d.xaActive = 1;
  } else {
    d.xaActive = 0;
    d.xaCursor = d.sector;
  }
}

// Clearing readEnd makes CdReadSync return 0 at once. xaBase survives unless a movie was
// streaming.
void Pause() {
  DiscImage& d = gDiscImage;
  d.readResult = 0;
  d.readEnd = 0;
  d.xaActive = 0;
  if (d.movieStreaming) {
    gXaOutput.stop();
    d.xaBase = -1;
    d.movieStreaming = 0;
    PC_HdVideoClose();
    d.hdActive = 0;
    d.hdBase = -1;
  }
}

// Unlike Pause, always stops XA output and forgets its base; a movie also loses its 15 fps frame
// and subtitles.
void Initialise() {
  DiscImage& d = gDiscImage;
  d.readResult = 0;
  d.readEnd = 0;
  d.xaActive = 0;
  d.xaBase = -1;
  gXaOutput.stop();
  if (d.movieStreaming) {
    d.movieStreaming = 0;
    PC_SetMovieFrame15(nullptr, 0, 0);
    PC_HdVideoClose();
    d.hdActive = 0;
    d.hdBase = -1;
    PC_MovieSubsReset();
  }
}

}  // namespace

CdlLOC* CdIntToPos(s32 sector, CdlLOC* pos) {
  // Wider than the sector number: a table's sector near the top of the range
  // must not overflow when the lead-in is added.
  const s64 a = static_cast<s64>(sector) + 150;
  // Example: sector 0 gives 150, so 00:02:00 after the lead-in.
  pos->minute = ToBcd(static_cast<s32>(a / 4500));
  pos->second = ToBcd(static_cast<s32>((a / 75) % 60));
  pos->sector = ToBcd(static_cast<s32>(a % 75));
  pos->track = 0;
  return pos;
}

s32 CdPosToInt(u8 minute, u8 second, u8 sector) {
  // Inverse of CdIntToPos: 00:02:00 gives 2*75 - 150 = 0.
  return FromBcd(minute) * 4500 + FromBcd(second) * 75 + FromBcd(sector) - 150;
}

s32 CdControl(u8 command, u8* parameter, u8*) {
  DiscImage& d = gDiscImage;
  switch (command) {
    case CdlNop:
      return 1;
    case CdlSetloc:
      if (parameter) d.sector = PositionOf(parameter);
      return 1;
    case CdlReadN:
    case CdlSeekL:
      ReadOrSeek(command == CdlReadN, parameter);
      return 1;
    case CdlPause:
      Pause();
      return 1;
    case CdlInit:
      Initialise();
      return 1;
    case CdlSetfilter:
      if (parameter) {
        d.xaFile = parameter[0];
        d.xaChannel = parameter[1];
      }
      return 1;
    case CdlSetmode:
      if (parameter) d.mode = parameter[0];
      return 1;
    default:
      return 0;
  }
}

s32 CdControlB(u8 command, u8* parameter, u8* result) { return CdControl(command, parameter, result); }

s32 CdSync(s32, u8* result) {
  if (result) *result = 0;
  return 2;
}

s32 CdRead(s32 sectors, u32* buffer, s32 mode) {
  DiscImage& d = gDiscImage;
  if (mode != 0) d.mode = static_cast<u8>(mode);
  // -1 becomes CdReadSync's result at once, since readEnd is 0.
  if (sectors <= 0 || !d.file) {
    d.readResult = -1;
    d.readEnd = 0;
    return 0;
  }
  u8* out = reinterpret_cast<u8*>(buffer);
  u8 raw[kRawSectorSize];
  for (s32 i = 0; i < sectors; ++i) {
    const s64 n = static_cast<s64>(d.sector) + i;
    if (!PC_ReadRawSector(n, raw)) {
      PC_DiscDamaged(static_cast<s32>(n), "is missing (the image ends before data the game needs -- truncated)");
    }
    PC_CheckSectorHeader(raw, static_cast<s32>(n));
    // Only the data part is kept, starting 24 bytes into the raw sector.
    memcpy(out + static_cast<std::size_t>(i) * kSectorDataSize, raw + 24, kSectorDataSize);
  }
  // Runs after the copy, so a dialogue file it supplies overwrites the disc data.
  gCdReadDialogueFile(d.sector, sectors, buffer);
  ModelReadTime(sectors);
  // Updated after ModelReadTime, which needs the old head position.
  d.headSector = d.sector + sectors;
  d.readResult = 0;
  return 1;
}

s32 CdReadSync(s32, u8*) {
  DiscImage& d = gDiscImage;
  if (d.readEnd == 0) return d.readResult;
  // A signed difference, so a passed deadline reads as negative even across clock wraparound.
  const s32 left = static_cast<s32>(d.readEnd - platform::TicksMs());
  if (left <= 0) {
    d.readEnd = 0;
    return d.readResult;
  }
  // Example: 40 ms left at 13.33 ms a sector gives 3 + 1 = 4 sectors.
  const s32 inFlight = static_cast<s32>(left / d.msPerSector) + 1;
  return inFlight < 1 ? 1 : inFlight;
}

}  // namespace KS_EDITION_NS
