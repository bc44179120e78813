// For the tools that read an input file whole (a mesh block, a sheet block).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/types.h"
#include "tools/common/input_file.h"

namespace kstools {

// A block is read into the game's 512 KiB load buffer; a file twice that is
// none (docs/input-files.md).
inline constexpr std::int64_t kBlockFileMaxBytes = std::int64_t{1} << 20;

// 0 with the whole file in `out`; otherwise the tool's exit status (2 for a
// FIFO, a device or a file past the bound, 1 when it cannot be opened or
// read), after a line naming `tool` on standard error.
inline int ReadWholeFile(const char* tool, const std::string& path, std::vector<u8>* out) {
  Input in = OpenInput(path, kBlockFileMaxBytes);
  if (!in.file) {
    std::fprintf(stderr, "%s: cannot open %s: %s\n", tool, path.c_str(), in.reason.c_str());
    return InputFailure(in, 1);
  }
  if (!ReadAll(in, out)) {
    std::fprintf(stderr, "%s: cannot read %s\n", tool, path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace kstools
