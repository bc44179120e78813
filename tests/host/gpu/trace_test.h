// Building GPU trace bytes in tests, well-formed or not.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/gpu/trace_format.h"

namespace kstest {

// Appends raw bytes and records to a trace that starts with the magic.
class TraceBytes {
 public:
  TraceBytes() { bytes_.assign(kGpuTraceMagic, 4); }
  TraceBytes& Raw(const std::string& b) {
    bytes_ += b;
    return *this;
  }
  TraceBytes& U32(u32 v) {
    for (int i = 0; i < 4; i++) bytes_ += static_cast<char>(v >> (8 * i));
    return *this;
  }
  TraceBytes& Record(u8 op, const void* header, u32 hlen, const void* payload, u32 plen) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    PC_GpuTraceWriteRecord(f, op, header, hlen, payload, plen);
    fclose(f);
    bytes_.append(buffer, size);
    free(buffer);
    return *this;
  }
  TraceBytes& Frame() { return Record(kTraceFrame, nullptr, 0, nullptr, 0); }
  template <class T>
  TraceBytes& Prim(const T& p) {
    const u32 kind = 0;  // the replayer goes by the primitive's own kind byte
    return Record(kTracePrim, &kind, 4, &p, sizeof p);
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace kstest
