// Default until the sample banks are built: a bank is opened from a header
// with the magic and counts its body bytes to completion; nothing is decoded.
#include "host/sound/vab_bank.h"

#include <cstring>

#include "logic/core/disc_loader.h"
#include "logic/core/sound_loaders.h"

namespace KS_EDITION_NS {

VabBank gVabBanks[VAB_BANKS];

namespace {

struct BodyUpload {
  s32 open;
  s32 capacity;
  s32 filled;
};

BodyUpload gUploads[VAB_BANKS];

}  // namespace

s16 SsVabOpenHead(u8* header, s16 vab) {
  if (static_cast<u16>(vab) >= VAB_BANKS || std::memcmp(header, "pBAV", 4) != 0) return -1;
  // The body about to be read is the bank loader's body file.
  const s32 file = gSoundBankLoader.bodyFile;
  const s32 sectors = file >= 0 && file < DISC_FILE_COUNT ? DiscFileTable[file].sectorCount : 0;
  gUploads[vab] = {1, sectors * DISC_SECTOR_SIZE, 0};
  gVabBanks[vab].inUse = 1;
  return vab;
}

s16 SsVabTransBodyPartly(u8*, s32 chunkLen, s16 vab) {
  if (static_cast<u16>(vab) >= VAB_BANKS || !gUploads[vab].open) return -1;
  BodyUpload& u = gUploads[vab];
  const s32 take = chunkLen < u.capacity - u.filled ? chunkLen : u.capacity - u.filled;
  if (take > 0) u.filled += take;
  return u.filled < u.capacity ? -2 : 1;
}

s16 SsVabTransCompleted(s16) { return 1; }

void SsVabClose(s16 vab) {
  if (static_cast<u16>(vab) >= VAB_BANKS) return;
  gUploads[vab] = {};
  gVabBanks[vab].inUse = 0;
}

}  // namespace KS_EDITION_NS
