#include "host/start/card.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/balance/tactical_mode.h"
#include "host/platform/deploy_dir.h"
#include "host/platform/file_ops.h"
#include "host/platform/input_registry.h"
#include "host/platform/output_file.h"
#include "host/platform/platform.h"
#include "host/start/kernel.h"

namespace KS_EDITION_NS {

namespace {

constexpr std::size_t kPathSize = 4200;

// A file opened to create or to write is a temporary copy in the save folder
// that replaces the real file, in one durable rename, only when it is closed:
// the old save survives a crash or a failed write. Its name starts with "."
// so the directory listing never shows it, and holds ".tmp." so the backups
// know a crash leftover of it (".<name>.tmp.<pid>.<handle>"). Every file
// operation goes through the platform's file table.
struct CardFile {
  FILE* file;
  u32 inUse;
  bool replacing;
  bool shared;  // writes into the open replacement's copy, which stays open after the close
  bool writeFailed;
  int writeError;  // the errno of the first failed write, said when the replacement is given up
  int lock = -1;   // the card's lock a lone write holds until its close; -1 none
  char tempPath[kPathSize];
  char targetPath[kPathSize];
};
CardFile gCardFiles[kCardHandles];

// The replacement between PC_CardBeginReplacement and PC_CardEndReplacement:
// the writes of one card file gathered in one temporary copy, made once the
// first of them opens the file.
struct Replacement {
  bool active;
  bool started;  // the copy exists (file is open on tempPath)
  bool failed;   // a write into the copy failed: it never becomes the file
  int lock = -1;  // the card's lock, held from the begin to the end; -1 none
  FILE* file;
  char tempPath[kPathSize];
  char targetPath[kPathSize];
};
Replacement gReplacement;

char gSaveDir[kPathSize];
int gSaveDirTactical = -1;  // the Tactical Mode state gSaveDir was resolved for; -1 none yet
int gSaveDirHeld = -1;      // the Tactical Mode state the folder is held at; -1 not held

DIR* gListing = nullptr;
int gCardNotDurable = 0;  // a replacement since the last PC_CardTakeNotDurable was not made durable

bool IsDirectory(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The name after "bu00:" must stay inside the save folder.
bool IsPlainFileName(const char* name) {
  return strchr(name, '/') == nullptr && strchr(name, '\\') == nullptr && strstr(name, "..") == nullptr;
}

CardFile* OpenHandle(s32 handle) {
  if (handle < 0 || handle >= kCardHandles || !gCardFiles[handle].inUse) return nullptr;
  return &gCardFiles[handle];
}

// Opens a new temporary file for handle `handle` next to the card file: a
// plain file of ours at that name (a crashed run with the same process id)
// is removed first, anything else there is refused. Null with one line on
// standard error when it cannot be made.
FILE* CreateTemp(const char* dir, const char* fileName, s32 handle, const char* targetPath, char* tempPath) {
  if (snprintf(tempPath, kPathSize, "%s/.%s.tmp.%ld.%d", dir, fileName, static_cast<long>(getpid()), handle) >=
      static_cast<int>(kPathSize)) {
    fprintf(stderr, "PC_Card: could not write '%s': the path is too long\n", fileName);
    return nullptr;
  }
  // The copy is made with the card's permissions; a card its user may not
  // write is left as it is.
  platform::TemporaryFault fault;
  FILE* f = platform::OpenTemporary(tempPath, targetPath, &fault);
  if (!f && fault.targetDenied)
    fprintf(stderr, "PC_Card: refused to write '%s': %s -- the previous file is kept\n", targetPath, strerror(errno));
  else if (!f && fault.inTheWay)
    fprintf(stderr, "PC_Card: refused to write '%s': its temporary file '%s' is %s\n", fileName, tempPath,
            fault.inTheWay);
  else if (!f)
    fprintf(stderr, "PC_Card: could not create '%s': %s\n", tempPath, strerror(errno));
  return f;
}

// Copies the whole of `from` into `to` and rewinds `to`; a file that grows
// past a card file's size meanwhile fails the copy (EFBIG).
bool CopyFileContents(FILE* from, FILE* to) {
  char buffer[8192];
  long n;
  long copied = 0;
  while ((n = platform::FileRead(from, buffer, sizeof buffer)) > 0) {
    copied += n;
    if (copied > kCardFileLimit) {
      errno = EFBIG;
      return false;
    }
    if (platform::FileWrite(to, buffer, static_cast<std::size_t>(n)) != n) return false;
  }
  return n == 0 && fseek(to, 0, SEEK_SET) == 0;
}

// Opens `path` for writing as a temporary copy of it; null, with one line
// on standard error, when the file cannot be read, holds more than a card
// file can, or the copy cannot be made.
FILE* OpenCopy(const char* dir, const char* fileName, s32 handle, const char* path, char* tempPath) {
  // Its bytes go into the new file: a link in its place is not followed,
  // so no other file of the player's is ever copied into the save folder.
  FILE* original = platform::FileOpen(path, platform::FileMode::ReadHere);
  // The file copied is the one this write replaces.
  if (original) platform::NoteProcessUpdate(path);
  if (!original) {
    if (errno == ELOOP) fprintf(stderr, "PC_Card: refused to write '%s': it is a link (not followed)\n", path);
    else fprintf(stderr, "PC_Card: could not read '%s': %s\n", path, strerror(errno));
    return nullptr;
  }
  // No card file is larger: one that is would be copied whole at every
  // save (a gigabyte's copy, or a full disk), so it is left as it is.
  struct stat st;
  if (fstat(fileno(original), &st) == 0 && st.st_size > kCardFileLimit) {
    fprintf(stderr, "PC_Card: refused to write '%s': it holds %lld bytes, more than a card file (%d)\n", path,
            static_cast<long long>(st.st_size), kCardFileLimit);
    platform::FileClose(original);
    return nullptr;
  }
  FILE* copy = CreateTemp(dir, fileName, handle, path, tempPath);
  bool ok = copy && CopyFileContents(original, copy);
  int err = ok ? 0 : errno;
  if (platform::FileClose(original) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (copy && !ok) {
    fprintf(stderr, "PC_Card: could not copy '%s' before writing it: %s\n", path, strerror(err ? err : EIO));
    platform::FileClose(copy);
    platform::FileUnlink(tempPath);
    copy = nullptr;
  }
  return copy;
}

void SayNotWritten(const char* targetPath, int err) {
  fprintf(stderr, "PC_Card: could not write '%s'%s%s -- the previous file is kept\n", targetPath, err ? ": " : "",
          err ? strerror(err) : "");
}

// Makes the temporary copy `file` (on `tempPath`) the card file; false when
// anything failed (the temporary file is then removed and the previous file
// stays). `writeError` is the errno of an earlier failed write into it, 0
// for none.
bool CommitReplacement(FILE* file, const char* tempPath, const char* targetPath, int writeError) {
  int err = 0;
  const bool ok = writeError == 0 && !ferror(file);
  const int done = platform::CommitTemporary(file, ok, tempPath, targetPath, &err);
  if (err == 0) err = writeError;
  if (done == platform::kReplaced) return true;
  if (done == platform::kReplacedNotDurable) {
    // The new content is the file; the game's call succeeds, the player's
    // log says what is less certain.
    fprintf(stderr, "PC_Card: wrote '%s', but could not make it durable: %s\n", targetPath, strerror(err));
    gCardNotDurable = 1;
    return true;
  }
  SayNotWritten(targetPath, err);
  return false;
}

// A new temporary file may be made: no handle of ours is writing one, and
// no replacement has one open.
bool NoTemporaryOpen() {
  if (gReplacement.started) return false;
  for (const CardFile& h : gCardFiles)
    if (h.inUse && h.replacing) return false;
  return true;
}

void SayCardWait(const char* folder) {
  fprintf(stderr, "PC_Card: waiting for another program writing '%s'\n", folder);
}

bool FillEntry(const char* dir, CardDirEntry* entry) {
  while (dirent* e = readdir(gListing)) {
    if (e->d_name[0] == '.') continue;  // the backup archive, ".", ".." and unfinished saves
    char path[kPathSize];
    snprintf(path, sizeof path, "%s/%.128s", dir, e->d_name);
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const std::size_t n = strnlen(e->d_name, sizeof entry->name - 1);  // cut to 19 characters
    memcpy(entry->name, e->d_name, n);
    entry->name[n] = '\0';
    entry->attr = 0;
    entry->size = static_cast<s32>(std::min<off_t>(st.st_size, INT32_MAX));  // the card's size field is 32-bit
    entry->next = nullptr;
    entry->head = 0;
    return true;
  }
  closedir(gListing);
  gListing = nullptr;
  return false;
}

}  // namespace

int PC_MakeDirectory(const char* path) { return platform::FileMakeDir(path) == 0 ? 0 : -1; }

const char* PC_ResolveSaveDir() {
  const int tactical = gSaveDirHeld >= 0 ? gSaveDirHeld : gTacticalMode != 0 ? 1 : 0;
  if (tactical == gSaveDirTactical) return gSaveDir;
  gSaveDirTactical = tactical;
  const char* folder = tactical ? "saves_tactical" : "saves";
  snprintf(gSaveDir, sizeof gSaveDir, "%s", folder);
  char deploy[4096];
  char full[kPathSize];
  if (FindDeployDir(deploy, sizeof deploy) &&
      snprintf(full, sizeof full, "%s/%s", deploy, folder) < static_cast<int>(sizeof full)) {
    if (IsDirectory(full)) {
      snprintf(gSaveDir, sizeof gSaveDir, "%s", full);
    } else if (!IsDirectory(folder) && PC_MakeDirectory(full) == 0) {
      snprintf(gSaveDir, sizeof gSaveDir, "%s", full);
    }
  }
  return gSaveDir;
}

const char* PC_CardSaveDir() { return PC_ResolveSaveDir(); }

void PC_HoldSaveDir(int hold) {
  if (!hold)
    gSaveDirHeld = -1;
  else if (gSaveDirHeld < 0)
    gSaveDirHeld = gTacticalMode != 0 ? 1 : 0;
}

s32 InitCARD(s32) { return PC_MakeDirectory(PC_ResolveSaveDir()); }

s32 StartCARD() {
  PC_DeliverCardEvent(kEventNewCard);
  return 1;
}

void _bu_init() {}

s32 _card_info(s32) {
  PC_DeliverCardEvent(kEventIoEnd);
  return 0;
}

s32 _card_load(s32) {
  PC_DeliverCardEvent(kEventIoEnd);
  return 0;
}

s32 _card_clear(s32) {
  PC_DeliverCardEvent(kEventIoEnd);
  return 0;
}

s32 CardFormat(const char*) { return 0; }

namespace {

// The host path of a card file name ("bu00:NAME"); false when the name would
// leave the save folder or the path does not fit.
bool CardFilePath(const char* name, char* path) {
  const char* colon = strchr(name, ':');
  const char* fileName = colon ? colon + 1 : name;
  return IsPlainFileName(fileName) &&
         snprintf(path, kPathSize, "%s/%s", PC_ResolveSaveDir(), fileName) < static_cast<int>(kPathSize);
}

}  // namespace

int PC_CardFileMissing(const char* name) {
  char path[kPathSize];
  struct stat st;
  return CardFilePath(name, path) && lstat(path, &st) != 0 && errno == ENOENT ? 1 : 0;
}

int PC_CardLock() {
  const char* dir = PC_ResolveSaveDir();
  const int lock = platform::LockOutputFolder(dir, SayCardWait);
  // A missing folder has no other writer either; the write that makes it
  // goes on.
  if (lock < 0 && errno != ENOENT)
    fprintf(stderr, "PC_Card: could not lock '%s': %s -- writing without the lock\n", dir, strerror(errno));
  return lock;
}

void PC_CardUnlock(int lock) {
  if (lock >= 0) platform::UnlockOutputFolder(lock);
}

PC_CardStamp PC_CardFileStamp(const char* name) {
  PC_CardStamp stamp{};
  char path[kPathSize];
  struct stat st;
  if (!CardFilePath(name, path) || stat(path, &st) != 0) return stamp;
  stamp.device = static_cast<u64>(st.st_dev);
  stamp.inode = static_cast<u64>(st.st_ino);
  stamp.size = static_cast<u64>(st.st_size);
  stamp.modifiedNs = static_cast<s64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.changedNs = static_cast<s64>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return stamp;
}

s32 CardOpen(const char* name, s32 flags) {
  const char* colon = strchr(name, ':');
  const char* fileName = colon ? colon + 1 : name;
  const char* dir = PC_ResolveSaveDir();
  char path[kPathSize];
  if (!CardFilePath(name, path)) {
    fprintf(stderr, "PC_Card: refused card file '%s' (the name must stay inside the save folder)\n", name);
    PC_DeliverCardEvent(kEventIoEnd);
    return -1;
  }
  const bool create = flags & kCardCreate;
  if (create) PC_MakeDirectory(dir);
  // Saves are written only into a folder of the deployment itself: a link
  // planted in its place is not followed.
  if ((create || (flags & kCardWrite)) && !platform::IsRealFolder(dir)) {
    fprintf(stderr, "PC_Card: refused to write '%s': the save folder '%s' is not a folder (a link is not followed)\n",
            fileName, dir);
    PC_DeliverCardEvent(kEventIoEnd);
    return -1;
  }

  s32 handle = 0;
  while (handle < kCardHandles && gCardFiles[handle].inUse) ++handle;
  if (handle == kCardHandles) return -1;

  CardFile& h = gCardFiles[handle];
  h.replacing = create || (flags & kCardWrite);
  h.shared = false;
  h.writeFailed = false;
  h.writeError = 0;
  h.lock = -1;
  snprintf(h.targetPath, sizeof h.targetPath, "%s", path);
  Replacement& r = gReplacement;
  const bool gathered = r.active && strcmp(path, r.targetPath) == 0;
  if (h.replacing && gathered && r.started) {
    // The next write of the replacement goes into its copy; a second
    // create would start the file afresh under the writes already made.
    h.file = create ? nullptr : r.file;
    if (create) fprintf(stderr, "PC_Card: could not create '%s': it is being written\n", path);
  } else if (h.replacing) {
    // A lone write holds the card's lock from the copy it makes to its
    // rename; a replacement's writes hold the replacement's.
    if (!gathered) h.lock = PC_CardLock();
    // The save file's leftovers, and those of copies named after it (its
    // backups', begun here by a restore).
    if (NoTemporaryOpen()) platform::RemoveStaleTemporariesNamedAfter(dir, fileName);
    // A card file made afresh replaces the one of that name: the file it
    // updates, though the process counts it as an input from its start.
    if (create) platform::NoteProcessUpdate(path);
    if (create) h.file = CreateTemp(dir, fileName, handle, path, h.tempPath);
    else h.file = OpenCopy(dir, fileName, handle, path, h.tempPath);
    if (h.file && gathered) {
      r.started = true;
      r.file = h.file;
      snprintf(r.tempPath, sizeof r.tempPath, "%s", h.tempPath);
    }
  } else {
    // Regular files only: a FIFO would block. Within a replacement, the
    // copy holds what was written so far.
    h.file = platform::FileOpen(gathered && r.started ? r.tempPath : path, platform::FileMode::Read);
  }
  h.shared = h.replacing && gathered && h.file;
  if (!h.file) {
    // A missing file is the game's own question (no save yet); anything
    // else failing is said.
    if (!h.replacing && errno != ENOENT) fprintf(stderr, "PC_Card: could not read '%s': %s\n", path, strerror(errno));
    PC_CardUnlock(h.lock);
    h.lock = -1;
    PC_DeliverCardEvent(kEventIoEnd);
    return -1;
  }
  h.inUse = 1;
  return handle;
}

// A file opened to create or write replaces the save only here; -1 when its
// content could not be stored (the previous file is then kept whole).
s32 CardClose(s32 handle) {
  CardFile* h = OpenHandle(handle);
  if (!h) return -1;
  h->inUse = 0;
  bool ok = true;
  if (h->shared) {
    // The copy stays open for the replacement's next write; the bytes of
    // this one are passed on to it, so that a read sees them.
    Replacement& r = gReplacement;
    int err = h->writeFailed ? h->writeError : 0;
    if (err == 0 && ferror(h->file)) err = EIO;
    if (err == 0 && platform::FileFlush(h->file) != 0) err = errno ? errno : EIO;
    if (err != 0) {
      if (!r.failed) SayNotWritten(h->targetPath, err);
      r.failed = true;
      ok = false;
    }
  } else if (h->replacing) {
    ok = CommitReplacement(h->file, h->tempPath, h->targetPath, h->writeFailed ? h->writeError : 0);
    PC_CardUnlock(h->lock);
    h->lock = -1;
  } else if (platform::FileClose(h->file) != 0) {
    fprintf(stderr, "PC_Card: could not read '%s': %s\n", h->targetPath, strerror(errno));
    ok = false;
  }
  h->file = nullptr;
  return ok ? 0 : -1;
}

int PC_CardTakeNotDurable() {
  const int was = gCardNotDurable;
  gCardNotDurable = 0;
  return was;
}

void PC_CardBeginReplacement(const char* name) {
  Replacement& r = gReplacement;
  r = Replacement{};
  // A name the card would refuse is refused by its opens as ever.
  r.active = CardFilePath(name, r.targetPath);
  r.lock = r.active ? PC_CardLock() : -1;
}

namespace {

// The end of a replacement whose copy was made: kept or dropped.
s32 EndStartedReplacement(int keep) {
  Replacement& r = gReplacement;
  // A handle still open on the copy cannot use it any more.
  for (CardFile& h : gCardFiles)
    if (h.inUse && h.shared) {
      h.inUse = 0;
      h.file = nullptr;
    }
  if (!keep || r.failed) {
    platform::FileClose(r.file);
    platform::FileUnlink(r.tempPath);
    r.file = nullptr;
    return keep ? -1 : 0;
  }
  const bool replaced = CommitReplacement(r.file, r.tempPath, r.targetPath, 0);
  r.file = nullptr;
  return replaced ? 0 : -1;
}

}  // namespace

s32 PC_CardEndReplacement(int keep) {
  Replacement& r = gReplacement;
  const bool started = r.active && r.started;
  r.active = false;
  r.started = false;
  const s32 result = started ? EndStartedReplacement(keep) : 0;
  // Let go once the file is as it stays.
  PC_CardUnlock(r.lock);
  r.lock = -1;
  return result;
}

s32 CardRead(s32 handle, void* buffer, s32 length) {
  CardFile* h = OpenHandle(handle);
  if (!h) return -1;
  if (length <= 0) return 0;
  const long n = platform::FileRead(h->file, buffer, static_cast<std::size_t>(length));
  if (n < 0) fprintf(stderr, "PC_Card: could not read '%s': %s\n", h->targetPath, strerror(errno));
  return static_cast<s32>(n);
}

s32 CardWrite(s32 handle, const void* buffer, s32 length) {
  CardFile* h = OpenHandle(handle);
  if (!h) return -1;
  if (length <= 0) return 0;
  errno = 0;
  const long n = platform::FileWrite(h->file, buffer, static_cast<std::size_t>(length));
  if (n != length && !h->writeFailed) {
    h->writeFailed = true;
    h->writeError = errno ? errno : EIO;
  }
  return static_cast<s32>(n);
}

s32 CardSeek(s32 handle, s32 offset, s32 whence) {
  CardFile* h = OpenHandle(handle);
  if (!h) return -1;
  // Before the start, or a bad whence. Buffered data that the seek fails to
  // write sets the stream's error, which the close then finds.
  if (fseek(h->file, offset, whence) != 0) return -1;
  return static_cast<s32>(ftell(h->file));
}

CardDirEntry* firstfile(const char*, CardDirEntry* entry) {
  if (gListing) closedir(gListing);
  const char* dir = PC_ResolveSaveDir();
  gListing = opendir(dir);
  if (!gListing) return nullptr;
  return FillEntry(dir, entry) ? entry : nullptr;
}

CardDirEntry* nextfile(CardDirEntry* entry) {
  if (!gListing) return nullptr;
  return FillEntry(PC_ResolveSaveDir(), entry) ? entry : nullptr;
}

}  // namespace KS_EDITION_NS
