// manifest.json of any bytes: the reader takes at most its first 2047 bytes,
// keeps the display name inside its buffer, and accepts only this game's packs.
#define KS_EDITION_US 1
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_temp.h"
#include "pc/lang/langpack_state.h"

using namespace us;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& folder = fuzztemp::Folder("ks_fuzz_lang");
  const std::string path = folder + "/manifest.json";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  s32 format = 77;
  char name[64];
  std::memset(name, 0x55, sizeof name);
  const int ok = PC_LangReadManifest(folder.c_str(), &format, name, sizeof name, 1);
  if (ok) {
    if (!std::memchr(name, 0, sizeof name) || format > 2) __builtin_trap();
    const std::string text(reinterpret_cast<const char*>(data), size < 2047 ? size : 2047);
    if (text.find("\"kestrune-usa\"") == std::string::npos) __builtin_trap();
  } else if (format != 77) {
    __builtin_trap();  // a refused manifest reports no format
  }

  // The field reader on the bytes themselves, with a small buffer.
  std::string text(reinterpret_cast<const char*>(data), size);
  char value[8];
  for (const char* key : {"game", "name", "version", ""})
    if (PC_JsonStringField(text.c_str(), key, value, sizeof value) && std::strlen(value) >= sizeof value)
      __builtin_trap();
  return 0;
}
