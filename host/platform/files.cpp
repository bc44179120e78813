#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/platform/platform.h"

namespace platform {

bool SelfExePath(char* buf, std::size_t size) {
  if (!buf || size == 0) return false;
  ssize_t n = readlink("/proc/self/exe", buf, size);
  if (n <= 0 || static_cast<std::size_t>(n) >= size) return false;
  buf[n] = '\0';
  return true;
}

std::FILE* OpenInputFile(const char* path, InputKind kind, std::int64_t* size) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  const bool ok = fstat(fd, &st) == 0 &&
                  (S_ISREG(st.st_mode) || (kind == InputKind::RegularOrBlockDevice && S_ISBLK(st.st_mode)));
  if (!ok) {
    close(fd);
    errno = EINVAL;
    return nullptr;
  }
  std::int64_t bytes = st.st_size;
  if (S_ISBLK(st.st_mode)) {
    const off_t end = lseek(fd, 0, SEEK_END);
    bytes = end < 0 ? 0 : end;
    lseek(fd, 0, SEEK_SET);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = fdopen(fd, "rb");
  if (!f) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return nullptr;
  }
  if (size) *size = bytes;
  return f;
}

int SetEnv(const char* name, const char* value) { return setenv(name, value, 1); }

void AddEnvEntries(char* const* entries, std::size_t count) {
  // The array made by the last call, freed when it is replaced (setenv copies
  // an array it did not make before it changes it, so it never keeps ours).
  static char** made = nullptr;
  if (count == 0) return;
  std::size_t old = 0;
  while (environ && environ[old]) ++old;
  auto** grown = static_cast<char**>(std::malloc((old + count + 1) * sizeof(char*)));
  if (!grown) return;
  if (old) std::memcpy(grown, environ, old * sizeof(char*));
  std::memcpy(grown + old, entries, count * sizeof(char*));
  grown[old + count] = nullptr;
  char** previous = environ;
  environ = grown;
  if (previous == made) std::free(made);
  made = grown;
}

int MakeDir(const char* path) {
  if (mkdir(path, 0755) == 0 || errno == EEXIST) return 0;
  return -1;
}

int SyncFd(int fd) {
  while (fsync(fd) != 0) {
    if (errno != EINTR) return -1;
  }
  return 0;
}

static int SyncPath(const char* path, int flags) {
  int fd = open(path, flags | O_CLOEXEC);
  if (fd < 0) return -1;
  int rc = SyncFd(fd);
  int saved = errno;
  close(fd);
  errno = saved;
  return rc;
}

int DurableReplace(const char* tmp, const char* target, int* err) {
  if (SyncPath(tmp, O_RDONLY) != 0 || rename(tmp, target) != 0) {
    if (err) *err = errno;
    return -1;
  }
  std::string dir(target);
  std::size_t slash = dir.find_last_of('/');
  dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : dir.substr(0, slash));
  // The rename has happened; a failed folder sync only weakens durability.
  SyncPath(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (err) *err = 0;
  return 0;
}

}  // namespace platform
