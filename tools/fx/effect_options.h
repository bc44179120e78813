// What an effect run is asked to do (ks-fx effect's options; EffectRun in
// effect_run.h carries them out). Plain values, shared by both editions.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ksfx {

struct EffectOptions {
  int kind = 0;
  int row = -1, column = -1;  // -1: the lowest-id unit's tile (0, 0 without one)
  int cursorRow = -1, cursorColumn = -1;  // >= 0: the map cursor's tile
  int linkUnit = 0;           // 1..39: that unit's sprite as LinkedEffect::link
  std::vector<std::pair<std::string, long long>> fields;  // named spawner fields (effect_fields.h)
  int pitch = 512;
  int prefill = 0;     // quads linked before the objects run, every frame
  int freeSlots = -1;  // >= 0: the pool filled once the kind is in, this many slots left
  struct Then {
    int frame, kind;
  };
  std::vector<Then> thens;  // before frame F: KIND spawned on the same tile
  struct StepAt {
    int frame, kind, step;
  };
  std::vector<StepAt> steps;  // before frame F: the first live object of KIND takes step S
  struct DoneAt {
    int frame;
    long long value;
  };
  std::vector<DoneAt> dones;  // before frame F: effectDone := V
  bool demoPictures = true;   // the demo's effect pictures in video memory
  // false: the frame records carry no events, quad hash or CPU time (runs
  // that only look at the pool and the counts go faster without them)
  bool record = true;
};

}  // namespace ksfx
