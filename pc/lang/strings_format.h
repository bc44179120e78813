// The language pack's file formats, shared by the loader, the pack tool and
// the tests: the strings.bin header, the section types and record sizes, and
// the key that literal replacements are found by.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ks {

inline constexpr char kLangMagic[7] = {'K', 'S', 'L', 'A', 'N', 'G', 0x01};  // bytes 0..6
inline constexpr std::size_t kLangHeaderSize = 12;                           // magic, version byte, section count
inline constexpr std::size_t kLangSectionHeader = 12;                        // type, id, payload size
inline constexpr std::int64_t kLangMaxFileSize = 134217728;                  // 128 MiB
inline constexpr int kLangManifestFormat = 2;                                // newest manifest format read
inline constexpr const char* kLangGameId = "kestrune-usa";

enum LangSectionType : std::uint32_t {
  kLangFixed = 1,
  kLangPtr = 2,
  kLangTextFile = 3,
  kLangFont = 4,
  kLangCharmap = 5,
  kLangKrom = 6,
  kLangLiterals = 7,
  kLangCues = 8,
  kLangFont16 = 9,
};

inline constexpr std::size_t kLangFontRecord = 13;        // u32 code point, 9 rows
inline constexpr std::size_t kLangCharmapRecord = 11;     // code, slot, 9 rows
inline constexpr std::size_t kLangKromRecord = 32;        // u16 Shift-JIS code, 30 bytes
inline constexpr std::size_t kLangFont16Record = 34;      // u32 code point, 30 bytes
inline constexpr std::size_t kLangLiteralMinRecord = 10;  // u64 key, u16 length
inline constexpr int kLangFixedRows = 11;                 // ids 0..10
inline constexpr int kLangTerrainTextId = 10;

// FNV-1a, 64 bits, over the bytes up to the terminating zero: the key of a
// replaced literal.
constexpr std::uint64_t LangLiteralKey(const char* text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (; *text; ++text) {
    h ^= static_cast<unsigned char>(*text);
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace ks
