// The GPU trace file: the magic "KST1", then records {op, hlen, header, plen,
// payload} until the end of the file, all integers little-endian. Shared by
// the recorder, the replayer and the trace generator, so it carries no
// edition state.
#pragma once

#include <cstddef>
#include <cstdio>

#include "base/types.h"

inline constexpr char kGpuTraceMagic[4] = {'K', 'S', 'T', '1'};
// Headers are at most 64 bytes (a RECT or a primitive kind in practice).
inline constexpr u32 kGpuTraceMaxHeader = 64;
// No payload is larger than an upload of the whole video memory, but for an
// upload of more than fits (PC_GpuTraceUploadBytes).
inline constexpr u32 kGpuTraceMaxPayload = 1024 * 512 * 2;

// Operation letters.
inline constexpr u8 kTraceClear = 'C';
inline constexpr u8 kTraceDrawEnv = 'E';
inline constexpr u8 kTraceLoad = 'L';
inline constexpr u8 kTraceMove = 'M';
inline constexpr u8 kTracePrim = 'P';
inline constexpr u8 kTraceFrame = 'Z';

// Whether `op` is one of the operations above. The replay refuses a trace
// that holds any other (no recorder writes one), and so does the cut.
bool PC_GpuTraceKnownOp(u8 op);

// FNV-1a, 64 bits, with the trace's own offset basis.
inline constexpr u64 kGpuTraceHashBasis = 0x14650fb0739d0383ull;
inline constexpr u64 kGpuTraceHashPrime = 0x100000001b3ull;
u64 PC_GpuTraceHash(const void* bytes, size_t count);

// Writes the magic; false when the stream refused it.
bool PC_GpuTraceWriteMagic(FILE* file);
// Writes one record; false when any part of it could not be written.
bool PC_GpuTraceWriteRecord(FILE* file, u8 op, const void* header, u32 hlen, const void* payload, u32 plen);
// Writes a record up to its payload, which the caller writes (plen bytes).
bool PC_GpuTraceWriteHead(FILE* file, u8 op, const void* header, u32 hlen, u32 plen);

// The payload the recorder writes for an 'L' record of this header: w x h x 2
// bytes of its rectangle when w and h are above 0, else 0.
u32 PC_GpuTraceUploadBytes(const u8* header, u32 hlen);
// An upload of more than video memory: an 'L' record whose payload is over
// 1 MiB and its rectangle's size, the only record of such a payload. Its
// readers take it a row or a piece at a time.
bool PC_GpuTraceLargeUpload(u8 op, const u8* header, u32 hlen, u32 plen);

// Little-endian u32 at p.
inline u32 PC_GpuTraceU32(const u8* p) {
  return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
         (static_cast<u32>(p[3]) << 24);
}
