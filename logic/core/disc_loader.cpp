// The read job's step machine and LoadDiscFile. The job issues the drive
// commands one step at a time and waits for the modelled drive time; the
// sound-bank and music loaders ride on it and advance after every step.
#include "logic/core/disc_loader.h"

#include <algorithm>
#include <cstdio>

#include "host/start/cdrom.h"
#include "host/start/initial_data.h"
#include "host/start/vsync.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

DiscFileRow DiscFileTable[DISC_FILE_COUNT];
DiscFileLayoutRow gDiscFileLayout[DISC_FILE_COUNT];
alignas(16) u8 gWorkBuffer[WORK_BUFFER_SIZE];
alignas(16) u8 gSceneBuffer[SCENE_BUFFER_SIZE];
alignas(16) u8 gSlot0BankHeader[4096];
alignas(16) u8 gSlot1BankHeader[12288];
alignas(16) u8 gStageBankHeader[5 * 2048];
alignas(16) u8 gMusicData[23 * 2048];
ReadJob gReadJob;

namespace {

constexpr int kWatchdogLimit = 60;
constexpr int kWaitSteps = 2;  // steps between the completed synchronisation and the read

u8 gSetModeByte;
s32 gWaitCounter;

// Capacity of a buffer the table names, or 0 when it is not one of the
// game's own (a caller's buffer is taken as large enough).
std::size_t BufferCapacity(const u8* buffer) {
  struct Known {
    const u8* start;
    std::size_t size;
  };
  const Known known[] = {
      {gLoadBuffer, sizeof gLoadBuffer},
      {gWorkBuffer, sizeof gWorkBuffer},
      {gSceneBuffer, sizeof gSceneBuffer},
      {gMusicData, sizeof gMusicData},
      {gSlot0BankHeader, sizeof gSlot0BankHeader},
      {gSlot1BankHeader, sizeof gSlot1BankHeader},
      {gStageBankHeader, sizeof gStageBankHeader},
  };
  for (const Known& k : known)
    if (buffer == k.start) return k.size;
  return 0;
}

u8* BufferOf(s32 id) {
  switch (id) {
    case kDiscBufferLoad: return gLoadBuffer;
    case kDiscBufferWork: return gWorkBuffer;
    case kDiscBufferScene: return gSceneBuffer;
    default: return nullptr;
  }
}

// The read's last state: another chunk follows, or the job is done.
void FinishRead(const DiscFileRow& row) {
  if (gReadJob.chunked) {
    gReadJob.sectorsDone += gReadJob.chunkSectors;
    gReadJob.state = gReadJob.sectorsDone < row.sectorCount ? READ_CHUNK_DONE : READ_IDLE;
  } else {
    gReadJob.state = READ_IDLE;
  }
}

// No-progress watchdog over the states up to `lastCounted`: a step that
// began and ended in one of them counts; past the limit the drive is reset
// and the job restarts at set location.
void CheckProgress(s32 begun, s32 lastCounted) {
  if (begun > lastCounted || gReadJob.state != begun || ++gReadJob.watchdog <= kWatchdogLimit) return;
  CdControlB(CdlNop, nullptr, nullptr);
  CdControlB(CdlInit, nullptr, nullptr);
  gReadJob.state = 1;
  gReadJob.watchdog = 0;
}

// The first two states of both sequences: the position of the chunk, then
// the set-location command. True once the drive has taken the location.
bool SetLocation() {
  if (gReadJob.state == 0) {
    CdIntToPos(gReadJob.chunkSector, &gReadJob.position);
    gReadJob.state = 1;
  }
  return CdControl(CdlSetloc, reinterpret_cast<u8*>(&gReadJob.position), nullptr) != 0;
}

// Read-synchronise: true once the read is complete. A failed read
// initialises the drive and restarts the job at set location.
bool ReadComplete() {
  const s32 r = CdReadSync(1, nullptr);
  if (r > 0) return false;
  if (r < 0) {
    CdControl(CdlInit, nullptr, nullptr);
    gReadJob.state = 1;
    return false;
  }
  return true;
}

// One step of the USA/Asia drive sequence: set location, set mode,
// synchronise, wait, read, read-synchronise.
void StepReadJobUsaAsia(const DiscFileRow& row) {
  const s32 begun = gReadJob.state;
  switch (gReadJob.state) {
    case 0:
    case 1:
      if (!SetLocation()) break;
      gReadJob.state = 2;
      [[fallthrough]];
    case 2:
      gSetModeByte = CdlModeSpeed;
      if (!CdControl(CdlSetmode, &gSetModeByte, nullptr)) break;
      gReadJob.state = 3;
      break;
    case 3:
      if (CdSync(1, nullptr) != 2) break;
      gWaitCounter = 0;
      gReadJob.state = 4;
      break;
    case 4:
      if (++gWaitCounter <= kWaitSteps) break;
      gReadJob.state = 5;
      [[fallthrough]];
    case 5:
      CdRead(gReadJob.chunkSectors, reinterpret_cast<u32*>(row.buffer), 0);
      gReadJob.state = 6;
      [[fallthrough]];
    case 6:
      if (!ReadComplete()) break;
      gReadJob.state = 7;
      [[fallthrough]];
    case 7:
      FinishRead(row);
      break;
    default:
      break;
  }
  CheckProgress(begun, 5);
}

// The Japanese edition's shorter sequence: the read itself sets double speed.
void StepReadJobJapan(const DiscFileRow& row) {
  const s32 begun = gReadJob.state;
  switch (gReadJob.state) {
    case 0:
    case 1:
      if (!SetLocation()) break;
      gReadJob.state = 2;
      [[fallthrough]];
    case 2:
      CdRead(gReadJob.chunkSectors, reinterpret_cast<u32*>(row.buffer), CdlModeSpeed);
      gReadJob.state = 3;
      [[fallthrough]];
    case 3:
      if (!ReadComplete()) break;
      gReadJob.state = 4;
      [[fallthrough]];
    case 4:
      FinishRead(row);
      break;
    default:
      break;
  }
  CheckProgress(begun, 2);
}

}  // namespace

