// The options of the tools that drive a writer of player files (ks-backup,
// ks-savedump write, ks-overlay): the edition, Tactical Mode's save folder,
// and a failure, an end or a pause at the K-th file operation.
#pragma once

#include <cstring>
#include <string>

#include "tools/common/cli_args.h"
#include "tools/common/file_faults.h"

namespace kstools {

struct WriterOptions {
  bool japanese = false;
  bool tactical = false;
  FileFaults::Action fault = FileFaults::Action::None;
  long faultAt = 0;  // the file operation that fails, ends or pauses the process, from 1
};

// `--fail-at K`, `--kill-at K` or `--pause-at K` (option `a`, its value
// `value`, may be null) into *o: true when `a` is one of them and taken;
// *bad when it is one of them but wrong (no value, not a number from 1, a
// second fault).
inline bool TakeFaultOption(const std::string& a, const char* value, WriterOptions* o, bool* bad) {
  if (a != "--fail-at" && a != "--kill-at" && a != "--pause-at") return false;
  int at = 0;
  *bad = o->fault != FileFaults::Action::None || !value || !ParseInt(value, 1, 1000000000, &at);
  o->fault = a == "--fail-at"   ? FileFaults::Action::Fail
             : a == "--kill-at" ? FileFaults::Action::Kill
                                : FileFaults::Action::Pause;
  o->faultAt = at;
  return true;
}

// The leading options from argv[*i] on: --edition us|jp, --tactical, --fail-at
// K | --kill-at K | --pause-at K. *i ends at the first argument that is not one; false for
// a bad or unknown option.
inline bool ParseWriterOptions(int argc, char** argv, int* i, WriterOptions* o) {
  for (; *i < argc && std::strncmp(argv[*i], "--", 2) == 0; ++*i) {
    const std::string a = argv[*i];
    const char* value = *i + 1 < argc ? argv[*i + 1] : nullptr;
    bool bad = false;
    if (a == "--tactical") {
      o->tactical = true;
      continue;
    }
    if (a == "--edition") {
      if (!value || !ParseEdition(value, &o->japanese)) return false;
    } else if (!TakeFaultOption(a, value, o, &bad) || bad) {
      return false;
    }
    ++*i;  // the value
  }
  return true;
}

}  // namespace kstools
