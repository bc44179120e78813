// Logs and dumps written as the program goes (ks_seq_log.txt, ks_sfx_log.txt,
// ks_cd_log.txt, the ks_*.csv rows and the like): a line at a time, so not
// through the whole-file writer (output_file.h), but by its rules: never
// through a link, never into a device, a FIFO or a folder, never into a file
// with another name (a hard link), and never into a file this process reads
// (input_registry.h). docs/input-files.md.
#pragma once

#include <cstdio>

namespace platform {

// Opens `path` for writing: emptied first, or, with `append`, added to. A
// link, anything but a regular file, or one of the process's inputs is
// refused with one line on standard error ("[log] not writing 'PATH': it is
// a link") and *refused set, so a caller that would try again stops; a
// failure to create (a missing folder) is silent, as before. Null unless
// opened.
std::FILE* OpenLogFile(const char* path, bool append = false, bool* refused = nullptr);

// Removes the log `path` of an earlier run, unless it is one of the
// process's inputs or anything but a plain file or a link: a tool that copies
// a log it is about to write must not take an earlier run's for it.
void DiscardLogFile(const char* path);

}  // namespace platform
