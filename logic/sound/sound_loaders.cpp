// Sound-bank and music loaders. Both advance at the end of every read-job
// step and start work only when the job is idle.
#include "logic/sound/sound_loaders.h"

#include <array>
#include <cstdio>

#include "host/sound/seq_slots.h"
#include "host/sound/vab_bank.h"
#include "logic/core/disc_loader.h"
#include "logic/core/initial_data.h"
#include "logic/core/service_trace.h"
#include "logic/sound/sound_driver.h"

namespace KS_EDITION_NS {


const SoundBankRow SoundBankTable[SOUND_BANK_ROWS] = {
    {0, 27, 28, gSlot0BankHeader}, {1, 29, 30, gSlot1BankHeader}, {2, 31, 32, gStageBankHeader},
    {2, 33, 34, gStageBankHeader}, {2, 35, 36, gStageBankHeader}, {2, 37, 38, gStageBankHeader},
    {2, 39, 40, gStageBankHeader}, {2, 41, 42, gStageBankHeader}, {2, 43, 44, gStageBankHeader},
    {2, 83, 84, gStageBankHeader}, {2, 85, 86, gStageBankHeader}, {2, 87, 88, gStageBankHeader},
    {2, 89, 90, gStageBankHeader},
};

namespace {

constexpr s32 kStageSlot = 2;
constexpr s32 kFirstTrackFile = 45;

constexpr std::array<MusicTrackRow, MUSIC_TRACK_ROWS> BuildTrackTable() {
  std::array<MusicTrackRow, MUSIC_TRACK_ROWS> t{};
  for (int n = 0; n < MUSIC_TRACK_ROWS; ++n) t[n] = {kFirstTrackFile + n, gMusicData};
  return t;
}

// The bytes of a loaded header: its file, up to the end of its buffer.
s32 HeaderBytes(s32 file, const u8* buffer) {
  s64 bytes = static_cast<s64>(DiscFileTable[file].sectorCount) * DISC_SECTOR_SIZE;
  const s64 room = buffer == gSlot0BankHeader   ? sizeof gSlot0BankHeader
                   : buffer == gSlot1BankHeader ? sizeof gSlot1BankHeader
                                                : sizeof gStageBankHeader;
  if (bytes > room) bytes = room;
  return bytes < 0 ? 0 : static_cast<s32>(bytes);
}

void BankDone() {
  gSoundBankLoader.state = LOADER_IDLE;
  // A library that has the whole bank before the last chunk was read needs
  // no more chunks: the job must not wait for a hand-over that never comes.
  if (gReadJob.state == READ_CHUNK_DONE) gReadJob.state = READ_IDLE;
}

}  // namespace

constinit const std::array<MusicTrackRow, MUSIC_TRACK_ROWS> MusicTrackTable = BuildTrackTable();
SoundBankLoader gSoundBankLoader;
s64 (*gVabBodyBytes)() = [] {
  const s32 file = gSoundBankLoader.bodyFile;
  const s64 sectors = file >= 0 && file < DISC_FILE_COUNT ? DiscFileTable[file].sectorCount : 0;
  return sectors * DISC_SECTOR_SIZE;
};
// The only data SsSeqOpen opens sequences in.
SeqMusicBuffer (*gSeqMusicBuffer)() = [] { return SeqMusicBuffer{gMusicData, sizeof gMusicData}; };
MusicLoader gMusicLoader;
s16 gBankRow = -1;
s16 gMusicRow = -1;

void StepSoundBankLoader() {
  SoundBankLoader& b = gSoundBankLoader;
  switch (b.state) {
    case 0:
      if (gReadJob.state != READ_IDLE) return;
      b.state = 1;
      [[fallthrough]];
    case 1: {
      u8* header = DiscFileTable[b.headerFile].buffer;
      // (The console also passed the slot's sound-memory address, which has
      // no meaning here.)
      if (SsVabOpenHead(header, static_cast<s16>(b.slot), HeaderBytes(b.headerFile, header)) < 0) {
        fprintf(stderr, "LoadSoundBank: the sound library refused the header of bank slot %d (disc file %d) -- "
                        "bank not loaded\n", b.slot, b.headerFile);
        b.state = LOADER_IDLE;
        return;
      }
      b.state = 2;
      [[fallthrough]];
    }
    case 2:
      BeginChunkedRead(b.bodyFile, BANK_CHUNK_SECTORS);
      b.state = gReadJob.state == READ_IDLE ? LOADER_IDLE : 3;  // a refused body ends the bank
      return;
    case 3:
      if (gReadJob.state != READ_CHUNK_DONE && gReadJob.state != READ_IDLE) return;
      b.transferResult = static_cast<s16>(SsVabTransBodyPartly(gLoadBuffer, BANK_CHUNK_BYTES, static_cast<s16>(b.slot)));
      b.state = 4;
      [[fallthrough]];
    case 4:
      if (SsVabTransCompleted(0) != 1) return;
      b.state = 5;
      [[fallthrough]];
    case 5:
      if (b.transferResult == -2) {  // more body to come
        b.state = 3;
        NextReadChunk();
      } else if (b.transferResult == -1) {  // failed: hand the same chunk over again
        b.state = 3;
      } else {
        BankDone();
      }
      return;
    default:
      return;
  }
}

int LoadSoundBank(int row) {
  TraceService("LoadSoundBank", {row});
  if (static_cast<unsigned>(row) >= SOUND_BANK_ROWS) return 0;
  const SoundBankRow& r = SoundBankTable[row];
  if (r.slot == kStageSlot && row == gBankRow) return 0;
  gBankRow = static_cast<s16>(row);
  gSoundBankLoader = {0, r.slot, r.headerFile, r.bodyFile, 0};
  SsVabClose(static_cast<s16>(r.slot));
  DiscFileTable[r.headerFile].buffer = r.headerBuffer;
  // A bank whose files are not on the disc would never finish loading.
  if (!DiscFileReadable(r.headerFile, DiscFileTable[r.headerFile].sectorCount, "LoadSoundBank") ||
      !DiscFileReadable(r.bodyFile, 1, "LoadSoundBank")) {
    gSoundBankLoader.state = LOADER_IDLE;
    gBankRow = -1;
    return 0;
  }
  LoadDiscFile(r.headerFile, 1);
  return 1;
}

void WaitSoundBank() {
  while (gSoundBankLoader.state != LOADER_IDLE) CdReadStep();
}

void StepMusicLoader() {
  switch (gMusicLoader.state) {
    case 0:
      if (gReadJob.state != READ_IDLE) return;
      gMusicLoader.state = 1;
      [[fallthrough]];
    case 1:
      SetMusicSet(gMusicLoader.row);
      gMusicLoader.state = LOADER_IDLE;
      return;
    default:
      return;
  }
}

void SetMusicTrack(int row) {
  TraceService("SetMusicTrack", {row});
  if (static_cast<unsigned>(row) >= MUSIC_TRACK_ROWS || row == gMusicRow) return;
  IssueSoundCommand(3);  // stop the music
  SetMusicData(gMusicData);
  const MusicTrackRow& r = MusicTrackTable[row];
  gMusicLoader.row = row;
  gMusicRow = static_cast<s16>(row);
  gMusicLoader.state = 0;
  gMusicLoader.file = r.file;
  DiscFileTable[r.file].buffer = r.buffer;
  if (!DiscFileReadable(r.file, DiscFileTable[r.file].sectorCount, "SetMusicTrack")) {
    gMusicLoader.state = LOADER_IDLE;
    gMusicRow = -1;
    return;
  }
  LoadDiscFile(r.file, 0);
}

void WaitMusicTrack() {
  while (gMusicLoader.state != LOADER_IDLE) CdReadStep();
}

const ReadJobRiders gReadJobRiders = {
    [] {
      StepSoundBankLoader();
      StepMusicLoader();
    },
    [] {
      gSoundBankLoader.state = LOADER_IDLE;
      gMusicLoader.state = LOADER_IDLE;
    },
};

}  // namespace KS_EDITION_NS
