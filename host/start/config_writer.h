// Writing one key back into kestrune.ini (the options overlay's settings).
#pragma once

#include <string_view>

#include "base/edition.h"

namespace KS_EDITION_NS {

// Sets `key` to `value` in kestrune.ini, keeping every other line. `section`
// may be null (no section). Returns 1 on success; 0 when the key or value is
// missing or holds a line break or NUL, or the file cannot be rewritten (the
// old file is then untouched).
int PC_ConfigWriteKey(const char* section, const char* key, const char* value);

// The same with explicit lengths (embedded NULs are refused).
int PC_ConfigWriteKeyView(std::string_view section, std::string_view key, std::string_view value);

}  // namespace KS_EDITION_NS
