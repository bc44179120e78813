// Initial data of the edition globals whose contents come with the program
// rather than from code: a per-edition data file of records (identifier,
// size, bytes), each filling one global of exactly that size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "editions/edition_kind.h"

namespace ks {

// One global that starts from initial data. `data` is the global's storage.
struct InitialDataGlobal {
  const char* id;
  void* data;
  std::size_t size;
};

}  // namespace ks
