// A private folder for the files a fuzzer writes: made on first use under
// TMPDIR (or /tmp) and removed with everything in it when the fuzzer exits,
// so that neither repeated runs nor CI leave folders behind.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzztemp {

inline std::string gFolder;

inline void RemoveFolder() {
  std::error_code ec;
  std::filesystem::remove_all(gFolder, ec);
}

// The folder; `name` prefixes its name on the first call.
inline const std::string& Folder(const char* name) {
  if (gFolder.empty()) {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + name + ".XXXXXX";
    if (!mkdtemp(tmpl.data())) std::abort();
    gFolder = tmpl;
    std::atexit(RemoveFolder);
  }
  return gFolder;
}

}  // namespace fuzztemp
