#include <dirent.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/platform/file_ops.h"
#include "host/platform/input_registry.h"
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
  const int here = kind == InputKind::RegularFileHere ? O_NOFOLLOW : 0;
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | here);
  if (fd < 0) return nullptr;
  struct stat st;
  const bool ok = fstat(fd, &st) == 0 &&
                  (S_ISREG(st.st_mode) || (kind == InputKind::RegularOrBlockDevice && S_ISBLK(st.st_mode)));
  if (!ok) {
    close(fd);
    errno = EINVAL;
    return nullptr;
  }
  // Every file read here is an input of every write of the process (the
  // registry leaves out the system's own status files).
  NoteProcessInput(fd, path);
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
  if (mkdir(path, 0755) == 0) return 0;
  struct stat st;
  const int saved = errno;
  if (saved == EEXIST && stat(path, &st) == 0 && S_ISDIR(st.st_mode)) return 0;
  errno = saved;
  return -1;
}

int SyncFd(int fd) {
  while (fsync(fd) != 0) {
    if (errno != EINTR) return -1;
  }
  return 0;
}

// ---- the real file operations ----------------------------------------------

namespace {

std::FILE* RealOpen(const char* path, FileMode mode) {
  if (mode == FileMode::Read) return OpenInputFile(path, InputKind::RegularFile);
  if (mode == FileMode::ReadHere) return OpenInputFile(path, InputKind::RegularFileHere);
  // A new file only: O_EXCL fails on any name that is there, a link
  // included, so nothing is ever written through a planted link. Private
  // until OpenTemporary gives it its permissions: a reader that opened it
  // while it was wider would keep reading what is written after.
  const int fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "w+b");
  if (!f) {
    const int saved = errno;
    close(fd);
    unlink(path);
    errno = saved;
  }
  return f;
}

// What holds a temporary's name, when it is not a plain file of ours; null
// for one (or when the name is free again).
const char* ForeignAt(const char* path) {
  struct stat st;
  if (lstat(path, &st) != 0) return nullptr;
  if (S_ISLNK(st.st_mode)) return "a link";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (st.st_uid != geteuid()) return "another user's file";
  if (st.st_nlink != 1) return "a file with another name";
  return nullptr;
}

long RealRead(std::FILE* file, void* buffer, std::size_t bytes) {
  const std::size_t n = std::fread(buffer, 1, bytes, file);
  return n < bytes && std::ferror(file) ? -1 : static_cast<long>(n);
}

long RealWrite(std::FILE* file, const void* buffer, std::size_t bytes) {
  return static_cast<long>(std::fwrite(buffer, 1, bytes, file));
}

int RealFlush(std::FILE* file) { return std::fflush(file) == 0 ? 0 : -1; }
int RealSync(std::FILE* file) { return SyncFd(fileno(file)); }
int RealClose(std::FILE* file) { return std::fclose(file) == 0 ? 0 : -1; }
int RealRename(const char* from, const char* to) { return std::rename(from, to); }
int RealUnlink(const char* path) { return unlink(path); }

// `sync` on a descriptor of `path` opened for reading with `flags`; its
// result, with its errno kept over the close. -1 when it cannot be opened.
int SyncOpened(const char* path, int flags, int (*sync)(int fd)) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return -1;
  const int rc = sync(fd);
  const int saved = errno;
  close(fd);
  errno = saved;
  return rc;
}

int RealSyncFolder(const char* path) { return SyncOpened(path, O_DIRECTORY, SyncFd); }

const FileOps kRealFileOps = {RealOpen,  RealRead,   RealWrite, RealFlush,   RealSync,
                              RealClose, RealRename, RealUnlink, MakeDir, RealSyncFolder};
const FileOps* gFileOps = &kRealFileOps;

}  // namespace

const FileOps& RealFileOps() { return kRealFileOps; }
void SetFileOps(const FileOps* ops) { gFileOps = ops ? ops : &kRealFileOps; }

