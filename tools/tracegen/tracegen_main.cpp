// ks-tracegen: writes a synthetic GPU trace (see trace_gen.h), or cuts a
// recorded one down to its busiest frames (see trace_cut.h).
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/platform/output_file.h"
#include "tools/common/cli_args.h"
#include "tools/common/input_file.h"
#include "tools/tracegen/trace_cut.h"
#include "tools/tracegen/trace_gen.h"

namespace {

// A battle trace of this many frames is some hundreds of megabytes.
constexpr int kMaxFrames = 100000;

int Usage() {
  fprintf(stderr,
          "usage: ks-tracegen small|battle OUT.kst [FRAMES]\n"
          "       ks-tracegen cut IN.kst OUT.kst COUNT [FIRST]\n");
  return 2;
}

// The busiest COUNT frames (or those from FIRST) of a recorded trace.
int Cut(int argc, char** argv) {
  int count = 0, first = -1;
  if (argc < 5 || argc > 6 || !kstools::ParseInt(argv[4], 1, INT_MAX, &count) ||
      (argc > 5 && !kstools::ParseInt(argv[5], 0, INT_MAX, &first)))
    return Usage();
  // A FIFO or a device is refused before anything is read (a trace has no
  // bound: it is read a frame at a time).
  kstools::Input input = kstools::OpenInput(argv[2], INT64_MAX);
  if (!input.file) {
    fprintf(stderr, "ks-tracegen: cannot open '%s': %s\n", argv[2], input.reason.c_str());
    return kstools::InputFailure(input, 1);
  }
  fclose(input.file);
  std::string error, early;
  const std::vector<unsigned> prims = kstrace::FramePrimitiveCounts(argv[2], &error, &early);
  if (prims.empty()) {
    fprintf(stderr, "ks-tracegen: %s\n", error.c_str());
    return 1;
  }
  const std::string frames = std::string(early.empty() ? "" : " whole") + (prims.size() == 1 ? " frame" : " frames");
  const std::string why = early.empty() ? "" : ": " + early;
  if (argc <= 5) {
    first = kstrace::BusiestRun(prims, count);
    if (first < 0) {
      fprintf(stderr, "ks-tracegen: '%s' has %zu%s, fewer than %d%s\n", argv[2], prims.size(), frames.c_str(), count,
              why.c_str());
      return 2;
    }
  } else if (static_cast<size_t>(first) + static_cast<size_t>(count) > prims.size()) {
    fprintf(stderr, "ks-tracegen: '%s' has %zu%s, not %d from frame %d%s\n", argv[2], prims.size(), frames.c_str(),
            count, first, why.c_str());
    return 2;
  }
  bool refused = false;
  if (!kstrace::CutTrace(argv[2], argv[3], first, count, &error, &refused)) {
    fprintf(stderr, "ks-tracegen: %s\n", error.c_str());
    return refused ? 2 : 1;
  }
  unsigned long long total = 0;
  for (int i = first; i < first + count; ++i) total += prims[static_cast<size_t>(i)];
  printf("cut frames %d..%d of %zu: %llu primitives\n", first, first + count - 1, prims.size(), total);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && strcmp(argv[1], "cut") == 0) return Cut(argc, argv);
  if (argc < 3 || argc > 4 || (strcmp(argv[1], "small") != 0 && strcmp(argv[1], "battle") != 0)) return Usage();
  const bool battle = strcmp(argv[1], "battle") == 0;
  int frames = battle ? 120 : 4;
  if (argc > 3 && !kstools::ParseInt(argv[3], 1, kMaxFrames, &frames)) {
    fprintf(stderr, "ks-tracegen: FRAMES must be a whole number from 1 to %d\n", kMaxFrames);
    return Usage();
  }
  const std::string bytes = battle ? kstrace::MakeBattleTrace(frames) : kstrace::MakeSmallTrace(frames);
  platform::OutputFile out;
  const int status = platform::WriteOutputFile(&out, argv[2], bytes.data(), bytes.size());
  if (status != 0) fprintf(stderr, "ks-tracegen: %s\n", out.error);
  return status;
}
