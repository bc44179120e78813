#include "host/sound/vab_bank.h"

#include <cstdio>
#include <cstring>

#include "host/sound/spu_voice.h"
#include "host/sound/ss_audio.h"
#include "host/sound/vag_dump.h"
#include "host/sound/voice_slots.h"

namespace KS_EDITION_NS {

VabBank gVabBanks[VAB_BANKS];
s16 gLastOpenedVab = -1;

namespace {

// Upload state of a slot, kept beside the bank record. The size table is a
// copy, so the caller's header buffer may be reused once the slot is open.
struct BodyUpload {
  u16 sizeTable[VAB_VAGS];
  u8* body;
  s64 capacity;
  s64 filled;
};

BodyUpload gUploads[VAB_BANKS];

s32 Le16(const u8* p) { return p[0] | (p[1] << 8); }

// Silences every voice still playing a decoded sample of the bank, then
// frees the samples.
void FreeSamples(VabBank& bank) {
  for (int i = 0; i < VAB_VAGS; ++i) {
    if (!bank.pcm[i]) continue;
    PC_SpuReleaseSample(bank.pcm[i]);
    delete[] bank.pcm[i];
    bank.pcm[i] = nullptr;
  }
}

void FreeBody(BodyUpload& u) {
  delete[] u.body;
  u.body = nullptr;
  u.capacity = 0;
  u.filled = 0;
}

void DecodeBody(s16 vab) {
  VabBank& bank = gVabBanks[vab];
  BodyUpload& u = gUploads[vab];
  if (bank.numVag < 0) return;
  const int last = bank.numVag < VAB_VAGS - 1 ? bank.numVag : VAB_VAGS - 1;
  s64 pos = 0;
  for (int i = 0; i <= last; ++i) {
    const s64 size = static_cast<s64>(u.sizeTable[i]) * 8;
    if (i >= 1 && size > 0 && u.body) {
      if (pos + size > u.capacity) {
        fprintf(stderr,
                "SsVabTransBodyPartly: vab %d vag %d out of bounds (offset=%lld size=%lld total=%lld), stopping "
                "bank decode\n",
                vab, i, static_cast<long long>(pos), static_cast<long long>(size),
                static_cast<long long>(u.capacity));
        return;
      }
      // A second decode of the same body replaces the samples of the first.
      if (bank.pcm[i]) {
        PC_SpuReleaseSample(bank.pcm[i]);
        delete[] bank.pcm[i];
        bank.pcm[i] = nullptr;
      }
      bank.len[i] = DecodeVag(u.body + pos, static_cast<s32>(size), &bank.pcm[i], &bank.loopS[i], &bank.loopE[i]);
      PC_VagDump(vab, i, bank.pcm[i], bank.len[i], bank.loopS[i], bank.loopE[i]);
    }
    pos += size;
  }
}

}  // namespace

s16 PC_VabOpenHead(const u8* header, s32 headerBytes, s16 vab, s64 bodyBytes) {
  if (static_cast<u16>(vab) >= VAB_BANKS || !header || headerBytes < VAB_TONE_TABLES ||
      std::memcmp(header, "pBAV", 4) != 0) {
    return -1;
  }
  s32 programs = static_cast<s16>(Le16(header + 18));
  s32 vags = static_cast<s16>(Le16(header + 22));
  if (programs > VAB_PROGRAMS) programs = VAB_PROGRAMS;
  if (vags > VAB_VAGS) vags = VAB_VAGS;

  // Programs with tones, counted while fewer than the header's count; each
  // counted program has its own tone table, in program order.
  const u8* attrs = header + 32;
  s32 counted = 0;
  s32 last = -1;
  for (s32 p = 0; p < VAB_PROGRAMS; ++p) {
    if (attrs[p * 16] != 0 && counted < programs) {
      ++counted;
      last = p;
    }
  }
  const s64 sizeTableAt = VAB_TONE_TABLES + static_cast<s64>(VAB_TONE_TABLE_BYTES) * counted;
  if (sizeTableAt + VAB_SIZE_TABLE_BYTES > headerBytes) return -1;
  if (bodyBytes <= 0 || bodyBytes > VAB_BODY_MAX) {
    fprintf(stderr, "SsVabOpenHead: vab %d body of %lld bytes refused (none, or over the %lld bytes of sound memory)\n",
            vab, static_cast<long long>(bodyBytes), static_cast<long long>(VAB_BODY_MAX));
    return -1;
  }

  VabBank& bank = gVabBanks[vab];
  FreeSamples(bank);  // a slot opened again without a close
  bank = VabBank{};
  bank.numPrograms = static_cast<s16>(last + 1 > 0 ? last + 1 : 1);
  bank.numVag = static_cast<s16>(vags);
  bank.masterVol = header[24];
  s32 table = 0;  // tone table of the next program with tones
  for (s32 p = 0; p < VAB_PROGRAMS; ++p) {
    bank.progVol[p] = attrs[p * 16 + 1];
    bank.progPan[p] = attrs[p * 16 + 4];
    if (p > last) continue;
    // A program without tones takes the table of the next one that has them.
    const u8* tones = header + VAB_TONE_TABLES + VAB_TONE_TABLE_BYTES * table;
    for (s32 t = 0; t < VAB_TONES; ++t) {
      const u8* r = tones + 32 * t;
      VabTone& tone = bank.tones[p][t];
      tone.mode = r[1];
      tone.vol = r[2];
      tone.pan = r[3];
      tone.centre = static_cast<s8>(r[4]);
      tone.fine = static_cast<s8>(r[5]);
      tone.keyMin = r[6];
      tone.keyMax = r[7];
      tone.adsr1 = static_cast<u16>(Le16(r + 16));
      tone.adsr2 = static_cast<u16>(Le16(r + 18));
      tone.vag = static_cast<s16>(Le16(r + 22));
    }
    if (attrs[p * 16] != 0) ++table;
  }
  gLastOpenedVab = vab;
  bank.inUse = 1;

  BodyUpload& u = gUploads[vab];
  const u8* sizes = header + sizeTableAt;
  for (int i = 0; i < VAB_VAGS; ++i) u.sizeTable[i] = static_cast<u16>(Le16(sizes + 2 * i));
  FreeBody(u);
  u.capacity = bodyBytes;
  u.body = new u8[static_cast<size_t>(bodyBytes)];
  return vab;
}

s16 SsVabOpenHead(u8* header, s16 vab, s32 headerBytes) {
  // The body is the file the sound-bank loader reads next.
  return PC_VabOpenHead(header, headerBytes, vab, gVabBodyBytes());
}

s16 SsVabTransBodyPartly(u8* chunk, s32 chunkLen, s16 vab) {
  if (static_cast<u16>(vab) >= VAB_BANKS || !gVabBanks[vab].inUse) return -1;
  if (!gAlContext) return 1;  // no sound: nothing is collected or decoded
  BodyUpload& u = gUploads[vab];
  const s64 room = u.capacity - u.filled;
  const s64 n = chunkLen < room ? chunkLen : room;
  if (n > 0 && u.body && chunk) {
    std::memcpy(u.body + u.filled, chunk, static_cast<size_t>(n));
    u.filled += n;
  }
  if (u.filled < u.capacity) return -2;
  DecodeBody(vab);
  return 1;
}

s16 SsVabTransCompleted(s16) { return 1; }

void SsVabClose(s16 vab) {
  if (static_cast<u16>(vab) >= VAB_BANKS) return;
  VabBank& bank = gVabBanks[vab];
  FreeSamples(bank);
  for (VoiceSlot& slot : gVoiceSlots) {
    if (slot.vab == vab) {
      slot.inUse = 0;
      slot.ownSeq = -1;
    }
  }
  bank = VabBank{};
  FreeBody(gUploads[vab]);
}

}  // namespace KS_EDITION_NS
