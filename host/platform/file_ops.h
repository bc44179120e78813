// The file operations of the writers of player files (the card's save file,
// the save backups, kestrune.ini), behind one replaceable table, like the
// clock source: the real calls by default, a test or a tool may install a
// table that counts, records or fails them. Every writer makes each of its
// file operations through these functions, so that a fault at any one of
// them can be shown to leave the player's file whole.
#pragma once

#include <cstddef>
#include <cstdio>

namespace platform {

enum class FileMode {
  Read,      // an existing regular file, read only (the rules of OpenInputFile)
  ReadHere,  // the same, but a link at the name is refused (ELOOP): a file a writer copies
  Fresh,     // a new file, read and write; fails when the name exists, a link included
};

struct FileOps {
  std::FILE* (*open)(const char* path, FileMode mode);  // null with errno on failure
  // Bytes read; 0 at the end of the file; -1 with errno on an error.
  long (*read)(std::FILE* file, void* buffer, std::size_t bytes);
  // Bytes written; fewer (or -1) with errno when the write failed.
  long (*write)(std::FILE* file, const void* buffer, std::size_t bytes);
  int (*flush)(std::FILE* file);        // the stream's buffer to the system; 0 on success
  int (*sync)(std::FILE* file);         // the file's data to stable storage (fsync); 0 on success
  int (*close)(std::FILE* file);        // always releases the stream; 0 on success
  int (*rename)(const char* from, const char* to);  // replaces `to` in one step; 0 on success
  int (*unlink)(const char* path);      // 0 on success
  int (*makeDir)(const char* path);     // 0 on success or when the folder exists
  int (*syncFolder)(const char* path);  // a folder's entries to stable storage; 0 on success
};

// The real calls.
const FileOps& RealFileOps();
// Replaces the table; null restores the real one. The table must outlive its use.
void SetFileOps(const FileOps* ops);

std::FILE* FileOpen(const char* path, FileMode mode);
long FileRead(std::FILE* file, void* buffer, std::size_t bytes);
long FileWrite(std::FILE* file, const void* buffer, std::size_t bytes);
int FileFlush(std::FILE* file);
int FileSync(std::FILE* file);
int FileClose(std::FILE* file);
int FileRename(const char* from, const char* to);
int FileUnlink(const char* path);
int FileMakeDir(const char* path);
int FolderSync(const char* path);

// Why OpenTemporary made no temporary, besides errno.
struct TemporaryFault {
  // What holds the temporary's name when it is not a leftover of ours ("a
  // link", "a folder", "another user's file", ...): errno EEXIST.
  const char* inTheWay = nullptr;
  // The target is a file this user may not write (its permissions, an ACL,
  // a read-only file system, an immutable file): errno the system's reason.
  bool targetDenied = false;
};

// A writer's temporary file `path`, new (FileMode::Fresh: created
// exclusively, never through a link), that will replace `target`. A name
// that is taken is removed and the open tried once more only when it holds a
// plain file of ours: a regular file of this user with no other name, which
// a writer of this process id left behind when it ended (the names hold the
// process id). Anything else there -- a link, a folder, a device, another
// user's file, a file with a second name -- is refused (fault->inTheWay).
// A regular file at `target` that this user may not write is refused before
// anything is made (fault->targetDenied): a replacement never does what a
// write into the file could not.
// Before its first byte the temporary takes the permissions of the file it
// replaces (through a link at `target`: the file the name showed), its owner
// and group too where this user may set them; a bit of an owner or a group
// it cannot keep is left out, so the new file is readable by no one who
// could not read the old one. With no file at `target`, it takes those of
// `like` when given (a copy is no more readable than what it copies), else
// those the umask gives a new file. Null with errno on any failure.
std::FILE* OpenTemporary(const char* path, const char* target, TemporaryFault* fault = nullptr,
                         const char* like = nullptr);

// True when `path` is a regular file of this user with no other name: what
// a writer of ours may have left behind, which a clean-up may remove.
bool IsPlainFileOfOurs(const char* path);

// A file's device and inode: two names (a hard link, a symbolic link, the
// same path written twice) of one file have the same.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
};
// The identity of the file `path` names, through links; false when there is none.
bool IdentityOf(const char* path, FileIdentity* id);

// Removes from `folder` the crash leftovers of the temporary files of the
// file `family` ("kestrune.ini", a save file's name): exactly the hidden
// names "." + family + ".tmp." + a process id (digits past any id count as
// an ended process's), maybe followed by "." and a
// writer's counter (the card's handle), when they are plain files of ours
// (IsPlainFileOfOurs) and that process no longer runs (or is this one). Any
// other name is not ours (".NAME.tmp.keep", ".NAME.old.tmp.5" of the family
// NAME), nor is a file of `keep` (the files the writer was given to read,
// whatever their names). A link, a folder or another user's file there is
// left alone, for the writer that meets it to refuse, and so is the file of
// another live process, which may be writing it. A writer calls it before
// making its own temporary file.
void RemoveStaleTemporaries(const char* folder, const char* family, const FileIdentity* keep = nullptr,
                            std::size_t keepCount = 0);
// The same for `family` and the files named after it: `family` + "." + one
// word of letters, digits, "-" and "_" (a save file's backups).
void RemoveStaleTemporariesNamedAfter(const char* folder, const char* family);
// The same for every family `isFamily` accepts (its name and length; not
// terminated), as the save backups' archive, where each backup is one.
using FamilyTest = bool (*)(const char* family, std::size_t length);
void RemoveStaleTemporariesOf(const char* folder, FamilyTest isFamily, const FileIdentity* keep = nullptr,
                              std::size_t keepCount = 0);

// Waits for and takes the lock of `folder` (flock on the folder itself:
// nothing is made in it), for the one writer of a file set at a time; the
// lock's handle, or -1 with errno. `waiting`, when given, is called once
// before the wait when another holds the lock. UnlockFolder gives it back.
int LockFolder(const char* folder, void (*waiting)(const char* folder) = nullptr);
void UnlockFolder(int lock);

// True when `path` is a folder itself, not a link to one.
bool IsRealFolder(const char* path);

// The folder part of `path` ("." when it has none) into `out`; false when it
// does not fit.
bool FolderOf(const char* path, char* out, std::size_t size);

// The results of DurableReplace and CommitTemporary.
inline constexpr int kReplaced = 0;      // in place and made durable
inline constexpr int kNotReplaced = -1;  // `target` untouched; *err holds errno
// `target` holds the new bytes, but the folder's sync failed (*err holds its
// errno): a power loss may still bring the old file back.
inline constexpr int kReplacedNotDurable = 1;

// Ends the write of a temporary copy and makes it `target`: flush, sync and
// close `file` (opened on `tmp`), then DurableReplace. `ok` false (an earlier
// write failed) skips to the clean-up. On any failure before the rename the
// temporary file is removed, `target` is untouched and the result is
// kNotReplaced with *err holding errno (when the failure set one).
// `durable` false skips both syncs (a batch writer that syncs its whole
// folder once at its end: SyncFileSystemOf): whole or not at all still, but
// a power loss may leave the old file.
int CommitTemporary(std::FILE* file, bool ok, const char* tmp, const char* target, int* err, bool durable = true);

}  // namespace platform
