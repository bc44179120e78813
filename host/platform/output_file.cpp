#include "host/platform/output_file.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "host/platform/file_ops.h"
#include "host/platform/input_registry.h"

namespace platform {

namespace {

// "." + family + ".tmp." + a process id of up to 10 digits fits a name.
constexpr std::size_t kFamilyMax = NAME_MAX - 1 - 5 - 10;

std::atomic<bool> gRefused{false};

__attribute__((format(printf, 3, 4))) bool Refuse(OutputFile* out, bool refused, const char* format, ...) {
  char why[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(why, sizeof why, format, args);
  va_end(args);
  std::snprintf(out->error, sizeof out->error, "cannot write '%s': %s", out->target, why);
  out->refused = refused;
  if (refused) gRefused = true;
  return false;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  if (S_ISFIFO(mode)) return "it is a FIFO";
  return "it is not a regular file";
}

bool Same(const FileIdentity& a, const struct stat& st) {
  return a.device == static_cast<unsigned long long>(st.st_dev) && a.inode == static_cast<unsigned long long>(st.st_ino);
}

// Refuses `out` when its target is a file the process has read (and not the
// one it updates). False when it is refused.
bool NotAnInput(OutputFile* out) {
  char name[4096];
  if (out->updates || !IsProcessInput(out->target, name, sizeof name)) return true;
  if (name[0]) return Refuse(out, true, "it is the input '%s'", name);
  return Refuse(out, true, "it is a file this program reads");
}

// Why the stream `file` of a temporary failed to take its bytes: the system
// said nothing that is still known, so the reason is read off the file.
int StreamFailure(std::FILE* file) { return ShortWriteReason(fileno(file)); }

// The folder locks this thread holds (LockOutputFolder), each with the
// number of times it was taken.
struct HeldLock {
  FileIdentity folder;
  int handle;
  int depth;
};
thread_local std::vector<HeldLock> tHeldLocks;

// The lock of one writer of a file set: the folder of `target`, locked
// until the lock is dropped (-1 when it could not be taken; errno says why).
int LockSet(const char* target) {
  char folder[4096];
  if (!FolderOf(target, folder, sizeof folder)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  return LockOutputFolder(folder);
}

bool Open(OutputFile* out, const char* target, const char* const* inputs, std::size_t inputCount, bool updates) {
  *out = OutputFile{};
  out->updates = updates;
  if (updates) NoteProcessUpdate(target);
  const std::size_t length = std::strlen(target);
  std::snprintf(out->target, sizeof out->target, "%s", target);
  if (length == 0) return Refuse(out, true, "no name given");
  if (length >= sizeof out->target) return Refuse(out, false, "%s", std::strerror(ENAMETOOLONG));
  // "out/" can only be a folder, whether one is there or not.
  if (target[length - 1] == '/') return Refuse(out, true, "it is a folder");
  const char* slash = std::strrchr(target, '/');
  const char* base = slash ? slash + 1 : target;
  if (std::strlen(base) > NAME_MAX) return Refuse(out, false, "%s", std::strerror(ENAMETOOLONG));

  struct stat st;
  const bool exists = stat(target, &st) == 0;
  if (!exists && errno != ENOENT) return Refuse(out, false, "%s", std::strerror(errno));
  if (exists && !S_ISREG(st.st_mode)) return Refuse(out, true, "%s", KindOf(st.st_mode));
  std::vector<FileIdentity> given;
  for (std::size_t i = 0; i < inputCount; ++i) {
    FileIdentity id;
    if (!inputs[i] || !IdentityOf(inputs[i], &id)) continue;
    if (exists && Same(id, st)) return Refuse(out, true, "it is the input '%s'", inputs[i]);
    NoteProcessInput(inputs[i]);
    given.push_back(id);
  }
  if (exists && !NotAnInput(out)) return false;

  char folder[4096];
  if (!FolderOf(target, folder, sizeof folder)) return Refuse(out, false, "%s", std::strerror(ENAMETOOLONG));
  // The name limit is the output's: a long name's temporary takes its start.
  std::snprintf(out->family, sizeof out->family, "%.*s", static_cast<int>(kFamilyMax), base);
  const int n = std::snprintf(out->tmp, sizeof out->tmp, "%s/.%s.tmp.%ld", folder, out->family,
                              static_cast<long>(getpid()));
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof out->tmp)
    return Refuse(out, false, "%s", std::strerror(ENAMETOOLONG));
  struct stat at;
  for (const FileIdentity& id : given) {
    if (lstat(out->tmp, &at) == 0 && Same(id, at))
      return Refuse(out, true, "its temporary '%s' is an input", out->tmp);
  }
  if (lstat(out->tmp, &at) == 0 && S_ISREG(at.st_mode) && IsProcessInput(out->tmp))
    return Refuse(out, true, "its temporary '%s' is an input", out->tmp);
  RemoveStaleTemporaries(folder, out->family, given.data(), given.size());
  // A file written again keeps its permissions; one this user may not
  // write is refused with the system's reason.
  TemporaryFault fault;
  out->file = OpenTemporary(out->tmp, target, &fault);
  if (!out->file) {
    if (fault.inTheWay) return Refuse(out, false, "%s is in the way at '%s'", fault.inTheWay, out->tmp);
    return Refuse(out, false, "%s", std::strerror(errno));
  }
  return true;
}

// What a failed write is reported as when the tool itself gave up on it.
constexpr const char* kStopped = "the tool stopped before its end";

}  // namespace

bool AnOutputWasRefused() { return gRefused; }

int ShortWriteReason(int fd) {
  struct stat st;
  rlimit limit;
  if (fstat(fd, &st) == 0 && getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(st.st_size) >= limit.rlim_cur)
    return EFBIG;
  return ENOSPC;
}

bool OutputOpen(OutputFile* out, const char* target, const char* const* inputs, std::size_t inputCount) {
  return Open(out, target, inputs, inputCount, false);
}

bool OutputOpenToUpdate(OutputFile* out, const char* target, const char* const* inputs, std::size_t inputCount) {
  return Open(out, target, inputs, inputCount, true);
}

int OutputCommit(OutputFile* out, bool ok) {
  if (!out->file) return kNotReplaced;
  const int writeFailed = std::ferror(out->file) ? StreamFailure(out->file) : 0;
  // The output may have been read since it was opened: checked again last.
  bool refused = false;
  if (ok && !writeFailed) refused = !NotAnInput(out);
  int err = 0;
  const int done =
      CommitTemporary(out->file, ok && !writeFailed && !refused, out->tmp, out->target, &err, out->durable);
  out->file = nullptr;
  if (refused) return kNotReplaced;
  if (done == kReplacedNotDurable) {
    std::snprintf(out->error, sizeof out->error, "wrote '%s', but its folder was not synced: %s", out->target,
                  std::strerror(err));
  } else if (done == kNotReplaced) {
    const int why = writeFailed ? writeFailed : err;
    Refuse(out, false, "%s", why ? std::strerror(why) : kStopped);
  }
  return done;
}

int OutputCommitSet(OutputFile* outs, std::size_t count, bool ok) {
  int err = 0;
  const char* failedAt = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    OutputFile& o = outs[i];
    if (!o.file) {
      ok = false;
      continue;
    }
    // A write the tool saw fail is reported with its reason too.
    if (std::ferror(o.file) && !failedAt) {
      err = StreamFailure(o.file);
      failedAt = o.target;
    }
    bool good = ok && !std::ferror(o.file) && FileFlush(o.file) == 0 && FileSync(o.file) == 0;
    if (ok && !good && !failedAt) {
      err = errno;
      failedAt = o.target;
    }
    if (FileClose(o.file) != 0 && good) {
      good = false;
      err = errno;
      failedAt = o.target;
    }
    o.file = nullptr;
    ok = ok && good;
  }
  auto fail = [&](std::size_t from, const char* target) {
    for (std::size_t i = from; i < count; ++i) FileUnlink(outs[i].tmp);
    Refuse(outs, false, "%s%s%s", target && target != outs[0].target ? target : "",
           target && target != outs[0].target ? ": " : "", err ? std::strerror(err) : kStopped);
    return kNotReplaced;
  };
  if (!ok || count == 0) return fail(0, failedAt);
  // An output read since it was opened is refused, as at the open.
  for (std::size_t i = 0; i < count; ++i) {
    if (NotAnInput(&outs[i])) continue;
    if (i > 0) std::memcpy(outs[0].error, outs[i].error, sizeof outs[0].error);
    outs[0].refused = true;
    for (std::size_t j = 0; j < count; ++j) FileUnlink(outs[j].tmp);
    return kNotReplaced;
  }

