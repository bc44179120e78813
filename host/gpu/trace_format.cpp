/*
 * Shared trace helpers: the byte hash, the operation check, the upload size a rectangle implies,
 * and writers that emit each record as op byte, little-endian header length, header, payload
 * length, then payload.
 */
#include "host/gpu/trace_format.h"

u64 PC_GpuTraceHash(const void* bytes, size_t count) {
  const u8* p = static_cast<const u8*>(bytes);
  u64 h = kGpuTraceHashBasis;
  // Each byte is XORed in before the multiply; a count of 0 returns the basis.
  for (size_t i = 0; i < count; i++) h = (h ^ p[i]) * kGpuTraceHashPrime;
  return h;
}

bool PC_GpuTraceKnownOp(u8 op) {
  switch (op) {
    case kTraceClear:
    case kTraceDrawEnv:
    case kTraceLoad:
    case kTraceMove:
    case kTracePrim:
    case kTraceFrame: return true;
    default: return false;
  }
}

u32 PC_GpuTraceUploadBytes(const u8* header, u32 hlen) {
  if (hlen < 8) return 0;
  // RECT: x, y, w, h as little-endian i16.
  const s32 w = static_cast<s16>(header[4] | (header[5] << 8)), h = static_cast<s16>(header[6] | (header[7] << 8));
  return w > 0 && h > 0 ? static_cast<u32>(w) * static_cast<u32>(h) * 2 : 0;
}

bool PC_GpuTraceLargeUpload(u8 op, const u8* header, u32 hlen, u32 plen) {
  // A payload over the maximum that differs from w x h x 2 stays corrupt.
  return op == kTraceLoad && plen > kGpuTraceMaxPayload && plen == PC_GpuTraceUploadBytes(header, hlen);
}

bool PC_GpuTraceWriteMagic(FILE* file) { return fwrite(kGpuTraceMagic, 1, 4, file) == 4; }

static bool WriteU32(FILE* file, u32 v) {
  const u8 b[4] = {static_cast<u8>(v), static_cast<u8>(v >> 8), static_cast<u8>(v >> 16), static_cast<u8>(v >> 24)};
  return fwrite(b, 1, 4, file) == 4;
}

bool PC_GpuTraceWriteHead(FILE* file, u8 op, const void* header, u32 hlen, u32 plen) {
  bool ok = fputc(op, file) != EOF && WriteU32(file, hlen);
  if (ok && hlen > 0) ok = fwrite(header, 1, hlen, file) == hlen;
  return ok && WriteU32(file, plen);
}

bool PC_GpuTraceWriteRecord(FILE* file, u8 op, const void* header, u32 hlen, const void* payload, u32 plen) {
  // A zero plen skips the payload write, so the frame mark may pass null.
  return PC_GpuTraceWriteHead(file, op, header, hlen, plen) && (plen == 0 || fwrite(payload, 1, plen, file) == plen);
}
