// Initial data of the edition globals whose contents come with the program
// rather than from code: a per-edition data file of records (identifier,
// size, bytes), each filling one global of exactly that size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/edition_kind.h"

namespace ks {

// One global that starts from initial data. `data` is the global's storage.
struct InitialDataGlobal {
  const char* id;
  void* data;
  std::size_t size;
};

}  // namespace ks

namespace ks {

// Applies the records of an initial-data file image to an edition's globals.
// Every record must name a known global and match its size exactly; anything
// else is refused with a line on standard error (prefixed "PC_InitialData: "
// and naming `source`) and never written. Returns the number of records
// applied, or -1 when the file as a whole is refused (bad header, wrong
// edition, truncated).
int ApplyInitialData(const std::uint8_t* bytes, std::size_t size, Edition edition,
                     const InitialDataGlobal* globals, std::size_t count, const char* source);

// The data file (the `source` of ApplyInitialData) whose records an
// edition's globals last took, or null when none has been applied: messages
// about a table read from it can name it.
const char* InitialDataSource(Edition edition);

// Loads `path` into an edition's globals. A missing file leaves the globals
// at zero and prints one line. Returns the records applied, or -1.
int LoadInitialDataFile(const char* path, Edition edition, const InitialDataGlobal* globals,
                        std::size_t count);

}  // namespace ks

// Loads both editions' data files from <deployment directory>/data before the
// entry runs.
