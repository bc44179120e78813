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
  Read,   // an existing regular file, read only (the rules of OpenInputFile)
  Write,  // created or emptied, write only
  Fresh,  // a new file, read and write; fails when the name exists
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

// The folder part of `path` ("." when it has none) into `out`; false when it
// does not fit.
bool FolderOf(const char* path, char* out, std::size_t size);

// Ends the write of a temporary copy and makes it `target`: flush, sync and
// close `file` (opened on `tmp`), then DurableReplace. `ok` false (an earlier
// write failed) skips to the clean-up. On any failure before the rename the
// temporary file is removed, `target` is untouched and the result is -1 with
// *err holding errno (when the failure set one). 0 on success.
int CommitTemporary(std::FILE* file, bool ok, const char* tmp, const char* target, int* err);

}  // namespace platform
