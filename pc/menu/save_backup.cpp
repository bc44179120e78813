#include "pc/menu/save_backup.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host/platform/clock.h"
#include "host/platform/file_ops.h"
#include "host/platform/input_registry.h"
#include "host/start/card.h"
#include "logic/units/save_file.h"

namespace KS_EDITION_NS {

namespace {

constexpr const char* kArchiveFolder = ".archive";
constexpr std::size_t kBackupCopyChunk = 8192;
constexpr std::size_t kBackupCompareChunk = 4096;
constexpr int kBackupMaxCounter = 999;

// The two layouts a save file may have; this edition writes its own.
constexpr SaveFileLayout kUsLayout = {384, 0x12};
constexpr SaveFileLayout kJpLayout = {512, 0x13};
constexpr SaveFileLayout kOwnLayout = kJapanese ? kJpLayout : kUsLayout;
static_assert(kOwnLayout.headerSize == SAVE_HEADER_SIZE);

using BackupPathText = char[BACKUP_PATH_SIZE];

// ---- failures ----------------------------------------------------------------

// Fills *why (when given) and logs the line; returns 0 for `return BackupFail(...)`.
[[gnu::format(printf, 2, 3)]] s32 BackupFail(BackupFault* why, const char* format, ...) {
  BackupFault local;
  BackupFault* out = why ? why : &local;
  va_list args;
  va_start(args, format);
  std::vsnprintf(out->reason, sizeof out->reason, format, args);
  va_end(args);
  std::fprintf(stderr, "PC_SaveBackup: %s\n", out->reason);
  return 0;
}

// The last part of a path, for the one-line reasons.
const char* BackupBaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

s32 BackupFileError(BackupFault* why, const char* path, int err) {
  // An open that met a link where a file of ours belongs.
  if (err == ELOOP) return BackupFail(why, "file kind: %s is a link (not followed)", BackupBaseName(path));
  return BackupFail(why, "file error: %s: %s", BackupBaseName(path), std::strerror(err));
}

// A file larger than a save can be; 0 for `return TooLarge(...)`.
s32 TooLarge(BackupFault* why, const char* path, long long bytes) {
  return BackupFail(why, "size: %s holds %lld bytes, more than a save file (%d)", BackupBaseName(path), bytes,
                    BACKUP_SIZE_LIMIT);
}

// ---- paths ---------------------------------------------------------------------

[[gnu::format(printf, 2, 3)]] bool FormatBackupPath(BackupPathText& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(out, sizeof out, format, args);
  va_end(args);
  return n >= 0 && n < static_cast<int>(sizeof out);
}

bool LivePath(BackupPathText& out) { return FormatBackupPath(out, "%s/%s", PC_CardSaveDir(), PC_SaveFileName()); }
bool ArchivePath(BackupPathText& out) { return FormatBackupPath(out, "%s/%s", PC_CardSaveDir(), kArchiveFolder); }
bool BackupPath(BackupPathText& out, const char* name) {
  return FormatBackupPath(out, "%s/%s/%s", PC_CardSaveDir(), kArchiveFolder, name);
}

// A backup must be a regular file of the archive itself: a link is not
// followed out of it. 1, or a failure.
s32 CheckBackupFile(const char* path, BackupFault* why) {
  struct stat st;
  if (lstat(path, &st) != 0) return BackupFileError(why, path, errno);
  if (!S_ISREG(st.st_mode)) return BackupFail(why, "file kind: %s is not a regular file", BackupBaseName(path));
  if (st.st_size > BACKUP_SIZE_LIMIT) return TooLarge(why, path, static_cast<long long>(st.st_size));
  return 1;
}

// The save folder and the archive are folders of the deployment itself: a
// link in the place of either is not followed, so nothing is read from or
// written to a folder someone else chose. A missing folder or one of another
// kind is left to the call that uses it. 1, or a failure.
s32 CheckFolder(const char* path, BackupFault* why) {
  struct stat st;
  if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode))
    return BackupFail(why, "file kind: %s is a link, not a folder (not followed)", BackupBaseName(path));
  return 1;
}