std::FILE* FileOpen(const char* path, FileMode mode) { return gFileOps->open(path, mode); }
long FileRead(std::FILE* file, void* buffer, std::size_t bytes) { return gFileOps->read(file, buffer, bytes); }
long FileWrite(std::FILE* file, const void* buffer, std::size_t bytes) { return gFileOps->write(file, buffer, bytes); }
int FileFlush(std::FILE* file) { return gFileOps->flush(file); }
int FileSync(std::FILE* file) { return gFileOps->sync(file); }
int FileClose(std::FILE* file) { return gFileOps->close(file); }
// Every writer's last step: nothing the process read is ever renamed over,
// whichever writer asks, unless it is the file that writer updates.
int FileRename(const char* from, const char* to) {
  char name[4096] = {};
  if (!MayReplaceAt(to, name, sizeof name)) {
    std::fprintf(stderr, "PC_Files: refused to replace '%s': the program reads it%s%s%s\n", to,
                 name[0] ? " as '" : "", name, name[0] ? "'" : "");
    errno = EPERM;
    return -1;
  }
  return gFileOps->rename(from, to);
}
int FileUnlink(const char* path) { return gFileOps->unlink(path); }
int FileMakeDir(const char* path) { return gFileOps->makeDir(path); }
int FolderSync(const char* path) { return gFileOps->syncFolder(path); }

namespace {

// The permissions a new file of this process gets: 0666 less the umask,
// read without changing it (another thread may be creating a file).
mode_t NewFileMode() {
  mode_t mask = 022;
  bool known = false;
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (!known && std::fgets(line, sizeof line, status)) {
      unsigned value = 0;
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value);
        known = true;
      }
    }
    std::fclose(status);
  }
  if (!known) {
    mask = umask(022);
    umask(mask);
  }
  return 0666 & ~mask;
}

// The file whose permissions a replacement of `target` takes: the target's
// own, through a link at it (the file the player saw at the name), else
// `like`'s. False when there is none.
bool ModelOf(const char* target, const char* like, struct stat* model) {
  if (target && stat(target, model) == 0 && S_ISREG(model->st_mode)) return true;
  return like && stat(like, model) == 0 && S_ISREG(model->st_mode);
}

// Gives the new temporary `fd` the permissions of `model` (null: those of a
// new file): its owner and group where this user may set them, and its mode
// less the bits of an owner or a group it could not keep, so that no one
// may read the new file who could not read the old one. 0, or -1 with errno.
int TakePermissions(int fd, const struct stat* model) {
  if (!model) return fchmod(fd, NewFileMode());
  struct stat now;
  if (fstat(fd, &now) != 0) return -1;
  if (now.st_uid != model->st_uid || now.st_gid != model->st_gid) {
    // Only root may give a file away; a member of the old group keeps it.
    if (fchown(fd, model->st_uid, model->st_gid) != 0) (void)fchown(fd, static_cast<uid_t>(-1), model->st_gid);
    if (fstat(fd, &now) != 0) return -1;
  }
  mode_t mode = model->st_mode & 07777;
  if (now.st_uid != model->st_uid) mode &= ~static_cast<mode_t>(S_ISUID);
  if (now.st_gid != model->st_gid) mode &= ~static_cast<mode_t>(S_ISGID | S_IRWXG);
  return fchmod(fd, mode);
}

}  // namespace

std::FILE* OpenTemporary(const char* path, const char* target, TemporaryFault* fault, const char* like) {
  if (fault) *fault = TemporaryFault{};
  // A file at the target's own name is written only by a user who may
  // write it: a card made read-only stays as it is, with the system's reason
  // (a link there is replaced, not written, and judged by nothing it names).
  struct stat at;
  if (target && lstat(target, &at) == 0 && S_ISREG(at.st_mode) &&
      faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0) {
    if (fault) fault->targetDenied = true;
    return nullptr;
  }
  std::FILE* f = FileOpen(path, FileMode::Fresh);
  if (!f && errno == EEXIST) {
    if (const char* what = ForeignAt(path)) {
      if (fault) fault->inTheWay = what;
      errno = EEXIST;
      return nullptr;
    }
    // A leftover of an ended run: removed (a name gone meanwhile is fine).
    if (FileUnlink(path) != 0 && errno != ENOENT) return nullptr;
    f = FileOpen(path, FileMode::Fresh);
  }
  if (!f) return nullptr;
  // Its permissions before its first byte: what a replacement holds is
  // readable by exactly whom the file it replaces was.
  struct stat model;
  if (TakePermissions(fileno(f), ModelOf(target, like, &model) ? &model : nullptr) != 0) {
    const int saved = errno;
    FileClose(f);
    FileUnlink(path);
    errno = saved;
    return nullptr;
  }
  return f;
}

