// ks-ai: one enemy AI decision on a battle fixture.
//
//   ks-ai FILE ROW COL [--unsliced] [--frames N]
//
// builds the battle fixture FILE, spawns the AI controller from the top of
// the pool on tile (ROW, COL) with aiDone and the decision cleared, and runs
// frames until aiDone. Prints two lines:
//   action K dest R C target R C facing F spell S
//   frames N draws D checks A B C D E F
// (frames to aiDone, ConsoleRand draws, budget checks made by kinds 400,
// 401, 402, 403, 404 and 589). --unsliced: no budget check stops a frame.
// --frames N: give up after N frames (default 20000; status 1).
//
// Bad arguments: usage on standard error, status 2. A fixture that does not
// load or a tile off its map: a message on standard error, status 1.
#include <climits>
#include <cstdio>
#include <cstring>

#include "logic/combat/enemy_ai.h"
#include "tools/ai/ai_decision.h"
#include "tools/battlefixture/battle_fixture.h"
#include "tools/common/cli_args.h"

namespace ed = KS_EDITION_NS;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: ks-ai FILE ROW COL [--unsliced] [--frames N]\n");
  return 2;
}

bool Int(const char* text, long min, long max, int* out) { return kstools::ParseInt(text, min, max, out); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  int row, column, maxFrames = 20000;
  bool unsliced = false;
  if (!Int(argv[2], 0, 255, &row) || !Int(argv[3], 0, 255, &column)) return Usage();
  for (int i = 4; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--unsliced")) {
      unsliced = true;
    } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc && Int(argv[i + 1], 1, INT_MAX, &maxFrames)) {
      ++i;
    } else {
      return Usage();
    }
  }
  ed::BattleFixture fixture;
  if (!fixture.LoadFile(argv[1])) {
    std::fprintf(stderr, "ks-ai: %s: %s\n", argv[1], fixture.Error().c_str());
    return fixture.LoadFailure();
  }
  if (row >= fixture.Rows() || column >= fixture.Columns()) {
    std::fprintf(stderr, "ks-ai: %s: tile %d %d is not on the map\n", argv[1], row, column);
    return 1;
  }
  if (unsliced) ed::gAiFrameBudget = INT_MAX;
  const ed::AiCheckCounts before = ed::AiChecksNow();
  const int frames = ed::RunAiDecision(fixture, row, column, maxFrames);
  if (frames < 0) {
    std::fprintf(stderr, "ks-ai: no decision after %d frames\n", maxFrames);
    return 1;
  }
  std::printf("%s\n%s\n", ed::AiDecisionLine().c_str(),
              ed::AiRunLine(frames, fixture.Draws(), before).c_str());
  return 0;
}