s32 CheckFolders(BackupFault* why) {
  BackupPathText archive;
  if (!ArchivePath(archive)) return BackupFileError(why, kArchiveFolder, ENAMETOOLONG);
  return CheckFolder(PC_CardSaveDir(), why) && CheckFolder(archive, why);
}

// The name begins with the save file name and a dot.
bool HasBackupPrefix(const char* name) {
  const char* save = PC_SaveFileName();
  const std::size_t n = std::strlen(save);
  return std::strncmp(name, save, n) == 0 && name[n] == '.';
}

// Reads until `bytes` are in or the file ends; the count, or -1 on an error.
long ReadBackupBytes(std::FILE* f, void* buffer, std::size_t bytes) {
  std::size_t got = 0;
  while (got < bytes) {
    const long n = platform::FileRead(f, static_cast<char*>(buffer) + got, bytes - got);
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long>(got);
}

// ---- validation ------------------------------------------------------------------

u32 BackupU32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }

enum class BackupBlockRead { Ok, Short, Error };

// `covered` bytes at file offset `at` into `block`.
BackupBlockRead ReadBackupBlock(std::FILE* f, long at, u8* block, std::size_t covered) {
  if (std::fseek(f, at, SEEK_SET) != 0) return BackupBlockRead::Error;
  const long n = ReadBackupBytes(f, block, covered);
  if (n < 0) return BackupBlockRead::Error;
  return static_cast<std::size_t>(n) == covered ? BackupBlockRead::Ok : BackupBlockRead::Short;
}

// The blocks after the directory; 1 or a failure.
s32 CheckBackupBlocks(std::FILE* f, const char* path, const u8* directory, s32 headerSize, BackupFault* why) {
  static u8 block[BATTLE_BLOCK_COVERED];
  struct WantedBlock {
    bool used;
    s32 gameOffset;
    s32 covered;
    int slot;  // 0..2 a story slot, 3 the in-battle save
  };
  const bool inBattle = directory[7] != 0;
  const WantedBlock blocks[] = {
      {directory[4] != 0, SlotOffset(0), STORY_BLOCK_BYTES, 0},
      {directory[5] != 0, SlotOffset(1), STORY_BLOCK_BYTES, 1},
      {directory[6] != 0, SlotOffset(2), STORY_BLOCK_BYTES, 2},
      {inBattle, SlotOffset(BATTLE_SLOT), STORY_BLOCK_BYTES, BATTLE_SLOT},
      {inBattle, BATTLE_BLOCK_OFFSET, BATTLE_BLOCK_COVERED, BATTLE_SLOT},
  };
  for (const WantedBlock& b : blocks) {
    if (!b.used) continue;
    char what[32];
    if (b.slot < STORY_SLOTS) std::snprintf(what, sizeof what, "slot %d", b.slot + 1);
    else std::snprintf(what, sizeof what, "in-battle save");
    switch (ReadBackupBlock(f, headerSize + b.gameOffset, block, static_cast<std::size_t>(b.covered))) {
      case BackupBlockRead::Error: return BackupFileError(why, path, errno);
      case BackupBlockRead::Short:
        return BackupFail(why, "cut short: the file ends inside %s%s", b.slot < STORY_SLOTS ? "" : "the ", what);
      case BackupBlockRead::Ok: break;
    }
    if (!CheckWordMatches(block, b.covered)) return BackupFail(why, "%s: check word differs", what);
  }
  return 1;
}

