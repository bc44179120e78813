/*
 * Two helpers for reading HD files: opening a path only when it is a regular file and reporting
 * its size, and formatting a path into a fixed buffer while reporting truncation.
 */
#include "host/present/hd_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>

FILE* PC_HdOpenRegular(const char* path, std::size_t* size) {
  // O_NONBLOCK keeps the open from waiting on a FIFO; the fstat test below then refuses anything
  // that is not a regular file.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  FILE* f = fdopen(fd, "rb");
  if (!f) {
    close(fd);
    return nullptr;
  }
  *size = static_cast<std::size_t>(st.st_size);
  return f;
}

bool PC_HdFormatPath(char* buffer, std::size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = vsnprintf(buffer, size, format, args);
  va_end(args);
  return n >= 0 && static_cast<std::size_t>(n) < size;
}
