// Small objects a story scene or a battle map places into the world: an
// obstacle dropped where an actor stands, a turning glowing prism, the
// map's tint faded out or back, debris emitters, and two-view standing
// props. The actor scripts' SPAWN_LINKED gives 253, 530, 535, 536 and
// 540..545 their link (LinkedEffect::link, the actor's sprite); KILL_KIND
// stops an emitter. The map-event set-up places 256 and 258 on map 36.
//
// A linked kind without a link works at its own position. With a full pool
// the prism draws nothing and an emitter spawns nothing this frame (the
// pool's spare object is never written).
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_OBSTACLE_DROP = 253;
inline constexpr u16 KIND_SPINNING_PRISM = 530;
inline constexpr u16 KIND_MAP_TINT_RAISE = 535;
inline constexpr u16 KIND_MAP_TINT_LOWER = 536;
inline constexpr u16 KIND_DEBRIS_EMITTER = 540;
inline constexpr u16 KIND_DEBRIS_EMITTER_LAST = 545;
inline constexpr u16 KIND_STANDING_PROP_SWIRL = 256;  // with swirling rings
inline constexpr u16 KIND_STANDING_PROP = 258;

inline constexpr int PRISM_GLOW_START = 30;   // the counter when the stage is seen
inline constexpr int PRISM_GLOW_END = 179;    // freed once the counter passes it
inline constexpr int PRISM_FACES = 12;        // six sides, six cap faces
inline constexpr int MAP_TINT_STEP = 2;
inline constexpr u8 MAP_TINT_NORMAL = 128;
inline constexpr u8 TERRAIN_UNDER_PROP = 8;  // the TileHeightMap attribute under a standing prop

struct SceneProp {
  KS_OBJECT_HEAD;
  s16 phase;     // 530: 0 waiting, 1 glowing
  s16 counter;   // 530
  s16 rotation;  // 530: 12-bit angle
  s16 mode;      // 535/536: 10 raise, 20 lower
  u16 tpage;     // 256/258: the props' texture page
  s16 offsetV;   // 256/258: 0 or 48
  s16 frame;     // 256/258: the view shown, 0 or 1
  u8 handlerA[58];
  GameObject* link;  // the record's link field
};
static_assert(IsObjectView<SceneProp>());
static_assert(offsetof(SceneProp, link) == 96, "the link field");

void RunObstacleDrop(GameObject* o);   // 253
void RunSpinningPrism(GameObject* o);  // 530
void RunMapTintFade(GameObject* o);    // 535, 536
void RunDebrisEmitter(GameObject* o);  // 540..545
void RunStandingProp(GameObject* o);   // 256, 258

}  // namespace KS_EDITION_NS
