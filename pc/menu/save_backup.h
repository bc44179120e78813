// The save backups (PC_SaveBackup): time-stamped copies of the memory-card
// save file in the save folder's hidden ".archive" folder, made and put back
// only by the player, from the options overlay's SAVE MANAGEMENT page.
//
// Every copy is crash-safe: it is written to a hidden temporary file beside
// its target (".<name>.tmp.<pid>", a new file: anything but a plain file of
// ours at that name is refused), made durable and renamed over the target
// in one step, so the target holds either its old or its new bytes whole. A
// backup is checked against the save file's layout before it may replace the
// live file. A backup name is checked before any use, so no name reaches
// outside the archive folder; the save folder and the archive must be
// folders themselves (a link in their place is refused), and no file larger
// than a save file (BACKUP_SIZE_LIMIT) is listed, inspected, restored or
// backed up. Main thread only.
//
// Each call takes an optional BackupFault that receives, on failure, one line
// naming what failed: "name: ...", "file kind: ...", "size: ...", "header:
// ...", "directory: ...", "slot K: ..." (K 1..3 as the screens number them),
// "cut short: ...", "in-battle save: ...", "other edition: ..." or "file
// error: FILE: <the system's error text>". A create or restore whose file is
// in place but whose folder could not be synced returns BACKUP_NOT_DURABLE,
// its line "not made durable: file error: FOLDER: <text>".
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/start/card.h"

namespace KS_EDITION_NS {

inline constexpr int BACKUP_NAME_SIZE = 64;     // 63 characters and the terminator
inline constexpr int BACKUP_DATE_SIZE = 24;
inline constexpr int BACKUP_SLOTS = 3;          // story slots 0..2, shown as SLOT 1..3
inline constexpr int BACKUP_CAPTION_SIZE = 40;  // 39 characters and the terminator
// Every path is formatted into a buffer of this size; one that does not fit
// fails the call (a path is never cut).
inline constexpr int BACKUP_PATH_SIZE = 4096;
// The most a backup may hold: what the card file of a save holds (two
// blocks of 8 KiB; either layout's furthest block ends before it), the
// card's own bound.
inline constexpr int BACKUP_SIZE_LIMIT = kCardFileLimit;
// The live file's bytes compared with each backup by the list; a longer live
// file marks no backup.
inline constexpr int BACKUP_COMPARE_LIMIT = BACKUP_SIZE_LIMIT;
// The result of a create or restore whose file is in place but not made
// durable (its folder's sync failed): a power loss may still undo it.
inline constexpr s32 BACKUP_NOT_DURABLE = 2;

// One listed backup.
struct BackupEntry {
  char name[BACKUP_NAME_SIZE];      // the file name in the archive
  char dateText[BACKUP_DATE_SIZE];  // "YYYY-MM-DD HH:MM" from the name's stamp, else the stamp itself
  s64 mtime;                        // modification time, seconds since 1970
  s32 sameAsLive;                   // 1 when its bytes equal the live file's
};

// The three story slots of a backup as the inspect view shows them.
struct SaveInspectSlots {
  s32 used[BACKUP_SLOTS];
  char captions[BACKUP_SLOTS][BACKUP_CAPTION_SIZE];  // upper-case ASCII; empty for an unused slot
};

// Why a call failed (see above).
struct BackupFault {
  char reason[256];
};

// Where a valid file keeps its directory (the header's size) and its icon
// flag: 384 and 0x12 for the USA/Asia edition's layout, 512 and 0x13 for the
// Japanese one.
struct SaveFileLayout {
  s32 headerSize;
  u8 iconFlag;
};

// The edition's save file name ("BASLUS-93120KS" or "BISLPM-99214KS").
const char* PC_SaveFileName();

// Copies the live save file into a new backup named after the local time
// ("<save name>.YYYYMMDD-HHMMSS", "-001".."-999" added when that name is
// taken). 1 on success, its name in *createdName (BACKUP_NAME_SIZE bytes)
// when given; BACKUP_NOT_DURABLE (the name given too); 0 on failure.
s32 SaveBackupCreate(char* createdName = nullptr, BackupFault* why = nullptr);
// Validates the backup and copies it over the live file; 1,
// BACKUP_NOT_DURABLE or 0. A backup in the other edition's layout is
// refused. Any refusal leaves the live file untouched. Its copy over the
// live file holds the card's lock (below), so a save in another process
// comes wholly before or after it.
s32 SaveBackupRestore(const char* name, BackupFault* why = nullptr);
// Removes the backup; 1 or 0. A name that is not a backup name is refused
// without touching the disk.
s32 SaveBackupDelete(const char* name, BackupFault* why = nullptr);
// The archive's backups, newest first (CompareBackupEntries), into a new
// array in *out that the caller releases with free(); the count (0 and a
// null array for a missing archive folder), or -1 on failure (*out null),
// a file that could not be read for the comparison with the live file
// included. A file larger than BACKUP_SIZE_LIMIT is left out, with a line
// on standard error.
s32 SaveBackupList(BackupEntry** out, BackupFault* why = nullptr);
// Validates the backup (either edition's layout) and gives its slots'
// used flags and captions, folded to the overlay's font; 1 or 0.
s32 PC_SaveInspect(const char* name, SaveInspectSlots* out, BackupFault* why = nullptr);

// The crash-safe copy: `destination` is replaced in one rename by a file
// whose data reached the disk first, or left untouched; 1,
// BACKUP_NOT_DURABLE or 0. A link at `source` is refused. Every copy of
// these calls (a backup made, a restore, this one) holds the card's lock
// (PC_CardLock, host/start/card.h) from the source's open to the rename.
s32 SafeCopyFile(const char* source, const char* destination, BackupFault* why = nullptr);
// Checks a save file: the header's first four bytes, the directory's check
// word (at 384, else at 512), every used story slot's and, when the
// directory marks an in-battle save, slot 3's and the battle block's; a
// block the file ends inside fails. 1 with the 128-byte directory in
// `directory` (and the layout in *layout), or 0.
s32 SaveFileValidate(const char* path, u8* directory, SaveFileLayout* layout = nullptr, BackupFault* why = nullptr);
// 1 when `name` can name a backup: the save file name and a dot, then only
// A-Z, a-z, 0-9, "-", "." and "_", no "..", no ".tmp." (a crash leftover),
// at most 63 characters. Else 0.
s32 PC_BackupNameValid(const char* name);
// qsort order of BackupEntry: the larger mtime first; on equal times the
// larger name (byte by byte) first.
int CompareBackupEntries(const void* a, const void* b);

}  // namespace KS_EDITION_NS