  // From the first rename to the last, no other writer of the set renames:
  // its files go in whole after (or before) these.
  OutputFile& key = outs[count - 1];
  const int lock = LockSet(key.target);
  if (lock < 0) {
    err = errno;
    return fail(0, key.target);
  }
  auto failLocked = [&](std::size_t from, const char* target) {
    UnlockOutputFolder(lock);
    return fail(from, target);
  };
  // The old file that names the set, moved aside (a crash leftover of its
  // writer's if the process ends now).
  char aside[4096 + 2];
  std::snprintf(aside, sizeof aside, "%s.1", key.tmp);
  bool hadKey = FileRename(key.target, aside) == 0;
  if (!hadKey && errno != ENOENT) {
    err = errno;
    return failLocked(0, key.target);
  }
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (FileRename(outs[i].tmp, outs[i].target) == 0) continue;
    err = errno;
    // Nothing new in place yet: the old set is whole again. Otherwise the
    // set is left without the file that names it.
    if (hadKey && (i > 0 || FileRename(aside, key.target) != 0)) FileUnlink(aside);
    return failLocked(i, outs[i].target);
  }
  if (FileRename(key.tmp, key.target) != 0) {
    err = errno;
    if (hadKey) FileUnlink(aside);
    return failLocked(count - 1, key.target);
  }
  UnlockOutputFolder(lock);
  if (hadKey) FileUnlink(aside);
  char folder[4096];
  for (std::size_t i = 0; i < count; ++i) {
    if (!FolderOf(outs[i].target, folder, sizeof folder) || FolderSync(folder) != 0) {
      std::snprintf(outs[0].error, sizeof outs[0].error, "wrote '%s', but its folder was not synced: %s",
                    outs[i].target, std::strerror(errno));
      return kReplacedNotDurable;
    }
  }
  return kReplaced;
}

