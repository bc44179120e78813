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
#include "host/platform/platform.h"
#include "host/start/deploy_dir.h"
#include "host/start/kernel.h"

namespace KS_EDITION_NS {

namespace {

constexpr std::size_t kPathSize = 4200;

// A file opened to create or to write is a temporary copy in the save folder
// that replaces the real file, in one durable rename, only when it is closed:
// the old save survives a crash or a failed write. Its name starts with "."
// so the directory listing never shows it.
struct CardFile {
  FILE* file;
  u32 inUse;
  bool replacing;
  bool writeFailed;
  char tempPath[kPathSize];
  char targetPath[kPathSize];
};
CardFile gCardFiles[kCardHandles];

char gSaveDir[kPathSize];
int gSaveDirTactical = -1;  // the Tactical Mode state gSaveDir was resolved for; -1 none yet
int gSaveDirHeld = -1;      // the Tactical Mode state the folder is held at; -1 not held

DIR* gListing = nullptr;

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

// Opens a fresh temporary file next to `target`.
FILE* CreateTemp(const char* dir, const char* fileName, char* tempPath) {
  if (snprintf(tempPath, kPathSize, "%s/.%s.XXXXXX", dir, fileName) >= static_cast<int>(kPathSize)) return nullptr;
  int fd = mkstemp(tempPath);
  if (fd < 0) return nullptr;
  fchmod(fd, 0644);
  FILE* f = fdopen(fd, "w+b");
  if (!f) {
    close(fd);
    unlink(tempPath);
  }
  return f;
}

// Copies the whole of `from` into `to` and rewinds `to`.
bool CopyFileContents(FILE* from, FILE* to) {
  char buffer[8192];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, from)) > 0)
    if (fwrite(buffer, 1, n, to) != n) return false;
  return !ferror(from) && fseek(to, 0, SEEK_SET) == 0;
}

// Opens `path` for writing as a temporary copy of it; null when the file
// cannot be read or the copy cannot be made.
FILE* OpenCopy(const char* dir, const char* fileName, const char* path, char* tempPath) {
  FILE* original = platform::OpenInputFile(path, platform::InputKind::RegularFile);
  if (!original) return nullptr;
  FILE* copy = CreateTemp(dir, fileName, tempPath);
  const bool ok = copy && CopyFileContents(original, copy);
  fclose(original);
  if (copy && !ok) {
    fclose(copy);
    unlink(tempPath);
    copy = nullptr;
  }
  return copy;
}

// Makes the temporary copy the card file; false when anything failed (the
// temporary file is then removed and the previous file stays).
bool CommitReplacement(CardFile& h) {
  bool ok = !h.writeFailed && fflush(h.file) == 0;
  if (fclose(h.file) != 0) ok = false;
  int err = 0;
  if (ok && platform::DurableReplace(h.tempPath, h.targetPath, &err) != 0) ok = false;
  if (!ok) {
    unlink(h.tempPath);
    fprintf(stderr, "PC_Card: could not write '%s'%s%s -- the previous file is kept\n", h.targetPath,
            err ? ": " : "", err ? strerror(err) : "");
  }
  return ok;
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

int PC_MakeDirectory(const char* path) {
  if (mkdir(path, 0755) == 0) return 0;
  return errno == EEXIST && IsDirectory(path) ? 0 : -1;
}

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

s32 CardOpen(const char* name, s32 flags) {
  const char* colon = strchr(name, ':');
  const char* fileName = colon ? colon + 1 : name;
  const char* dir = PC_ResolveSaveDir();
  char path[kPathSize];
  if (!IsPlainFileName(fileName) ||
      snprintf(path, sizeof path, "%s/%s", dir, fileName) >= static_cast<int>(sizeof path)) {
    fprintf(stderr, "PC_Card: refused card file '%s' (the name must stay inside the save folder)\n", name);
    PC_DeliverCardEvent(kEventIoEnd);
    return -1;
  }
  const bool create = flags & kCardCreate;
  if (create) PC_MakeDirectory(dir);

  s32 handle = 0;
  while (handle < kCardHandles && gCardFiles[handle].inUse) ++handle;
  if (handle == kCardHandles) return -1;

  CardFile& h = gCardFiles[handle];
  h.replacing = create || (flags & kCardWrite);
  h.writeFailed = false;
  snprintf(h.targetPath, sizeof h.targetPath, "%s", path);
  if (create) h.file = CreateTemp(dir, fileName, h.tempPath);
  else if (flags & kCardWrite) h.file = OpenCopy(dir, fileName, path, h.tempPath);
  else h.file = platform::OpenInputFile(path, platform::InputKind::RegularFile);  // a FIFO would block
  if (!h.file) {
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
  if (h->replacing) ok = CommitReplacement(*h);
  else fclose(h->file);
  h->file = nullptr;
  return ok ? 0 : -1;
}

s32 CardRead(s32 handle, void* buffer, s32 length) {
  CardFile* h = OpenHandle(handle);
  if (!h) return -1;
  if (length <= 0) return 0;
  return static_cast<s32>(fread(buffer, 1, static_cast<std::size_t>(length), h->file));
}

s32 CardWrite(s32 handle, const void* buffer, s32 length) {
  CardFile* h = OpenHandle(handle);
  if (!h) return -1;
  if (length <= 0) return 0;
  const std::size_t n = fwrite(buffer, 1, static_cast<std::size_t>(length), h->file);
  if (n != static_cast<std::size_t>(length)) h->writeFailed = true;
  return static_cast<s32>(n);
}

s32 CardSeek(s32 handle, s32 offset, s32 whence) {
  CardFile* h = OpenHandle(handle);
  if (!h) return -1;
  if (fseek(h->file, offset, whence) != 0) return -1;  // before the start, or a bad whence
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
