// ks-tracegen: writes a synthetic GPU trace (see trace_gen.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/tracegen/trace_gen.h"

int main(int argc, char** argv) {
  if (argc < 3 || (strcmp(argv[1], "small") != 0 && strcmp(argv[1], "battle") != 0)) {
    fprintf(stderr, "usage: ks-tracegen small|battle OUT.kst [FRAMES]\n");
    return 2;
  }
  const bool battle = strcmp(argv[1], "battle") == 0;
  const int frames = argc > 3 ? atoi(argv[3]) : 120;
  if (frames < 1) {
    fprintf(stderr, "ks-tracegen: FRAMES must be at least 1\n");
    return 2;
  }
  const std::string bytes = battle ? kstrace::MakeBattleTrace(frames) : kstrace::MakeSmallTrace();
  FILE* f = fopen(argv[2], "wb");
  if (!f) {
    perror(argv[2]);
    return 1;
  }
  const bool written = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (fclose(f) != 0 || !written) {
    fprintf(stderr, "ks-tracegen: cannot write '%s'\n", argv[2]);
    return 1;
  }
  return 0;
}
