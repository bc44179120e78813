// The game's disc loader: the table of the game's disc files, the one read
// job and its step machine, and LoadDiscFile, which does not return before
// the file is in its buffer.
#pragma once

#include "base/edition.h"
#include "host/start/cdrom.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int DISC_FILE_COUNT = 712;
inline constexpr int DISC_SECTOR_SIZE = 2048;
inline constexpr std::size_t WORK_BUFFER_SIZE = 65536;
inline constexpr std::size_t SCENE_BUFFER_SIZE = 8192;

struct DiscFileRow {
  s32 firstSector;  // absolute sector of the file on the disc
  s32 sectorCount;  // length in 2048-byte sectors
  u8* buffer;       // sector i of the file lands at buffer + i * 2048
};

// The rows as the initial-data file carries them: the buffer as a number
// (DiscBufferId), since a data file holds no addresses.
struct DiscFileLayoutRow {
  s32 firstSector;
  s32 sectorCount;
  s32 buffer;
};
static_assert(sizeof(DiscFileLayoutRow) == 12);

enum DiscBufferId : s32 {
  kDiscBufferNone = 0,
  kDiscBufferLoad = 1,   // gLoadBuffer
  kDiscBufferWork = 2,   // gWorkBuffer
  kDiscBufferScene = 3,  // gSceneBuffer
};

extern DiscFileRow DiscFileTable[DISC_FILE_COUNT];
extern DiscFileLayoutRow gDiscFileLayout[DISC_FILE_COUNT];  // initial data
extern u8 gWorkBuffer[WORK_BUFFER_SIZE];
extern u8 gSceneBuffer[SCENE_BUFFER_SIZE];
// The sound loaders' buffers (sound bank headers and music tracks).
extern u8 gSlot0BankHeader[4096];
extern u8 gSlot1BankHeader[12288];
extern u8 gStageBankHeader[5 * 2048];  // shared by the stage banks, rows 2..12
extern u8 gMusicData[23 * 2048];       // the largest track

inline constexpr s32 READ_CHUNK_DONE = 98;  // a chunk is in, more follow
inline constexpr s32 READ_IDLE = 99;

struct ReadJob {
  s32 state;         // step state while reading; READ_CHUNK_DONE; READ_IDLE
  s32 chunked;       // 1: read in chunks, waiting in READ_CHUNK_DONE between them
  s32 file;          // DiscFileTable row
  s32 watchdog;      // steps without progress
  s32 chunkSectors;  // sectors of the current read
  s32 chunkSector;   // first sector of the current read
  s32 sectorsDone;   // sectors completed by earlier chunks
  CdlLOC position;   // chunkSector as a drive position
};

extern ReadJob gReadJob;

// Builds DiscFileTable from its initial data.
void BuildDiscFileTable();

// The loaders that ride on the read job (the sound bank and music loaders,
// in the sound subsystem, which defines this): stepped after every step of
// the job, stopped with it.
struct ReadJobRiders {
  void (*step)();
  void (*stop)();
};
extern const ReadJobRiders gReadJobRiders;

// All three machines (read job, bank loader, music loader) idle.
void StopAllStreams();
// Loads one row into its buffer; animate asks for the loading animation.
void LoadDiscFile(s32 file, s32 animate);
// The animated wait of LoadDiscFile: the game's loading screen, which runs
// whole frames and so belongs to the game's flow; it is defined there.
extern void (*gRunLoadingScreen)();
// One step of the read job, then of the bank loader and of the music loader.
void CdReadStep();
void BeginChunkedRead(s32 file, s32 maxChunk);
void NextReadChunk();
// 0 idle, 2 a chunk is in, 1 reading.
int DiscReadStatus();

// True when `sectors` of row `file` can be read into the row's buffer. A row
// outside the table, without sectors or without a buffer, or a read larger
// than the buffer would never finish or would write past it: such a load is
// refused with one line on standard error naming `caller`.
bool DiscFileReadable(s32 file, s32 sectors, const char* caller);

}  // namespace KS_EDITION_NS
