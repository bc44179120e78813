// Replaying a GPU trace without the game, a disc or a window: the records go
// to the same graphics calls and walker the game uses, video memory is hashed
// after every frame, and one line sums the whole replay up.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "host/gpu/gpu_types.h"
#include "host/gpu/hires_vram.h"
#include "host/gpu/libgpu.h"
#include "host/gpu/trace.h"
#include "host/gpu/trace_format.h"
#include "host/gpu/vram_clip.h"
#include "host/platform/platform.h"
#include "host/platform/switches.h"

namespace KS_EDITION_NS {

// The hash reads video memory in memory order, low byte of each pixel first.
static_assert(std::endian::native == std::endian::little);

namespace {

// Under AddressSanitizer the parts of the buffers that no record supplied
// are poisoned, so that reading past a record is reported; elsewhere these
// do nothing.
void Poison(const u8* p, u64 n) { ASAN_POISON_MEMORY_REGION(p, n); }
void Unpoison(const u8* p, u64 n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }

// The replayer is the file's only reader: the unlocked calls skip a lock per
// record, which costs more than small records themselves.
bool ReadExact(FILE* f, void* into, size_t n) { return n == 0 || fread_unlocked(into, 1, n, f) == n; }

bool ReadU32(FILE* f, u32* v) {
  u8 b[4];
  if (!ReadExact(f, b, 4)) return false;
  *v = PC_GpuTraceU32(b);
  return true;
}

template <class T>
T ReadAs(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}


// Appends one 'P' payload; false when memory ran out (reported).
bool AppendPrim(GpuReplayReader* r, u32 plen) {
  if (r->primUsed + plen > r->primCapacity) {
    const u64 capacity = (r->primUsed + plen) * 2 + 65536;
    Unpoison(r->primBytes, r->primCapacity);
    u8* grown = static_cast<u8*>(realloc(r->primBytes, capacity));
    if (!grown) return false;
    r->primBytes = grown;
    r->primCapacity = capacity;
    Poison(grown, capacity);
    for (u64 i = 0; i < r->primCount; i++) Unpoison(grown + r->primOffsets[i], r->primLengths[i]);
  }
  if (r->primCount == r->primSlots) {
    const u64 slots = (r->primSlots + 128) * 2;
    u64* offsets = static_cast<u64*>(realloc(r->primOffsets, slots * sizeof(u64)));
    if (!offsets) return false;
    r->primOffsets = offsets;
    u32* lengths = static_cast<u32*>(realloc(r->primLengths, slots * sizeof(u32)));
    if (!lengths) return false;
    r->primLengths = lengths;
    r->primSlots = slots;
  }
  Unpoison(r->primBytes + r->primUsed, plen);
  std::memcpy(r->primBytes + r->primUsed, r->payload, plen);
  r->primOffsets[r->primCount] = r->primUsed;
  r->primLengths[r->primCount] = plen;
  r->primCount++;
  r->primUsed += (static_cast<u64>(plen) + 7) & ~static_cast<u64>(7);
  return true;
}

// Links the listed primitives in recording order and walks them.
void DrawListedFrame(GpuReplayReader* r) {
  PC_OtTokenReset();
  OtToken link = 0;
  for (u64 i = r->primCount; i-- > 0;) {
    u8* prim = r->primBytes + r->primOffsets[i];
    std::memcpy(prim, &link, sizeof link);
    link = PC_OtTokenNew(prim, kOtPrimitive);
  }
  DrawOTag(&link);
}

// Grows the payload buffer to hold at least n bytes; false when memory ran out.
bool ReservePayload(GpuReplayReader* r, u64 n) {
  if (n <= r->payloadCapacity) return true;
  const u64 capacity = n * 2 + 4096;
  u8* grown = static_cast<u8*>(realloc(r->payload, capacity));
  if (!grown) return false;
  r->payload = grown;
  r->payloadCapacity = capacity;
  return true;
}

// The records go to the calls as the recorder saw them: a rectangle that
// reaches past video memory, a move's destination anywhere in the int range
// and any drawing area are clipped by the calls themselves, as in the game.
// Records shorter than their operation uses are never written by the
// recorder; they are skipped, like an 'E' of the wrong size.
void Apply(GpuReplayReader* r, u8 op, u32 hlen, u32 plen) {
  const u8* h = r->header;
  const u8* p = r->payload;
  switch (op) {
    case kTraceClear:
      if (hlen >= sizeof(RECT) && plen >= 3) {
        const RECT rect = ReadAs<RECT>(h);
        ClearImage(&rect, p[0], p[1], p[2]);
        r->changed = true;
      }
      break;
    case kTraceDrawEnv:
      if (plen == sizeof(DRAWENV)) {
        DRAWENV env = ReadAs<DRAWENV>(p);
        PutDrawEnv(&env);
      }
      break;
    case kTraceLoad:
      if (hlen >= sizeof(RECT)) {
        const RECT rect = ReadAs<RECT>(h);
        if (rect.w > 0 && rect.h > 0 && static_cast<u64>(rect.w) * static_cast<u64>(rect.h) * 2 <= plen) {
          LoadImage(&rect, reinterpret_cast<u32*>(r->payload));
          r->changed = true;
        }
      }
      break;
    case kTraceMove:
      if (hlen >= sizeof(RECT) && plen >= 8) {
        const RECT rect = ReadAs<RECT>(h);
        MoveImage(&rect, ReadAs<s32>(p), ReadAs<s32>(p + 4));
        r->changed = true;
      }
      break;
    default: break;
  }
}

// An upload larger than video memory, its payload over 1 MiB: read a row
// at a time, keeping only the part inside video memory (1 MiB at most),
// which is uploaded as the live call copies it. False on a short read or
// when memory ran out, which end the replay as any short read does.
bool ApplyLargeUpload(GpuReplayReader* r) {
  const RECT rect = ReadAs<RECT>(r->header);
  const s32 x = rect.x, y = rect.y, w = rect.w, h = rect.h;
  const VramClip c = ClipToVram(x, y, w, h);
  const s32 c0 = c.c0, r0 = c.r0, r1 = c.r1;
  const s32 keptW = std::max(0, c.c1 - c0), keptH = std::max(0, r1 - r0);
  const u64 rowBytes = static_cast<u64>(w) * 2, keptRowBytes = static_cast<u64>(keptW) * 2;
  const u64 keptBytes = keptRowBytes * static_cast<u64>(keptH);
  Unpoison(r->payload, r->payloadCapacity);
  if (!ReservePayload(r, keptBytes + rowBytes)) return false;
  u8* row = r->payload + keptBytes;
  for (s32 i = 0; i < h; i++) {
    if (!ReadExact(r->file, row, rowBytes)) return false;
    if (i >= r0 && i < r1 && keptW > 0) {
      std::memcpy(r->payload + static_cast<u64>(i - r0) * keptRowBytes, row + static_cast<u64>(c0) * 2, keptRowBytes);
    }
  }
  Poison(r->payload + keptBytes, r->payloadCapacity - keptBytes);
  if (keptBytes > 0) {
    const RECT inside = {static_cast<s16>(x + c0), static_cast<s16>(y + r0), static_cast<s16>(keptW),
                         static_cast<s16>(keptH)};
    LoadImage(&inside, reinterpret_cast<u32*>(r->payload));
    r->changed = true;
  }
  return true;
}

}  // namespace

GpuReplayStep PC_GpuReplayNextFrame(GpuReplayReader* r) {
  // The previous frame's primitives are done with; the buffers stay.
  r->primCount = 0;
  r->primUsed = 0;
  Poison(r->primBytes, r->primCapacity);
  for (;;) {
    const int op = getc_unlocked(r->file);
    if (op == EOF) return GpuReplayStep::kEnd;
    u32 hlen, plen;
    if (!ReadU32(r->file, &hlen)) return GpuReplayStep::kEnd;
    if (hlen > kGpuTraceMaxHeader) {
      fprintf(stderr, "[replay] corrupt header size %u\n", hlen);
      return GpuReplayStep::kEnd;
    }
    if (!ReadExact(r->file, r->header, hlen)) return GpuReplayStep::kEnd;
    if (!ReadU32(r->file, &plen)) return GpuReplayStep::kEnd;
    if (plen > kGpuTraceMaxPayload) {
      // Larger than an upload of the whole video memory: only an upload of
      // more than fits, its payload its rectangle's size, is a recorded call.
      if (PC_GpuTraceLargeUpload(static_cast<u8>(op), r->header, hlen, plen)) {
        if (!ApplyLargeUpload(r)) return GpuReplayStep::kEnd;
        continue;
      }
      fprintf(stderr, "[replay] corrupt payload size %u\n", plen);
      return GpuReplayStep::kEnd;
    }
    Unpoison(r->payload, r->payloadCapacity);
    if (!ReservePayload(r, plen)) return GpuReplayStep::kEnd;
    if (!ReadExact(r->file, r->payload, plen)) return GpuReplayStep::kEnd;
    Poison(r->payload + plen, r->payloadCapacity - plen);

    if (!PC_GpuTraceKnownOp(static_cast<u8>(op))) {
      fprintf(stderr, "[replay] unknown op 0x%02x at frame %u -- trace corrupt?\n", op, r->frames);
      return GpuReplayStep::kFailed;
    }
    switch (op) {
      case kTraceClear:
      case kTraceDrawEnv:
      case kTraceLoad:
      case kTraceMove:
        Apply(r, static_cast<u8>(op), hlen, plen);
        break;
      case kTracePrim:
        // The header is not used: the primitive's own kind byte decides.
        if (GpuTracePrimKind(r->payload, plen) >= 0 && !AppendPrim(r, plen)) {
          fprintf(stderr, "[replay] out of memory\n");
          return GpuReplayStep::kFailed;
        }
        break;
      case kTraceFrame:
        if (r->primCount > 0) r->changed = true;
        DrawListedFrame(r);
        r->frames++;
        return GpuReplayStep::kFrame;
      default: break;
    }
  }
}

void PC_GpuReplayHashFrame(GpuReplayReader* r, bool hires) {
  size_t size = 0;
  const u16* hiresAt = hires ? PC_GetHiresVram(&size) : nullptr;
  if (r->hashed && !r->changed && hiresAt == r->hiresAt && size == r->hiresSize) return;
  r->vramHash = PC_GpuTraceHash(gVram, sizeof gVram);
  r->hiresHash = hiresAt ? PC_GpuTraceHash(hiresAt, size) : 0;
  r->hiresAt = hiresAt;
  r->hiresSize = size;
  r->hashed = true;
  r->changed = false;
  r->vramHashes++;
}

void PC_GpuReplayRelease(GpuReplayReader* r) {
  Unpoison(r->payload, r->payloadCapacity);
  Unpoison(r->primBytes, r->primCapacity);
  free(r->payload);
  free(r->primBytes);
  free(r->primOffsets);
  free(r->primLengths);
  FILE* file = r->file;
  *r = GpuReplayReader{};
  r->file = file;
}

int PC_GpuTraceReplayFile(FILE* file, const char* path) {
  char magic[4];
  if (!ReadExact(file, magic, 4) || std::memcmp(magic, kGpuTraceMagic, 4) != 0) {
    fprintf(stderr, "[replay] '%s' is not a KST1 GPU trace\n", path);
    fclose(file);
    return 2;
  }
  PC_GpuTraceBeginReplay();
  if (PC_InternalScaleSetting() > 1) PC_SetInternalScale(PC_InternalScaleSetting());
  const bool hashHires = ks::EnvValue("KS_GPU_REPLAY_HASH_HIRES") != nullptr;
  u64 combined = kGpuTraceHashBasis;
  GpuReplayReader reader{};
  reader.file = file;
  GpuReplayStep step;
  while ((step = PC_GpuReplayNextFrame(&reader)) == GpuReplayStep::kFrame) {
    PC_GpuReplayHashFrame(&reader, hashHires);
    const u64 vramHash = reader.vramHash;
    if (hashHires) {
      if (reader.hiresAt) combined ^= reader.hiresHash;
      combined *= kGpuTraceHashPrime;
    }
    combined = (combined ^ vramHash) * kGpuTraceHashPrime;
    if (ks::EnvValue("KS_GPU_REPLAY_VERBOSE")) {
      fprintf(stderr, "[replay] frame %u prims=%u vram=%016llx\n", reader.frames,
              static_cast<unsigned>(reader.primCount), static_cast<unsigned long long>(vramHash));
    }
  }
  const u32 frames = reader.frames;
  fclose(file);
  PC_GpuReplayRelease(&reader);
  if (step == GpuReplayStep::kFailed) return 2;
  printf("REPLAY frames=%u combined=%016llx\n", frames, static_cast<unsigned long long>(combined));
  fflush(stdout);
  return frames > 0 ? 0 : 2;
}

int PC_GpuTraceReplay(const char* path) {
  // Read frame by frame, whatever its size; a FIFO or a device is refused.
  FILE* file = platform::OpenInputFile(path, platform::InputKind::RegularFile);
  if (!file) {
    fprintf(stderr, "[replay] cannot open '%s'\n", path);
    return 2;
  }
  return PC_GpuTraceReplayFile(file, path);
}

}  // namespace KS_EDITION_NS
