// kestrune.ini: key = value lines whose KS_ keys become environment variables.
#pragma once

#include <cstddef>

// Imports the keys of kestrune.ini that the environment lacks.
void PC_Config();

// PC_Config, the first time only. The program's start calls it before the
// editions' data files load, so a KS_DEPLOY_DIR the file sets moves the data
// files along with the discs and saves: one deployment folder for everything.
void PC_ConfigOnce();

// 1 when `line` assigns `key` (a commented-out assignment matches too); when
// `comment` is given it receives the position of the trailing comment mark
// after the "=", or null.
int PC_IniLineHasKey(const char* line, const char* key, const char** comment);

// 1 and the section name (NUL-terminated, at most 127 characters) when `line`
// is a section header, else 0.
int PC_IniSectionName(const char* line, char name[128]);

// Splits a key line into key and value as the reader does. 1 when the line
// is a key line (the key may still be empty), else 0.
int PC_IniSplitKeyLine(const char* line, char* key, std::size_t keySize, char* value,
                       std::size_t valueSize);

inline constexpr int kIniLineSize = 512;
