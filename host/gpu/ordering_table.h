// Ordering tables whose link words are tokens. A 64-bit address does not fit
// a 32-bit link, so every link (table entry or primitive tag) holds an OtToken
// that the per-frame registry resolves to the item's address and kind. Only
// this module hands tokens out; only DrawOTag resolves them.
#pragma once

#include "base/edition.h"
#include "host/gpu/gpu_types.h"

namespace KS_EDITION_NS {

inline constexpr u32 PC_OT_MAX_TOKENS = 65536;  // slots; tokens 1..65535 are usable

enum OtTokenKind : u8 { kOtPrimitive = 0, kOtTableEntry = 1 };

struct OtTokenRegistry {
  u32 count;   // tokens handed out since the last reset = highest valid token
  s32 warned;  // the registry-full message was printed since the last reset
  u8 kind[PC_OT_MAX_TOKENS];
  void* ptr[PC_OT_MAX_TOKENS];
};
extern OtTokenRegistry gOtTokenRegistry;

// Registers one item; 0 when the registry is full.
OtToken PC_OtTokenNew(void* address, u32 kind);
// Invalidates every token handed out so far.
void PC_OtTokenReset();

// Resets the registry and links the n entries so that a walk from entry 0
// passes them in increasing order. n <= 0 changes nothing.
OtToken* ClearOTag(OtToken* ot, int n);
// Inserts `primitive` at the head of the chain of the link word `entry`.
void AddPrim(void* entry, void* primitive);

// The item a token names, or null when the token is not valid this frame.
inline void* PC_OtTokenResolve(OtToken t) {
  if (t == 0 || t > gOtTokenRegistry.count) return nullptr;
  return gOtTokenRegistry.ptr[t];
}

}  // namespace KS_EDITION_NS
