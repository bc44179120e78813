#include "host/gpu/ordering_table.h"

#include <cstdio>
#include <cstring>

namespace KS_EDITION_NS {

OtTokenRegistry gOtTokenRegistry;

OtToken PC_OtTokenNew(void* address, u32 kind) {
  OtTokenRegistry& reg = gOtTokenRegistry;
  u32 t = reg.count + 1;
  if (t > PC_OT_MAX_TOKENS - 1) {
    if (!reg.warned) {
      fprintf(stderr,
              "[libgpu] OT token registry full (%d/frame) -- primitives dropped. Raise "
              "PC_OT_MAX_TOKENS.\n",
              static_cast<int>(PC_OT_MAX_TOKENS));
      reg.warned = 1;
    }
    return 0;
  }
  reg.count = t;
  reg.ptr[t] = address;
  reg.kind[t] = static_cast<u8>(kind);
  return t;
}

void PC_OtTokenReset() {
  gOtTokenRegistry.count = 0;
  gOtTokenRegistry.warned = 0;
}

OtToken* ClearOTag(OtToken* ot, int n) {
  if (n <= 0) return ot;
  PC_OtTokenReset();
  // Entry i takes token i + 1, as PC_OtTokenNew would hand them out in turn;
  // the loop writes them directly, since every frame clears a whole table.
  OtTokenRegistry& reg = gOtTokenRegistry;
  const int direct = n - 1 < static_cast<int>(PC_OT_MAX_TOKENS) - 1 ? n - 1 : static_cast<int>(PC_OT_MAX_TOKENS) - 1;
  for (int i = 0; i < direct; i++) {
    reg.ptr[i + 1] = &ot[i + 1];
    reg.kind[i + 1] = kOtTableEntry;
    ot[i] = static_cast<OtToken>(i + 1);
  }
  reg.count = static_cast<u32>(direct);
  for (int i = direct; i < n - 1; i++) ot[i] = PC_OtTokenNew(&ot[i + 1], kOtTableEntry);  // past the registry
  ot[n - 1] = 0;
  return ot;
}

void AddPrim(void* entry, void* primitive) {
  // The tag is the primitive's first word; callers pass any primitive type.
  std::memcpy(primitive, entry, sizeof(OtToken));
  OtToken t = PC_OtTokenNew(primitive, kOtPrimitive);
  std::memcpy(entry, &t, sizeof(OtToken));
}

}  // namespace KS_EDITION_NS