s32 ValidateSaveCopy(const char* path, u8* directory, SaveFileLayout* layout, BackupFault* why) {
  std::FILE* f = platform::FileOpen(path, platform::FileMode::Read);
  if (!f) {
    if (errno == EINVAL) return BackupFail(why, "file kind: %s is not a regular file", BackupBaseName(path));
    return BackupFileError(why, path, errno);
  }
  // No save file is larger than its card file: a larger one is refused
  // before anything is read (a copy would hold all of it).
  struct stat st;
  if (fstat(fileno(f), &st) == 0 && st.st_size > BACKUP_SIZE_LIMIT) {
    platform::FileClose(f);
    return TooLarge(why, path, static_cast<long long>(st.st_size));
  }
  u8 head[4] = {};
  const long got = ReadBackupBytes(f, head, sizeof head);
  s32 ok = 1;
  SaveFileLayout found = {0, head[2]};
  if (got < 0) {
    ok = BackupFileError(why, path, errno);
  } else if (got < 4 || head[0] != 'S' || head[1] != 'C' || (head[2] != kUsLayout.iconFlag && head[2] != kJpLayout.iconFlag) ||
             head[3] != 2) {
    ok = BackupFail(why, "header: not a save file");
  } else {
    // The directory at 384, else at 512; the icon flag says where it
    // should be, so a file that ends there is cut short, not damaged.
    const s32 expected = head[2] == kJpLayout.iconFlag ? kJpLayout.headerSize : kUsLayout.headerSize;
    bool cutShort = false;
    for (const s32 at : {kUsLayout.headerSize, kJpLayout.headerSize}) {
      const BackupBlockRead r = ReadBackupBlock(f, at, directory, DIRECTORY_BYTES);
      if (r == BackupBlockRead::Error) {
        ok = BackupFileError(why, path, errno);
        break;
      }
      if (r == BackupBlockRead::Short && at == expected) cutShort = true;
      if (r == BackupBlockRead::Ok && BackupU32(directory) == BlockCheckWord(directory, DIRECTORY_BYTES)) {
        found.headerSize = at;
        break;
      }
    }
    if (ok && found.headerSize == 0)
      ok = cutShort ? BackupFail(why, "cut short: the file ends inside the directory") : BackupFail(why, "directory: check word differs");
    if (ok) ok = CheckBackupBlocks(f, path, directory, found.headerSize, why);
  }
  const int closeErr = platform::FileClose(f) != 0 ? errno : 0;
  if (ok && closeErr) ok = BackupFileError(why, path, closeErr);
  if (ok && layout) *layout = found;
  return ok;
}

bool IsOwnLayout(const SaveFileLayout& l) {
  return l.headerSize == kOwnLayout.headerSize && l.iconFlag == kOwnLayout.iconFlag;
}

const char* SaveLayoutName(const SaveFileLayout& l) {
  if (l.headerSize == kUsLayout.headerSize && l.iconFlag == kUsLayout.iconFlag) return "USA/Asia layout";
  if (l.headerSize == kJpLayout.headerSize && l.iconFlag == kJpLayout.iconFlag) return "Japanese layout";
  return "mixed layout";
}

// ---- listing ---------------------------------------------------------------------

void FillDateText(BackupEntry* e) {
  const char* dot = std::strrchr(e->name, '.');
  const char* stamp = dot ? dot + 1 : e->name;
  if (std::strlen(stamp) > 12 && stamp[8] == '-')
    std::snprintf(e->dateText, sizeof e->dateText, "%.4s-%.2s-%.2s %.2s:%.2s", stamp, stamp + 4, stamp + 6, stamp + 9,
                  stamp + 11);
  else
    std::snprintf(e->dateText, sizeof e->dateText, "%s", stamp);
}

// The live file's bytes, read once per listing: *size their count, or -1
// when there is no live regular file or it is longer than the compared
// length (it then marks no backup). False, with errno, when it could not be
// read.
bool ReadLiveBytes(const char* path, u8* buffer, long* size) {
  *size = -1;
  std::FILE* f = platform::FileOpen(path, platform::FileMode::Read);
  if (!f) return errno == ENOENT || errno == EINVAL;
  const long n = ReadBackupBytes(f, buffer, BACKUP_COMPARE_LIMIT + 1);
  const int readErr = errno;
  if (platform::FileClose(f) != 0) return false;
  if (n < 0) {
    errno = readErr;
    return false;
  }
  if (n <= BACKUP_COMPARE_LIMIT) *size = n;
  return true;
}

