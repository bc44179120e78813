// Reading the small files of HD packs: only regular files are opened (a FIFO
// or device put in a pack must not hang the game), without blocking.
#pragma once

#include <cstddef>
#include <cstdio>

// Opens `path` for binary reading when it is a regular file and reports its
// size; null otherwise.
FILE* PC_HdOpenRegular(const char* path, std::size_t* size);

// snprintf into `buffer` that refuses (returns false) a result cut short.
bool PC_HdFormatPath(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
