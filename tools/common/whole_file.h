// For the tools that read an input file whole (a mesh block, a sheet block).
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/types.h"

namespace kstools {

// False, with a line naming `tool` on standard error, when the file cannot be
// opened or read.
inline bool ReadWholeFile(const char* tool, const std::string& path, std::vector<u8>* out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    std::fprintf(stderr, "%s: cannot open %s: %s\n", tool, path.c_str(), std::strerror(errno));
    return false;
  }
  out->clear();
  u8 buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) std::fprintf(stderr, "%s: cannot read %s\n", tool, path.c_str());
  return ok;
}

}  // namespace kstools
