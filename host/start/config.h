// kestrune.ini: key = value lines whose KS_ keys become environment variables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Imports the keys of kestrune.ini that the environment lacks.
void PC_Config();

// The memory blocks PC_Config has made for the variables it imported, all
// kept for the process (the environment points into them); a file whose keys
// are all refused makes none.
std::size_t PC_ConfigImportBlocks();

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
// The longest line either side takes as a setting, its line break not
// counted; a longer line carries nothing (docs/configuration.md).
inline constexpr int kIniLineMax = kIniLineSize - 1;
// A larger kestrune.ini is not read at all.
inline constexpr std::int64_t kIniMaxBytes = std::int64_t{16} << 20;

// Reads kestrune.ini a whole line at a time, in time linear in the file's
// size; each line is kept with its line break (the writer copies lines
// unchanged, NUL bytes included).
class IniLineReader {
 public:
  explicit IniLineReader(std::FILE* f) : f_(f) {}
  ~IniLineReader();
  IniLineReader(const IniLineReader&) = delete;
  IniLineReader& operator=(const IniLineReader&) = delete;
  // The next line; false at the end of the file.
  bool Next();
  // The line, NUL-terminated (a NUL inside ends it early for the helpers above).
  const char* text() const { return buf_; }
  std::size_t size() const { return size_; }
  // Longer than kIniLineMax characters without its line break: such a line
  // carries nothing, for the reader and the writer alike.
  bool TooLong() const;

 private:
  std::FILE* f_;
  char* buf_ = nullptr;
  std::size_t cap_ = 0;
  std::size_t size_ = 0;
};
