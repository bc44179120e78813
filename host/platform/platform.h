// Linux stand-ins for the few operating-system services the game's PC layer
// was written against (fixed-address memory, the program's own path, the
// error dialog, environment and folders, durable file replacement).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace platform {

enum class ReserveOutcome { Granted, Refused, Elsewhere };

// Reserves and commits `size` bytes read-write at exactly `address`, never
// replacing anything already mapped there. On Refused, *err holds errno.
// Elsewhere means the kernel placed the block at another address; it has been
// released again.
ReserveOutcome ReserveFixed(std::uintptr_t address, std::size_t size, int* err);

// `size` zero-filled bytes for a large buffer kept for the process, in large
// pages where the system offers them (fewer address translations for a
// picture whose rows lie far apart); null when the memory is not there.
void* AllocateLarge(std::size_t size);

// `size` zero-filled bytes straight from the system, for a large buffer that
// is read once or cached: ReleaseBlock gives the memory back to the system at
// once, so none of it stays resident in the allocator. Null when the memory is
// not there.
void* AllocateBlock(std::size_t size);
// Gives back a block of AllocateBlock (null: nothing); `size` as it was asked.
void ReleaseBlock(void* block, std::size_t size);
// Bytes of AllocateBlock's blocks not given back yet: what the allocator's own
// figures never show, for tests that weigh what a module keeps.
std::size_t BlockBytes();

// Full path of the running executable; false when unknown or it does not fit.
bool SelfExePath(char* buf, std::size_t size);

// Modal error box when a display is available; silently nothing otherwise.
void ErrorDialog(const char* title, const char* text);

// The CPUs this process may run on (its affinity mask, as taskset or a
// container's CPU set leaves it); 0 when the system does not say.
int UsableCpuCount();

// setenv with overwrite; 0 on success.
int SetEnv(const char* name, const char* value);

// Adds `count` "NAME=VALUE" entries, none of whose names is set yet, to the
// environment in one step: setenv searches the whole environment on every
// call, so importing many variables one by one takes quadratic time. The
// entries must live for the rest of the process.
void AddEnvEntries(char* const* entries, std::size_t count);

// The kinds of file an input may be: a FIFO, a terminal or a device such as
// /dev/zero would block start-up or never end. RegularFileHere is a regular
// file at the name itself: a link there is refused (errno ELOOP), for the
// writers that copy a player's file before replacing it.
enum class InputKind { RegularFile, RegularOrBlockDevice, RegularFileHere };

// Opens `path` for reading without blocking on the open itself, and keeps it
// only if it is of the kind asked for. Null when it cannot be opened or is
// refused (errno EINVAL for a file of another kind). *size, when given,
// receives the file's size (for a block device, the device's).
std::FILE* OpenInputFile(const char* path, InputKind kind, std::int64_t* size = nullptr);

// mkdir with the usual permissions; 0 on success or when the folder already
// exists (a file of that name is a failure).
int MakeDir(const char* path);

// Flushes `fd` to stable storage; 0 on success.
int SyncFd(int fd);

// Writes every change of the file system that holds `path` to stable storage
// (syncfs): the one sync of a batch writer whose files skipped theirs. 0 on
// success, else -1 with errno.
int SyncFileSystemOf(const char* path);

// Replaces `target` by `tmp` in one rename, then makes the rename durable by
// syncing the folder (file_ops.h's table). `tmp`'s data must already be on
// the disk (FileSync before its close; CommitTemporary does both). 0 once
// the rename happened and its folder was synced; 1 (kReplacedNotDurable)
// when the rename happened but the sync failed, *err holding the sync's
// errno; -1 when `target` is untouched, *err holding errno.
int DurableReplace(const char* tmp, const char* target, int* err);

}  // namespace platform