const char* OutputReason(const OutputFile* out) {
  char head[4096 + 32];
  const int n = std::snprintf(head, sizeof head, "cannot write '%s': ", out->target);
  if (n > 0 && std::strncmp(out->error, head, static_cast<std::size_t>(n)) == 0) return out->error + n;
  return out->error;
}

bool OutputFolder(const char* folder, char* error, std::size_t size, bool* refused) {
  *refused = false;
  auto refuse = [&](bool mistake, const char* why) {
    *refused = mistake;
    if (mistake) gRefused = true;
    std::snprintf(error, size, "cannot write into '%s': %s", folder, why);
    return false;
  };
  const std::size_t length = std::strlen(folder);
  if (length == 0) return refuse(true, "no name given");
  char part[4096];
  if (length >= sizeof part) return refuse(false, std::strerror(ENAMETOOLONG));
  // Each folder from the top down: "a/b/c" makes "a", "a/b", "a/b/c".
  for (std::size_t end = 1; end <= length; ++end) {
    if (end < length && folder[end] != '/') continue;
    if (folder[end - 1] == '/') continue;
    std::memcpy(part, folder, end);
    part[end] = '\0';
    struct stat st;
    if (stat(part, &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      if (end < length) {
        char why[4096 + 32];
        std::snprintf(why, sizeof why, "'%s' is not a folder", part);
        return refuse(true, why);
      }
      return refuse(true, S_ISREG(st.st_mode) ? "it is a file" : KindOf(st.st_mode));
    }
    if (errno != ENOENT || FileMakeDir(part) != 0) return refuse(false, std::strerror(errno));
  }
  return true;
}

int LockOutputFolder(const char* folder, void (*waiting)(const char* folder)) {
  FileIdentity id;
  if (!IdentityOf(folder, &id)) return -1;
  for (HeldLock& held : tHeldLocks) {
    if (held.folder.device != id.device || held.folder.inode != id.inode) continue;
    ++held.depth;
    return held.handle;
  }
  const int handle = LockFolder(folder, waiting);
  if (handle >= 0) tHeldLocks.push_back({id, handle, 1});
  return handle;
}

void UnlockOutputFolder(int lock) {
  for (std::size_t i = 0; i < tHeldLocks.size(); ++i) {
    if (tHeldLocks[i].handle != lock) continue;
    if (--tHeldLocks[i].depth > 0) return;
    tHeldLocks.erase(tHeldLocks.begin() + static_cast<long>(i));
    break;
  }
  UnlockFolder(lock);
}

int WriteOutputFile(OutputFile* out, const char* target, const void* data, std::size_t size,
                    const char* const* inputs, std::size_t inputCount) {
  if (!OutputOpen(out, target, inputs, inputCount)) return out->refused ? 2 : 1;
  const bool ok = size == 0 || FileWrite(out->file, data, size) == static_cast<long>(size);
  if (OutputCommit(out, ok) != kNotReplaced) return 0;
  return out->refused ? 2 : 1;
}

}  // namespace platform