// 1 when the file at `path` holds exactly `live`, 0 when not (or when it is
// gone meanwhile), -1 with errno when it could not be read.
int SameAsLiveBytes(const char* path, const u8* live, long liveSize) {
  std::FILE* f = platform::FileOpen(path, platform::FileMode::Read);
  if (!f) return errno == ENOENT ? 0 : -1;
  u8 chunk[kBackupCompareChunk];
  int same = 1;
  long at = 0;
  for (;;) {
    const long n = ReadBackupBytes(f, chunk, sizeof chunk);
    if (n < 0) {
      same = -1;
      break;
    }
    if (at + n > liveSize || std::memcmp(chunk, live + at, static_cast<std::size_t>(n)) != 0) {
      same = 0;
      break;
    }
    if (n == 0) break;
    at += n;
  }
  if (same == 1 && at != liveSize) same = 0;
  const int readErr = errno;
  if (platform::FileClose(f) != 0) return -1;
  errno = readErr;
  return same;
}

// Marks the entries whose bytes equal the live file's; 1, or a failure when
// a file could not be read (a list that says "differs" for a file it could
// not read would be a wrong answer, not a missing one).
s32 MarkSameAsLive(BackupEntry* entries, s32 count, BackupFault* why) {
  static u8 live[BACKUP_COMPARE_LIMIT + 1];  // kept for the comparison
  BackupPathText livePath;
  long liveSize = -1;
  if (!LivePath(livePath)) return BackupFileError(why, PC_SaveFileName(), ENAMETOOLONG);
  if (!ReadLiveBytes(livePath, live, &liveSize)) return BackupFileError(why, livePath, errno);
  if (liveSize < 0) return 1;
  for (s32 i = 0; i < count; ++i) {
    BackupPathText path;
    if (!BackupPath(path, entries[i].name)) return BackupFileError(why, entries[i].name, ENAMETOOLONG);
    const int same = SameAsLiveBytes(path, live, liveSize);
    if (same < 0) return BackupFileError(why, path, errno);
    entries[i].sameAsLive = same;
  }
  return 1;
}

// ---- captions -------------------------------------------------------------------

// A stored caption in the overlay's font: Shift-JIS full-width digits,
// letters, spaces and colons as ASCII, the chapter kanji as "-", the section
// kanji left out, other characters as spaces; ASCII upper-cased; trailing
// spaces removed.
void FoldCaption(const u8* caption, char* out) {
  constexpr int kMax = BACKUP_CAPTION_SIZE - 1;
  int n = 0;
  for (int i = 0; i < kMax && n < kMax;) {
    const u8 b = caption[i];
    if (b == 0) break;
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF)) {
      if (i + 1 >= kMax || caption[i + 1] == 0) break;
      const unsigned c = static_cast<unsigned>(b) << 8 | caption[i + 1];
      i += 2;
      if (c == 0x8140) out[n++] = ' ';
      else if (c == 0x8146) out[n++] = ':';
      else if ((c >= 0x824F && c <= 0x8258) || (c >= 0x8260 && c <= 0x8279)) out[n++] = static_cast<char>((c & 0xFF) - 0x1F);
      else if (c >= 0x8281 && c <= 0x829A) out[n++] = static_cast<char>((c & 0xFF) - 0x40);
      else if (c == 0x8FCD) out[n++] = '-';
      else if (c == 0x90DF) continue;
      else out[n++] = ' ';
      continue;
    }
    ++i;
    if (b >= 'a' && b <= 'z') out[n++] = static_cast<char>(b - 'a' + 'A');
    else if (b >= 0x20 && b <= 0x7E) out[n++] = static_cast<char>(b);
    else out[n++] = ' ';
  }
  while (n > 0 && out[n - 1] == ' ') --n;
  out[n] = '\0';
}

// ---- the copy ----------------------------------------------------------------------