bool IsPlainFileOfOurs(const char* path) {
  struct stat st;
  return lstat(path, &st) == 0 && !ForeignAt(path);
}

namespace {

// The id of a temporary whose digits name no process.
constexpr long kNoProcess = -1;

// The process id of a temporary's name: the name is "." + family +
// ".tmp." + digits, maybe followed by "." + digits (a writer's own counter,
// the card's handle), and nothing else. *familyEnd is where the family ends
// (at the "."). 0 for any other name: not one of ours, never removed;
// kNoProcess for digits past any process id.
long TemporaryPid(const char* name, std::size_t* familyEnd) {
  if (name[0] != '.') return 0;
  // A family may hold ".tmp." itself: the mark is the one the id ends the
  // name after.
  for (const char* mark = std::strstr(name + 1, ".tmp."); mark; mark = std::strstr(mark + 1, ".tmp.")) {
    const char* p = mark + 5;
    long pid = 0;
    const char* digits = p;
    for (; *p >= '0' && *p <= '9'; ++p) pid = pid > 1L << 30 ? pid : pid * 10 + (*p - '0');
    if (p == digits || pid <= 0) continue;
    if (pid > 1L << 30) pid = kNoProcess;  // past any process id: its writer has ended
    if (*p == '.') {
      const char* counter = ++p;
      while (*p >= '0' && *p <= '9') ++p;
      if (p == counter) continue;
    }
    if (*p != '\0' || mark == name + 1) continue;
    *familyEnd = static_cast<std::size_t>(mark - name);
    return pid;
  }
  return 0;
}

// Whether the writer of process `pid` still runs: it is busy with its
// temporary, and taking it away would fail that writer's save. Our own
// process's are leftovers (its writers call the clean-up with none of theirs
// open), and so are those of ended processes. An id that a new process took
// over keeps its file until that one ends too: a leftover kept a while,
// nothing lost.
bool WriterStillRuns(long pid) {
  if (pid == kNoProcess || pid == static_cast<long>(getpid())) return false;
  // The file is this user's, so its writer was too: a process we may not
  // signal is another user's, one that took the ended writer's id.
  return kill(static_cast<pid_t>(pid), 0) == 0;
}

}  // namespace

bool IdentityOf(const char* path, FileIdentity* id) {
  struct stat st;
  if (stat(path, &st) != 0) return false;
  *id = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
  return true;
}

namespace {

// Whether `name` (of `length` bytes) is `family`, or, with `namedAfter`,
// `family` + "." + one word of letters, digits, "-" and "_".
bool IsFamily(const char* name, std::size_t length, const char* family, std::size_t familyLength, bool namedAfter) {
  if (length < familyLength || std::memcmp(name, family, familyLength) != 0) return false;
  if (length == familyLength) return true;
  if (!namedAfter || name[familyLength] != '.' || length == familyLength + 1) return false;
  for (std::size_t i = familyLength + 1; i < length; ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  }
  return true;
}

// The clean-up of the family `family` (when `isFamily` is null; with
// `namedAfter`, and the files named after it) or of those `isFamily` accepts.
void RemoveStale(const char* folder, const char* family, bool namedAfter, FamilyTest isFamily,
                 const FileIdentity* keep, std::size_t keepCount) {
  const std::size_t familyLength = family ? std::strlen(family) : 0;
  DIR* dir = opendir(folder);
  if (!dir) return;
  while (const dirent* e = readdir(dir)) {
    const char* name = e->d_name;
    std::size_t familyEnd = 0;
    const long pid = TemporaryPid(name, &familyEnd);
    if (pid == 0) continue;
    const bool ours = isFamily ? isFamily(name + 1, familyEnd - 1)
                               : IsFamily(name + 1, familyEnd - 1, family, familyLength, namedAfter);
    if (!ours || WriterStillRuns(pid)) continue;
    char path[4096];
    const int len = std::snprintf(path, sizeof path, "%s/%s", folder, name);
    if (len <= 0 || len >= static_cast<int>(sizeof path) || !IsPlainFileOfOurs(path)) continue;
    // A file the caller was given is its input, whatever its name.
    FileIdentity id;
    bool given = false;
    for (std::size_t i = 0; i < keepCount && !given; ++i)
      given = IdentityOf(path, &id) && id.device == keep[i].device && id.inode == keep[i].inode;
    // Nor is a file the process has read.
    if (!given && !IsProcessInput(path)) FileUnlink(path);
  }
  closedir(dir);
}

}  // namespace

