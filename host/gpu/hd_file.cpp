/*
 * Opens pack files only when the platform reports a regular file, setting the size only on
 * success, and formats paths that are refused rather than cut short.
 */
#include "host/gpu/hd_file.h"

#include <cstdarg>
#include <cstdint>

#include "host/platform/platform.h"

FILE* PC_HdOpenRegular(const char* path, std::size_t* size) {
  std::int64_t bytes = 0;
  FILE* f = platform::OpenInputFile(path, platform::InputKind::RegularFile, &bytes);
  if (f) *size = static_cast<std::size_t>(bytes);
  return f;
}

bool PC_HdFormatPath(char* buffer, std::size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = vsnprintf(buffer, size, format, args);
  va_end(args);
  // vsnprintf returns the full text's length, so n equal to size means the text was cut.
  return n >= 0 && static_cast<std::size_t>(n) < size;
}
