// HD pack manifests of any text: the reader stops at the text's end, keeps
// the game name inside its 80 bytes, and names a game only when it read one.
#define KS_EDITION_US 1

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/gpu/hd_pack.h"

using namespace us;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // As the file reader hands it over: at most 8191 bytes, then the end.
  const std::size_t n = size < kHdManifestMax ? size : kHdManifestMax;
  char* text = static_cast<char*>(std::malloc(n + 1));
  std::memcpy(text, data, n);
  text[n] = '\0';
  char game[kHdGameSize];
  std::memset(game, 0x55, sizeof game);
  const int names = PC_HdParseManifest(text, game);
  const std::size_t length = strnlen(game, sizeof game);
  if (length >= sizeof game) std::abort();
  if ((names != 0) != (length > 0)) std::abort();
  if (length > 0 && !std::strstr(text, game)) std::abort();
  std::free(text);
  return 0;
}