void RemoveStaleTemporaries(const char* folder, const char* family, const FileIdentity* keep,
                            std::size_t keepCount) {
  RemoveStale(folder, family, false, nullptr, keep, keepCount);
}

void RemoveStaleTemporariesNamedAfter(const char* folder, const char* family) {
  RemoveStale(folder, family, true, nullptr, nullptr, 0);
}

void RemoveStaleTemporariesOf(const char* folder, FamilyTest isFamily, const FileIdentity* keep,
                              std::size_t keepCount) {
  RemoveStale(folder, nullptr, false, isFamily, keep, keepCount);
}

int LockFolder(const char* folder, void (*waiting)(const char* folder)) {
  const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  // Tried first without waiting, so that a wait can be said.
  int how = waiting ? LOCK_EX | LOCK_NB : LOCK_EX;
  while (flock(fd, how) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK && how != LOCK_EX) {
      waiting(folder);
      how = LOCK_EX;
      continue;
    }
    const int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

void UnlockFolder(int lock) {
  if (lock >= 0) close(lock);
}

bool IsRealFolder(const char* path) {
  struct stat st;
  return lstat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool FolderOf(const char* path, char* out, std::size_t size) {
  const char* slash = std::strrchr(path, '/');
  const char* folder = slash ? path : ".";
  const std::size_t n = slash ? (slash == path ? 1 : static_cast<std::size_t>(slash - path)) : 1;
  if (n + 1 > size) return false;
  std::memcpy(out, folder, n);
  out[n] = '\0';
  return true;
}

int SyncFileSystemOf(const char* path) { return SyncOpened(path, 0, syncfs); }

int DurableReplace(const char* tmp, const char* target, int* err) {
  char folder[4096];
  if (!FolderOf(target, folder, sizeof folder)) {
    if (err) *err = ENAMETOOLONG;
    return kNotReplaced;
  }
  if (FileRename(tmp, target) != 0) {
    if (err) *err = errno;
    return kNotReplaced;
  }
  // The new file is in place; a failed folder sync only leaves the rename
  // less certain to survive a power loss: the caller reports it, nothing is
  // undone.
  if (FolderSync(folder) != 0) {
    if (err) *err = errno;
    return kReplacedNotDurable;
  }
  if (err) *err = 0;
  return kReplaced;
}

int CommitTemporary(std::FILE* file, bool ok, const char* tmp, const char* target, int* err, bool durable) {
  int saved = 0;
  auto fail = [&] {
    if (ok) saved = errno;
    ok = false;
  };
  // The data must be on the disk before the rename makes it the file.
  if (ok && FileFlush(file) != 0) fail();
  if (ok && durable && FileSync(file) != 0) fail();
  if (FileClose(file) != 0) fail();
  if (ok && !durable) {
    if (FileRename(tmp, target) == 0) {
      if (err) *err = 0;
      return kReplaced;
    }
    saved = errno;
  } else if (ok) {
    const int replaced = DurableReplace(tmp, target, &saved);
    if (replaced != kNotReplaced) {
      if (err) *err = saved;
      return replaced;
    }
  }
  FileUnlink(tmp);
  if (err) *err = saved;
  return kNotReplaced;
}

}  // namespace platform