void BuildDiscFileTable() {
  for (int i = 0; i < DISC_FILE_COUNT; ++i) {
    const DiscFileLayoutRow& in = gDiscFileLayout[i];
    DiscFileTable[i] = {in.firstSector, in.sectorCount, BufferOf(in.buffer)};
  }
}

bool DiscFileReadable(s32 file, s32 sectors, const char* caller) {
  if (file < 0 || file >= DISC_FILE_COUNT) {
    fprintf(stderr, "%s: disc file %d is outside the file table -- not loaded\n", caller, file);
    return false;
  }
  const DiscFileRow& row = DiscFileTable[file];
  if (row.sectorCount <= 0 || sectors <= 0 || !row.buffer) {
    fprintf(stderr, "%s: disc file %d has no sectors or no buffer in the file table -- not loaded\n", caller,
            file);
    return false;
  }
  // A row past the last sector a position can name is on no disc: the table
  // is wrong, not the disc (and the sector would wrap to another place).
  // Wide, as a row may name any 32-bit sector.
  const s64 first = row.firstSector, last = first + std::max<s64>(row.sectorCount, sectors) - 1;
  if (first < 0 || last > kLastDiscSector) {
    const char* source = ks::InitialDataSource(kEdition);
    fprintf(stderr,
            "%s: disc file %d reads sectors %lld to %lld, past the last sector of any disc (%d) -- its row in %s%s%s "
            "is wrong; not loaded\n",
            caller, file, static_cast<long long>(first), static_cast<long long>(last), kLastDiscSector,
            source ? "the data file '" : "the disc file table", source ? source : "", source ? "'" : "");
    return false;
  }
  const std::size_t capacity = BufferCapacity(row.buffer);
  if (capacity && static_cast<std::size_t>(sectors) * DISC_SECTOR_SIZE > capacity) {
    fprintf(stderr, "%s: disc file %d reads %d sectors into a buffer of %zu bytes -- not loaded\n", caller, file,
            sectors, capacity);
    return false;
  }
  return true;
}

void StopAllStreams() {
  gReadJob.state = READ_IDLE;
  gReadJobRiders.stop();
}

void CdReadStep() {
  const DiscFileRow& row = DiscFileTable[gReadJob.file];
  if (kJapanese)
    StepReadJobJapan(row);
  else
    StepReadJobUsaAsia(row);
  gReadJobRiders.step();
}

void BeginChunkedRead(s32 file, s32 maxChunk) {
  gReadJob.chunked = 1;
  gReadJob.watchdog = 0;
  gReadJob.sectorsDone = 0;
  if (file < 0 || file >= DISC_FILE_COUNT) {
    DiscFileReadable(file, 0, "BeginChunkedRead");
    gReadJob.state = READ_IDLE;
    return;
  }
  gReadJob.file = file;
  const DiscFileRow& row = DiscFileTable[file];
  gReadJob.chunkSector = row.firstSector;
  gReadJob.chunkSectors = row.sectorCount < maxChunk ? row.sectorCount : maxChunk;
  gReadJob.state = DiscFileReadable(file, gReadJob.chunkSectors, "BeginChunkedRead") ? 0 : READ_IDLE;
}

void NextReadChunk() {
  const DiscFileRow& row = DiscFileTable[gReadJob.file];
  const s32 left = row.sectorCount - gReadJob.sectorsDone;
  gReadJob.state = 0;
  gReadJob.chunkSector += gReadJob.chunkSectors;
  if (left < gReadJob.chunkSectors) gReadJob.chunkSectors = left;
}

int DiscReadStatus() {
  if (gReadJob.state == READ_IDLE) return 0;
  return gReadJob.state == READ_CHUNK_DONE ? 2 : 1;
}

void LoadDiscFile(s32 file, s32 animate) {
  TraceService("LoadDiscFile", {file, animate});
  const s32 sectors = file >= 0 && file < DISC_FILE_COUNT ? DiscFileTable[file].sectorCount : 0;
  if (!DiscFileReadable(file, sectors, "LoadDiscFile")) return;
  const DiscFileRow& row = DiscFileTable[file];
  gReadJob.state = 0;
  gReadJob.chunked = 0;
  gReadJob.file = file;
  gReadJob.watchdog = 0;
  gReadJob.chunkSectors = row.sectorCount;
  gReadJob.chunkSector = row.firstSector;

  if (animate == 0 || gState.noLoadAnim) {
    do {
      CdReadStep();
      VSync(0);
    } while (gReadJob.state != READ_IDLE);
    return;
  }
  gRunLoadingScreen();
}

}  // namespace KS_EDITION_NS
