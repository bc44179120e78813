// ks-sound: the game's sound side on the deployment's disc, fed command
// words at given fields. The work is edition code, compiled once per
// edition; the command line picks the copy.
#pragma once

#include <string>
#include <vector>

namespace kssound {

struct Cue {
  unsigned word;
  long field;
};

struct Args {
  long fields = 600;
  std::string wav;  // empty: play on the sound device, in real time
  std::vector<Cue> cues;
};

}  // namespace kssound

namespace us {
int RunSoundTool(const kssound::Args& args);
}
namespace jp {
int RunSoundTool(const kssound::Args& args);
}
