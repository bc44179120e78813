// The one way a tool writes a file: whole or not at all, never over what it
// reads. The bytes go to a new hidden temporary beside the output (the
// writers' OpenTemporary), which is synced and renamed over the output only
// once complete (CommitTemporary); on any failure the output is left as it
// was and the temporary is removed. Before anything is written the output is
// refused (the caller's mistake: tools end with status 2) when it is one of
// the inputs by device and inode (the same path, a hard link, a link to it):
// a file the tool names, or any file the process has opened for reading
// (input_registry.h), whichever reader opened it; when it exists and is not
// a regular file nor a link to one (a folder, a device, a FIFO), or when it
// names a folder ("out/"). A link at the output is replaced, never written
// through. docs/input-files.md.
#pragma once

#include <cstddef>
#include <cstdio>

#include "host/platform/file_ops.h"

namespace platform {

struct OutputFile {
  std::FILE* file = nullptr;  // the temporary, open for writing and seeking
  bool refused = false;       // the output was refused, not failed
  char target[4096] = {};
  char tmp[4096] = {};
  bool updates = false;       // the output is the one input this writer updates
  char family[256] = {};      // the temporary's family (the output's name, cut to fit)
  char error[512] = {};       // why it was not written: "cannot write 'OUT': ..."
  // Synced, and its folder, at the commit. A writer of a whole folder that
  // syncs it once at its end (SyncFileSystemOf, before it takes away the
  // mark that says the folder is unfinished) sets it false after the open.
  bool durable = true;
};

// Makes the temporary of `target`; `inputs` are paths the tool reads that
// it may not have opened yet (null entries are skipped; they count as the
// process's inputs from now on). The crash leftovers of earlier writers of
// the same output are removed first, never an input. False with out->error
// (and out->refused) when nothing can be written.
bool OutputOpen(OutputFile* out, const char* target, const char* const* inputs = nullptr,
                std::size_t inputCount = 0);

// OutputOpen for a writer whose job is to update `target`, a file it has
// read (a manifest it extends): that one file may be replaced, though the
// process read it; every other input stays refused, `inputs` included.
bool OutputOpenToUpdate(OutputFile* out, const char* target, const char* const* inputs = nullptr,
                        std::size_t inputCount = 0);

// Ends the write: `ok` false (the tool failed meanwhile) only removes the
// temporary. A write error on the stream fails it too. kReplaced,
// kReplacedNotDurable (the output is written; out->error says the folder's
// sync failed) or kNotReplaced (out->error says why; the output as it was).
int OutputCommit(OutputFile* out, bool ok);

// Files that belong together, all written or none: `outs[count - 1]` is the
// one that names the set (a reader takes the others only beside it, as a
// language pack's manifest.json its strings.bin). Its old file is moved
// aside before the others are renamed in and put in its place last, so a
// reader sees the old set, no set, or the new set, never a new file beside
// an old one. One writer of a set at a time: the renames are made holding a
// lock on the folder of the file that names the set, so two writers at once
// leave one whole set (the second waits for the first). Every output must
// have been opened; the result as OutputCommit's, the first error in
// outs[0].error.
int OutputCommitSet(OutputFile* outs, std::size_t count, bool ok);

// Why `out` was not written: its error without the "cannot write 'OUT': "
// before it (for a writer whose line names the file its own way).
const char* OutputReason(const OutputFile* out);

// The folder a writer puts its files in, made with the folders above it
// when missing. A thing at its name (or at a folder's above it) that is not
// a folder nor a link to one is refused as an output is (`it is a device`,
// `it is a file`; *refused, the caller's mistake: status 2); a folder that
// cannot be made fails (*refused false). False with `error` ("cannot write
// into 'DIR': ...", `size` bytes) saying why.
bool OutputFolder(const char* folder, char* error, std::size_t size, bool* refused);

// The lock of one writer of the files in `folder` (the lock the renames of
// OutputCommitSet take), held for longer than one set: a tool that writes a
// whole folder of files and sets (ks-mkdisc --demo) holds it from its first
// file to its last, so two of it at once leave one whole folder, the
// second one's. A folder this thread holds already is not locked again (the
// sets committed inside take it). Waits for another writer; `waiting`, when
// given, is called first (a tool says why it stands still). The lock's
// handle, or -1 with errno; UnlockOutputFolder gives it back.
int LockOutputFolder(const char* folder, void (*waiting)(const char* folder) = nullptr);
void UnlockOutputFolder(int lock);

// The whole of `data` as `target`: OutputOpen, one write, OutputCommit. 0,
// or the tool's status: 2 when refused, 1 when it failed (out->error says why).
int WriteOutputFile(OutputFile* out, const char* target, const void* data, std::size_t size,
                    const char* const* inputs = nullptr, std::size_t inputCount = 0);

// Whether any output of this process has been refused: for a tool whose
// writes report through layers that keep only the line, to end with the
// caller's-mistake status all the same.
bool AnOutputWasRefused();

// Why a write into the file open on `fd` stopped short when the system said
// nothing (a short write sets no errno; a stream drops the errno of its
// failed write): EFBIG at the process's file-size limit, else ENOSPC.
int ShortWriteReason(int fd);

}  // namespace platform
