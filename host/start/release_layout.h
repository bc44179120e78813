// Where the three releases keep their boot executable and boot-file name on a
// raw image of 2352-byte sectors. Byte offsets are 64-bit: the Japanese layout
// lies past 32 MiB and an image may exceed 2 GiB.
#pragma once

#include <cstdint>

inline constexpr std::int64_t kRawSectorBytes = 2352;
inline constexpr std::int64_t kSectorDataAt = 24;  // user data within a raw sector

// USA and Asia releases: boot executable at sector 23, name at sector 482.
inline constexpr std::int64_t kUsBootSectorAt = 23 * kRawSectorBytes;  // 54096
inline constexpr std::int64_t kUsBootNameAt = 1135049;                 // sector 482, raw byte 1385
// Japanese release: boot executable at sector 15200, name at sector 15663.
inline constexpr std::int64_t kJpBootSectorAt = 15200 * kRawSectorBytes;  // 35750400
inline constexpr std::int64_t kJpBootNameAt = 36841105;                   // sector 15663, raw byte 1729

inline constexpr int kBootNameSize = 14;
inline constexpr char kBootExeSignature[] = "PS-X EXE";  // data bytes 0..7 of the boot sector

// Boot-file names of the USA, Asia and Japanese releases.
inline constexpr const char* kBootNameUsa = "BASLUS-93120KS";
inline constexpr const char* kBootNameAsia = "BISCPS-97305KS";
inline constexpr const char* kBootNameJapan = "BISLPM-99214KS";
