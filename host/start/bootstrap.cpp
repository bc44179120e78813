#include <cstdio>

#include "editions/edition.h"
#include "editions/editions.h"

namespace KS_EDITION_NS {

// Default until the disc reader and the window land: report and go on.
void PC_Bootstrap(const char* discPath) {
  fprintf(stderr, "PC_Bootstrap: %s edition starting on '%s'\n", ks::EditionName(kEdition), discPath);
}

}  // namespace KS_EDITION_NS
