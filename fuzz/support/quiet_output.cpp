// Every fuzz target is built with its LLVMFuzzerTestOneInput renamed to
// KsFuzzTestOneInput (cmake/Kestrune.cmake); this is the entry libFuzzer
// calls. Before the first input it points the C streams the program writes
// its lines to at /dev/null: a fuzzer runs millions of inputs, and a module
// that reports each refusal once per file would write megabytes a second.
// libFuzzer's own lines go to the stream it kept at its start, and the
// sanitizers write their reports to descriptor 2 itself, so a failure is
// still reported in full. KS_FUZZ_VERBOSE=1 keeps the program's lines.
#undef LLVMFuzzerTestOneInput

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int KsFuzzTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool Quiet() {
  const char* verbose = std::getenv("KS_FUZZ_VERBOSE");
  if (verbose && std::atoi(verbose) != 0) return false;
  if (std::FILE* null = std::fopen("/dev/null", "w")) {
    stderr = null;
    stdout = null;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = Quiet();
  (void)quiet;
  return KsFuzzTestOneInput(data, size);
}