// CopyDurably holding the card's lock.
s32 CopyHoldingTheCard(const char* source, const char* destination, long limit, BackupFault* why) {
  BackupPathText folder, tmp;
  if (!platform::FolderOf(destination, folder, sizeof folder) ||
      !FormatBackupPath(tmp, "%s/.%s.tmp.%ld", folder, BackupBaseName(destination), static_cast<long>(getpid())))
    return BackupFileError(why, destination, ENAMETOOLONG);
  std::FILE* in = platform::FileOpen(source, platform::FileMode::ReadHere);
  if (!in) return BackupFileError(why, source, errno);
  // The copy keeps its destination's permissions (a restored card reads as
  // the card did); a new one takes its source's (a backup is no more
  // readable than the card). A destination its user may not write stays.
  platform::TemporaryFault fault;
  std::FILE* out = platform::OpenTemporary(tmp, destination, &fault, source);
  if (!out) {
    const int err = errno;
    platform::FileClose(in);
    if (fault.inTheWay) return BackupFail(why, "file kind: %s is %s (refused)", BackupBaseName(tmp), fault.inTheWay);
    return BackupFileError(why, fault.targetDenied ? destination : tmp, err);
  }
  static u8 buffer[kBackupCopyChunk];
  const char* failed = nullptr;  // the file whose operation failed
  int err = 0;
  long copied = 0;
  bool tooLarge = false;
  for (;;) {
    const long n = platform::FileRead(in, buffer, sizeof buffer);
    if (n < 0) {
      failed = source;
      err = errno;
      break;
    }
    if (n == 0) break;
    copied += n;
    if (limit > 0 && copied > limit) {
      // It grew since it was checked: no more of it is read.
      tooLarge = true;
      failed = source;
      break;
    }
    if (platform::FileWrite(out, buffer, static_cast<std::size_t>(n)) != n) {
      failed = tmp;
      err = errno;
      break;
    }
  }
  if (platform::FileClose(in) != 0 && !failed) {
    failed = source;
    err = errno;
  }
  int commitErr = 0;
  // The copy replaces its destination (a backup or the save file), which a
  // listing or a restore may have read.
  platform::NoteProcessUpdate(destination);
  const int done = platform::CommitTemporary(out, failed == nullptr, tmp, destination, &commitErr);
  if (done == platform::kReplaced) return 1;
  if (done == platform::kReplacedNotDurable) {
    BackupFail(why, "not made durable: file error: %s: %s", BackupBaseName(folder), std::strerror(commitErr));
    return BACKUP_NOT_DURABLE;
  }
  if (tooLarge)
    return BackupFail(why, "size: %s grew past what a save file holds (%d bytes)", BackupBaseName(source),
                      BACKUP_SIZE_LIMIT);
  if (!failed) {
    failed = tmp;
    err = commitErr;
  }
  return BackupFileError(why, failed, err ? err : EIO);
}

// SafeCopyFile with a bound: a source that holds more than `limit` bytes
// (0: no bound) fails the copy and leaves the destination untouched. The
// source is read at its own name (a link there is refused), the temporary
// copy is a new file (OpenTemporary). 1, BACKUP_NOT_DURABLE, or a failure.
// Every copy of the archive, a restore over the save file among them, holds
// the card's lock from the source's open to the rename: a save in another
// process reads the card's directory and renames its copy holding it, so a
// restore never comes between the two (its games under the save's
// captions, or lost under the save's rename).
s32 CopyDurably(const char* source, const char* destination, long limit, BackupFault* why) {
  const int lock = PC_CardLock();
  const s32 done = CopyHoldingTheCard(source, destination, limit, why);
  PC_CardUnlock(lock);
  return done;
}

// The files whose copies a backup or a restore makes: the save file and its
// backups (their temporaries in the archive or in the save folder).
bool IsBackupFamily(const char* family, std::size_t length) {
  char name[BACKUP_NAME_SIZE];
  if (length >= sizeof name) return false;
  std::memcpy(name, family, length);
  name[length] = '\0';
  return std::strcmp(name, PC_SaveFileName()) == 0 || PC_BackupNameValid(name);
}

}  // namespace

const char* PC_SaveFileName() { return kSaveFileName + 5; }  // after "bu00:"

s32 PC_BackupNameValid(const char* name) {
  if (!name || !HasBackupPrefix(name)) return 0;
  const std::size_t n = std::strlen(name);
  if (n > BACKUP_NAME_SIZE - 1 || std::strstr(name, "..") || std::strstr(name, ".tmp.")) return 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = name[i];
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                         c == '.' || c == '_';
    if (!allowed) return 0;
  }
  return 1;
}

int CompareBackupEntries(const void* a, const void* b) {
  const auto* x = static_cast<const BackupEntry*>(a);
  const auto* y = static_cast<const BackupEntry*>(b);
  if (x->mtime != y->mtime) return x->mtime > y->mtime ? -1 : 1;
  const int byName = std::strcmp(x->name, y->name);
  return byName > 0 ? -1 : byName < 0 ? 1 : 0;
}

