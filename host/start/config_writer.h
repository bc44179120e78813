// Writing keys back into kestrune.ini (the options overlay's settings).
#pragma once

#include <string_view>

#include "base/edition.h"

namespace KS_EDITION_NS {

// The results of the writes.
inline constexpr int kConfigNotWritten = 0;  // the old file is untouched
inline constexpr int kConfigWritten = 1;
// The file holds the new value, but its folder could not be synced: a
// power loss may still bring the old file back.
inline constexpr int kConfigWrittenNotDurable = 2;

struct ConfigSetting {
  std::string_view key, value;
};

// Sets `key` to `value` in kestrune.ini, keeping every other line. `section`
// may be null (no section). Fails when the key or value is missing or holds
// a line break or NUL, or the file cannot be rewritten. The new file is
// written to ".kestrune.ini.tmp.<process id>" beside it and renamed over it;
// anything but a plain file of ours at that name is refused. Every result
// but kConfigWritten prints one line on standard error ("PC_Config: ...")
// and puts its errno in *error (when given): EINVAL for a refused key or
// value, EEXIST for a refused temporary name, else the system's.
int PC_ConfigWriteKey(const char* section, const char* key, const char* value, int* error = nullptr);

// The same with explicit lengths (embedded NULs are refused).
int PC_ConfigWriteKeyView(std::string_view section, std::string_view key, std::string_view value,
                          int* error = nullptr);

// Several keys of one section in one replacement of the file: all of them
// or none reach it.
int PC_ConfigWriteKeys(std::string_view section, const ConfigSetting* settings, int count, int* error = nullptr);

}  // namespace KS_EDITION_NS
