#include "host/platform/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/platform/input_registry.h"

namespace platform {

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  return "it is not a regular file";
}

std::FILE* Refuse(const char* path, const char* why, bool* refused) {
  std::fprintf(stderr, "[log] not writing '%s': %s\n", path, why);
  if (refused) *refused = true;
  return nullptr;
}

}  // namespace

std::FILE* OpenLogFile(const char* path, bool append, bool* refused) {
  if (refused) *refused = false;
  // Never through a link (O_NOFOLLOW), never blocking on a FIFO, and not
  // emptied before it is known to be a file of ours.
  const int fd =
      open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0), 0644);
  if (fd < 0) {
    if (errno == ELOOP) return Refuse(path, "it is a link", refused);
    if (errno == EISDIR) return Refuse(path, "it is a folder", refused);
    if (errno == ENXIO) return Refuse(path, "it is a FIFO", refused);
    return nullptr;
  }
  struct stat st {};
  const char* why = nullptr;
  if (fstat(fd, &st) != 0) why = std::strerror(errno);
  else if (!S_ISREG(st.st_mode)) why = KindOf(st.st_mode);
  else if (IsProcessInputFd(fd)) why = "it is a file this program reads";
  // Written in place, a file with a second name would change under that
  // name too, where the writer only ever replaces the one it names.
  else if (st.st_nlink > 1) why = "it is a file with another name";
  if (why) {
    close(fd);
    return Refuse(path, why, refused);
  }
  if ((!append && ftruncate(fd, 0) != 0) || fcntl(fd, F_SETFL, append ? O_APPEND : 0) != 0) {
    close(fd);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, append ? "a" : "w");
  if (!file) close(fd);
  return file;
}

void DiscardLogFile(const char* path) {
  struct stat st {};
  if (lstat(path, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) return;
  // A link is removed itself, never what it names; a file the process reads stays.
  if (S_ISREG(st.st_mode) && IsProcessInput(path)) return;
  unlink(path);
}

}  // namespace platform
