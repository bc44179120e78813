// How the battle commands and effects put the small map objects over a
// unit: the word pop-up (kind 52, popups.h) and the rising item picture
// (kind 761, a flare of map_effects.h). The spawners fill the objects'
// spawner fields and nothing else.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/render/map_effects.h"
#include "logic/render/popups.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_ITEM_PICTURE = KIND_FLARE_EFFECT;

// The word pictures of kind 52: 1 and 3 are the pictures of the bind's and
// the poison's marks, which float over a bound or poisoned unit (sprites 40
// and 340).
enum : s16 { WORD_MISS = 0, WORD_BIND = 1, WORD_SUPPORT = 2, WORD_POISON = 3 };

// Kind 52 on (row, column): its tile bytes, picture and palette (0 means 3).
inline GameObject* SpawnWordPopup(int row, int column, s16 picture, u16 palette = 0) {
  GameObject* o = SpawnObject();
  o->kind = KIND_WORD_POPUP;
  o->x = static_cast<s16>(column << 8);
  o->z = static_cast<s16>(row << 8);
  Popup* p = ObjectView<Popup>(o);
  p->value = picture;
  p->colour = palette;
  return o;
}

// The same at `at`'s position (SpawnAt), for effects that mark the unit they
// stand on.
inline GameObject* SpawnWordPopupAt(const GameObject* at, s16 picture, u16 palette = 0) {
  GameObject* o = SpawnAt(at, KIND_WORD_POPUP);
  Popup* p = ObjectView<Popup>(o);
  p->value = picture;
  p->colour = palette;
  return o;
}

// Kind 761 at `at`'s position (SpawnAt), showing sprite `spriteId`; it rises
// above the unit and leaves once effectDone has become 1.
inline GameObject* SpawnItemPicture(const GameObject* at, s16 spriteId) {
  GameObject* o = SpawnAt(at, KIND_ITEM_PICTURE);
  ObjectView<MapEffect>(o)->childSprite = spriteId;
  return o;
}

}  // namespace KS_EDITION_NS
