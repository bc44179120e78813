// ks-sound: starts the sound side as the game's boot does, issues command
// words at the fields given, and runs the per-field services.
//
//   ks-sound [--edition us|jp] [--fields N] [--wav OUT] WORD@FIELD...
//
// WORD is decimal or 0x-prefixed hexadecimal (below 0x10000), FIELD a field
// number from 0. The disc and data file come from KS_DEPLOY_DIR. With --wav
// the fields run as fast as they can and the mixer's output goes to OUT
// (16-bit stereo, 44,100 Hz); without it, to the sound device in real time.
// The library's logs (KS_SEQ_LOG, KS_SFX_LOG, KS_XA_LOG) are written as in
// the game and copied to standard error at the end.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/sound/sound_tool.h"
#include "tools/common/cli_args.h"

namespace {

constexpr long kMaxFields = 60 * 60 * 60;  // an hour

int Usage() {
  std::fprintf(stderr, "usage: ks-sound [--edition us|jp] [--fields N] [--wav OUT] WORD@FIELD...\n");
  return 2;
}

// A number from 0 to max; decimal, or hexadecimal after 0x where `hex` allows it.
bool ParseNumber(const std::string& text, bool hex, long max, long* out) {
  long long v = 0;
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  if (!(hex ? kstools::ParseNumber(text.c_str(), 0, max, &v) : kstools::ParseLong(text.c_str(), 0, max, &v)))
    return false;
  *out = static_cast<long>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  kssound::Args args;
  bool japanese = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--edition" && i + 1 < argc) {
      if (!kstools::ParseEdition(argv[++i], &japanese)) return Usage();
    } else if (a == "--fields" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], false, kMaxFields, &args.fields)) return Usage();
    } else if (a == "--wav" && i + 1 < argc) {
      args.wav = argv[++i];
      if (args.wav.empty()) return Usage();
    } else {
      const std::size_t at = a.find('@');
      if (at == std::string::npos) return Usage();
      long word = 0, field = 0;
      if (!ParseNumber(a.substr(0, at), true, 0xFFFF, &word) || !ParseNumber(a.substr(at + 1), false, kMaxFields, &field))
        return Usage();
      args.cues.push_back({static_cast<unsigned>(word), field});
    }
  }
  if (args.cues.empty()) return Usage();
  return japanese ? jp::RunSoundTool(args) : us::RunSoundTool(args);
}
