// The kind handler table. Each subsystem's handlers are entered here as they
// are built; until then their kinds have empty entries.
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

namespace {

// Kind 1: a drawing record; its parent does all the work.
void RunSpriteObject(GameObject*) {}

constexpr ObjectKindArray BuildKindTable() {
  ObjectKindArray t{};
  t[KIND_SPRITE_OBJECT] = RunSpriteObject;
  return t;
}

}  // namespace

constinit ObjectKindArray ObjectKindTable = BuildKindTable();

}  // namespace KS_EDITION_NS