s32 SafeCopyFile(const char* source, const char* destination, BackupFault* why) {
  return CopyDurably(source, destination, 0, why);
}

s32 SaveFileValidate(const char* path, u8* directory, SaveFileLayout* layout, BackupFault* why) {
  if (!path || !directory) return BackupFail(why, "file error: no file given");
  return ValidateSaveCopy(path, directory, layout, why);
}

s32 SaveBackupCreate(char* createdName, BackupFault* why) {
  BackupPathText live, archive;
  if (!LivePath(live) || !ArchivePath(archive)) return BackupFileError(why, PC_SaveFileName(), ENAMETOOLONG);
  if (!CheckFolders(why)) return 0;
  struct stat st;
  if (lstat(live, &st) != 0) return BackupFileError(why, live, errno);
  if (S_ISLNK(st.st_mode)) return BackupFileError(why, live, ELOOP);
  if (!S_ISREG(st.st_mode)) return BackupFail(why, "file kind: %s is not a regular file", PC_SaveFileName());
  // A backup that restore would refuse is not made: one larger than a save
  // file, one whose blocks fail their checks, one of the other edition.
  if (st.st_size > BACKUP_SIZE_LIMIT) return TooLarge(why, live, static_cast<long long>(st.st_size));
  u8 directory[DIRECTORY_BYTES];
  SaveFileLayout layout{};
  if (!ValidateSaveCopy(live, directory, &layout, why)) return 0;
  if (!IsOwnLayout(layout)) return BackupFail(why, "other edition: the live file has the %s", SaveLayoutName(layout));
  if (platform::FileMakeDir(archive) != 0) return BackupFileError(why, archive, errno);
  // Made just now, or there before: a link put in its place meanwhile is
  // refused all the same.
  if (!CheckFolder(archive, why)) return 0;
  // Temporary copies that a crash left are never a backup, never kept.
  platform::RemoveStaleTemporariesOf(archive, IsBackupFamily);

  const time_t now = static_cast<time_t>(platform::WallSeconds());
  tm local{};
  if (!localtime_r(&now, &local)) return BackupFail(why, "file error: no local time");
  char format[BACKUP_NAME_SIZE];
  std::snprintf(format, sizeof format, "%s.%%Y%%m%%d-%%H%%M%%S", PC_SaveFileName());
  char name[BACKUP_NAME_SIZE];
  if (std::strftime(name, sizeof name, format, &local) == 0) return BackupFail(why, "file error: no local time");
  // A second backup within the same second gets a counter.
  BackupPathText path;
  if (!BackupPath(path, name)) return BackupFileError(why, name, ENAMETOOLONG);
  struct stat taken;
  if (lstat(path, &taken) == 0) {
    char stamped[BACKUP_NAME_SIZE];
    int n = 1;
    for (; n <= kBackupMaxCounter; ++n) {
      std::snprintf(stamped, sizeof stamped, "%s-%03d", name, n);
      if (!BackupPath(path, stamped)) return BackupFileError(why, stamped, ENAMETOOLONG);
      if (lstat(path, &taken) != 0) break;
    }
    if (n > kBackupMaxCounter) return BackupFail(why, "name: every name of this second is taken");
    std::memcpy(name, stamped, sizeof name);
  }
  const s32 copied = CopyDurably(live, path, BACKUP_SIZE_LIMIT, why);
  if (!copied) return 0;
  if (createdName) std::snprintf(createdName, BACKUP_NAME_SIZE, "%s", name);
  return copied;
}

s32 SaveBackupRestore(const char* name, BackupFault* why) {
  if (!PC_BackupNameValid(name)) return BackupFail(why, "name: not a backup name");
  BackupPathText path, live;
  if (!BackupPath(path, name) || !LivePath(live)) return BackupFileError(why, name, ENAMETOOLONG);
  u8 directory[DIRECTORY_BYTES];
  SaveFileLayout layout{};
  if (!CheckFolders(why) || !CheckBackupFile(path, why) || !ValidateSaveCopy(path, directory, &layout, why)) return 0;
  // Readable saves are never replaced by a file this edition cannot read.
  if (!IsOwnLayout(layout)) return BackupFail(why, "other edition: the backup has the %s", SaveLayoutName(layout));
  BackupPathText folder;
  if (platform::FolderOf(live, folder, sizeof folder)) platform::RemoveStaleTemporariesOf(folder, IsBackupFamily);
  return CopyDurably(path, live, BACKUP_SIZE_LIMIT, why);
}

