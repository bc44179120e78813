// Every file this process has opened for reading, remembered by device and
// inode (and birth, where the filesystem keeps it, so that a number reused
// by a later file is not taken for it) for the life of the process. The
// writers (output_file.h) refuse to put anything in the place of one, and a
// log written as the program goes must never write into one. OpenInputFile
// notes each file it opens, and every reader of an outside file opens it
// there (scripts/check-input-opens), so no reader can forget to. Safe to
// call from any thread. The files of the proc filesystem (the system's
// status files) are not remembered, whatever path names them.
#pragma once

#include <cstddef>

namespace platform {

// Notes the file open on `fd` as one this process reads; `name` (when
// given) is the path it was opened by, for the writers' messages.
void NoteProcessInput(int fd, const char* name = nullptr);
// Notes the file `path` names (through links), when there is one: an input
// a tool names before it opens it. False when nothing is there.
bool NoteProcessInput(const char* path);

// Whether `path` names (through links) a file this process has read; the
// name it was first read by into `name` (of `size` bytes), when given.
bool IsProcessInput(const char* path, char* name = nullptr, std::size_t size = 0);
// Whether the file open on `fd` is one this process has read.
bool IsProcessInputFd(int fd);

// Notes the configuration files the libraries read when the environment
// names them: SDL's game-controller mappings (SDL_GAMECONTROLLERCONFIG_FILE)
// and OpenAL Soft's settings (ALSOFT_CONF). Every question below asks it
// first, so each guard counts them whenever the library starts, before or
// after the output opens, and whether the process mounts a deployment or not.
void NoteLibraryConfigInputs();

// Names the file at `path` (a link itself, not followed) as the one a writer of this
// process updates: the save card's file, a backup it replaces, the
// kestrune.ini the options write back to. A new file may be renamed into its
// place although the process read it; every other file read stays refused.
void NoteProcessUpdate(const char* path);
// Whether a new file may be renamed to `path`: nothing there is a file this
// process read, or it is one a writer named as the file it updates. The name
// the input was read by into `name` when it may not.
bool MayReplaceAt(const char* path, char* name = nullptr, std::size_t size = 0);

}  // namespace platform
