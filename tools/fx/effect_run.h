// One effect kind on a battle fixture, frame by frame, as ks-fx effect runs
// it; tests and benchmarks run effects through it too. Compiled once per
// edition (library ks_effectrun).
//
// The view: the camera over the map's centre (pitch 512 unless asked, yaw
// 0, distance 640), event mode, the whole map in the visible window, no
// terrain; the demo's effect pictures, palettes and sprite rows in video
// memory and the sprite tables. A frame is the frame driver's map part
// (the camera update, the buffer switch), then the object pass and the
// fixture's answers (BattleFixture::RunFrames).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "tools/battlefixture/battle_fixture.h"
#include "tools/fx/effect_options.h"

namespace KS_EDITION_NS {

using EffectRunOptions = ksfx::EffectOptions;

struct EffectFrame {
  int frame = 0;
  int quads = 0;    // linked this frame beyond the prefill
  int refused = 0;  // refusals of the frame's quad pool
  int live = 0;     // objects of kind 2 and above
  int hidden = 0;   // placed units whose sprite is hidden
  u32 done = 0;     // effectDone
  u8 tint[3] = {};
  int pitch = 0, yaw = 0;
  long distance = 0;
  s32 scale[3] = {};
  int scaleEnabled = 0;
  int draws = 0;           // ConsoleRand draws since the spawn
  int light[3] = {};       // gLightAngles x, y, z
  std::uint64_t hash = 0;  // FNV-1a-64 of this frame's quads (tags left out)
  long cpuNs = 0;          // thread CPU time of the object pass
  std::vector<std::string> events;  // "spawn K", "sound 0xWWWW", "fade out B S", "end"
};

class EffectRun {
 public:
  EffectRun();
  ~EffectRun();
  EffectRun(const EffectRun&) = delete;
  EffectRun& operator=(const EffectRun&) = delete;

  // Sets up the view and spawns the kind; false with a message when the
  // kind, the tile, the unit or a field cannot be used.
  bool Start(BattleFixture* fixture, const EffectRunOptions& options, std::string* error);
  // One frame.
  EffectFrame Step();
  // The spawned object while it runs (followed into a kind it turns into).
  GameObject* Root() const { return root_; }
  bool Ended() const { return ended_; }
  int FrameNumber() const { return frame_; }
  // The picture of the frame last stepped, drawn into video memory and
  // written as a PPM file: 0, or the tool's status with its one line said
  // (2 when the output is refused, as one of the files read).
  int WritePicture(const std::string& path) const;

 private:
  void OnSpawn(GameObject* o);
  void Flush(EffectFrame* f);
  void ApplyBefore(int frame);
  static void SpawnHook(GameObject* o);
  static void RunHook(GameObject* o);

  BattleFixture* fixture_ = nullptr;
  EffectRunOptions options_;
  GameObject* root_ = nullptr;
  bool ended_ = false;
  int frame_ = 0;
  std::vector<GameObject*> pending_;
  std::vector<std::string>* events_ = nullptr;
  std::size_t soundsSeen_ = 0, callsSeen_ = 0;
};

// The demo's effect pictures, palettes and sprite rows, as the demo disc
// carries them, put into video memory and the sprite tables.
void LoadDemoEffectPictures();

}  // namespace KS_EDITION_NS
