/*
 * Starts or stands in for a spell's cast effect: an item spell on a tile with a unit gets the
 * item's picture at that unit, the held-item kind shows a picture for a fixed number of frames,
 * and marker relays spawn a word popup. The timed kinds count frames in the object's tick word and
 * then set effectDone to 1; a held-item start on an empty tile and SkipCastEffect set it at once.
 */
#include "logic/effects/spell_use_start.h"

#include "logic/stage/stage_grids.h"
#include "logic/units/spells.h"
#include "logic/core/battle_units.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/map_markers.h"
#include "logic/stage/map_tiles.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

// Indexed by item id minus ITEM_ICON_FIRST; ids outside 49..59 and 63..71 keep sprite 0.
const std::array<s16, ITEM_ICON_LAST - ITEM_ICON_FIRST + 1> ItemIconSprites = [] {
  std::array<s16, ITEM_ICON_LAST - ITEM_ICON_FIRST + 1> t{};
  constexpr s16 kFirst[] = {728, 729, 732, 730, 731, 734, 733, 735, 736, 737, 738};  // items 49..59
  constexpr s16 kSecond[] = {815, 816, 817, 818, 819, 820, 821, 822, 823};           // items 63..71
  for (int i = 0; i < 11; ++i) t[49 - ITEM_ICON_FIRST + i] = kFirst[i];
  for (int i = 0; i < 9; ++i) t[63 - ITEM_ICON_FIRST + i] = kSecond[i];
  return t;
}();

namespace {

// The frame counter of the timed kinds lives in the record's tick word, read
// signed: one step down, and whether it ran out.
bool CountDown(GameObject* o) {
  // Read signed, a tick of 1 runs out on this call, and so does a tick of 0 or below.
  o->tick = static_cast<u16>(o->tick - 1);
  return static_cast<s16>(o->tick) < 1;
}

bool TileHasUnit(const GameObject* o) {
  // The tile is row z >> 8 and column x >> 8, one tile per 256 units.
  return UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8)) != nullptr;
}

}  // namespace

bool IsUsableItemId(int spellId) { return (spellId >= 49 && spellId <= 59) || (spellId >= 63 && spellId <= 71); }

void RunSpellUseStart(GameObject* o) {
  // The id test keeps the table index in range; with no unit on the tile nothing is shown and the
  // object still frees itself.
  if (IsUsableItemId(currentSpell) && TileHasUnit(o)) {
    SnapToUnit(o);
    SpawnItemPicture(o, ItemIconSprites[currentSpell - ITEM_ICON_FIRST]);
  }
  o->kind = 0;
}

void SkipCastEffect(GameObject* o) {
  o->kind = 0;
  effectDone = 1;
}

void RunHeldItemPicture(GameObject* o) {
  if (o->step == 0) {
    if (!TileHasUnit(o)) {
      effectDone = 1;
      o->kind = 0;
      return;
    }
    SnapToUnit(o);
    SpawnItemPicture(o, HELD_ITEM_SPRITE);
    o->tick = HELD_ITEM_FRAMES;
    o->step = 1;
    return;
  }
  // HELD_ITEM_FRAMES calls after the start, the handshake is ended and the object freed.
  if (CountDown(o)) {
    effectDone = 1;
    o->kind = 0;
  }
}

void RunTintRedReset(GameObject* o) {
  gMapTint[0] = 128;
  o->kind = 0;
}

void RunInertMarker(GameObject*) {}

void RunMarkerRelay(GameObject* o) {
  if (o->step == 0) {
    struct Look {
      s16 picture, palette;
      bool shown;
    };
    static constexpr Look kLooks[] = {{1, 0, false}, {0, 0, true}, {3, 0, false}, {0, 8, true}};
    // The kind's offset from KIND_MARKER_RELAY, masked to 0..3, picks one of four looks.
    const Look& look = kLooks[(o->kind - KIND_MARKER_RELAY) & 3];
    GameObject* marker = SpawnWordPopupAt(o, look.picture, look.palette);
    // Looks marked not shown are freed at once, but the relay still runs its timer and ends the
    // handshake.
    if (!look.shown) marker->kind = 0;
    o->tick = MARKER_RELAY_FRAMES;
    o->step = 1;
    return;
  }
  if (CountDown(o)) {
    o->kind = 0;
    effectDone = 1;
  }
}

}  // namespace KS_EDITION_NS