s32 SaveBackupDelete(const char* name, BackupFault* why) {
  if (!PC_BackupNameValid(name)) return BackupFail(why, "name: not a backup name");
  BackupPathText path;
  if (!BackupPath(path, name)) return BackupFileError(why, name, ENAMETOOLONG);
  if (!CheckFolders(why)) return 0;
  if (platform::FileUnlink(path) != 0) return BackupFileError(why, path, errno);
  return 1;
}

s32 SaveBackupList(BackupEntry** out, BackupFault* why) {
  if (!out) {
    BackupFail(why, "file error: no list given");
    return -1;
  }
  *out = nullptr;
  BackupPathText archive;
  if (!ArchivePath(archive)) {
    BackupFileError(why, kArchiveFolder, ENAMETOOLONG);
    return -1;
  }
  if (!CheckFolders(why)) return -1;
  DIR* dir = opendir(archive);
  if (!dir) {
    if (errno == ENOENT) return 0;
    BackupFileError(why, archive, errno);
    return -1;
  }
  BackupEntry* entries = nullptr;
  s32 count = 0, capacity = 0;
  while (dirent* e = readdir(dir)) {
    // Hidden names (temporary copies among them), other files and names
    // that could not be given back to restore are no backups.
    if (e->d_name[0] == '.' || !PC_BackupNameValid(e->d_name)) continue;
    BackupPathText path;
    struct stat st;
    if (!BackupPath(path, e->d_name) || lstat(path, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (st.st_size > BACKUP_SIZE_LIMIT) {
      // No save file: left out of the list, with the log's line.
      TooLarge(nullptr, path, static_cast<long long>(st.st_size));
      continue;
    }
    if (count == capacity) {
      const s32 grown = capacity == 0 ? 16 : capacity * 2;
      auto* more = static_cast<BackupEntry*>(std::realloc(entries, static_cast<std::size_t>(grown) * sizeof *entries));
      if (!more) {
        std::free(entries);
        closedir(dir);
        BackupFail(why, "file error: %s: %s", kArchiveFolder, std::strerror(ENOMEM));
        return -1;
      }
      entries = more;
      capacity = grown;
    }
    BackupEntry& b = entries[count++];
    std::memset(&b, 0, sizeof b);
    std::snprintf(b.name, sizeof b.name, "%s", e->d_name);
    FillDateText(&b);
    b.mtime = static_cast<s64>(st.st_mtime);
  }
  closedir(dir);
  if (count > 1) std::qsort(entries, static_cast<std::size_t>(count), sizeof *entries, CompareBackupEntries);
  if (count > 0 && !MarkSameAsLive(entries, count, why)) {
    std::free(entries);
    return -1;
  }
  *out = entries;
  return count;
}

s32 PC_SaveInspect(const char* name, SaveInspectSlots* out, BackupFault* why) {
  if (!name || !out) return BackupFail(why, "name: no backup given");
  std::memset(out, 0, sizeof *out);
  if (!PC_BackupNameValid(name)) return BackupFail(why, "name: not a backup name");
  BackupPathText path;
  if (!BackupPath(path, name)) return BackupFileError(why, name, ENAMETOOLONG);
  u8 directory[DIRECTORY_BYTES];
  if (!CheckFolders(why) || !CheckBackupFile(path, why) || !ValidateSaveCopy(path, directory, nullptr, why)) return 0;
  const auto* d = reinterpret_cast<const SaveDirectory*>(directory);
  for (int s = 0; s < BACKUP_SLOTS; ++s) {
    out->used[s] = d->slotUsed[s] != 0;
    if (out->used[s]) FoldCaption(reinterpret_cast<const u8*>(d->captions[s]), out->captions[s]);
  }
  return 1;
}

}  // namespace KS_EDITION_NS
