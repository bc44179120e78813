// The dialogue, screen and map-view instructions of the actor scripts.
// Until they are built each completes at once, so a scene plays through
// without its windows, fades and tints, and names itself once on standard
// error.
#include <bitset>
#include <cstdio>

#include "logic/story/actor_ops.h"

namespace KS_EDITION_NS {

ActorStep RunDialogueOp(SceneActor* a, SpriteObject*, s16) {
  static std::bitset<ACTOR_OP_COUNT> told;
  if (a->opcode < ACTOR_OP_COUNT && !told[a->opcode]) {
    told[a->opcode] = true;
    std::fprintf(stderr, "[scene] instruction %u (%s) is not built yet; it completes at once\n", a->opcode,
                 ActorOpName(a->opcode));
  }
  return ActorStep::DONE;
}

}  // namespace KS_EDITION_NS
