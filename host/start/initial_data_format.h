// Layout of the per-edition initial-data file (docs/initial-data.md). Shared by
// the loader and by the synthetic data-file writer.
#pragma once

#include <cstdint>

namespace ks {

inline constexpr char kInitialDataMagic[8] = {'K', 'S', 'I', 'D', 'A', 'T', 'A', '1'};
inline constexpr std::uint32_t kInitialDataHeaderSize = 16;  // magic, edition, record count
inline constexpr std::uint32_t kInitialDataMaxIdLength = 255;
// Far above what the tables need; a larger file is refused before it is read.
inline constexpr std::int64_t kMaxInitialDataFileSize = 64 << 20;

// File name of an edition's data file inside the deployment directory.
inline const char* InitialDataFileName(int edition) {
  return edition == 2 ? "data/edition-jp.dat" : "data/edition-us.dat";
}

}  // namespace ks
