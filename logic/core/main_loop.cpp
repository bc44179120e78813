#include "editions/edition.h"
#include "editions/editions.h"

namespace KS_EDITION_NS {

void PC_Bootstrap(const char*) {}

[[noreturn]] void RunMainLoop() {
  for (;;) {
  }
}

const ks::InitialDataGlobal* InitialDataGlobals(std::size_t* count) {
  *count = 0;
  return nullptr;
}

}  // namespace KS_EDITION_NS
