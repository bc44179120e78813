// The small effect kinds every spell or item use passes through, and the
// few that only start something small and end: the use's start (770-789),
// the cast without an animation (60), the held item picture (762), the tint
// red reset (797), the inert markers (711, 712) and the marker relays
// (715-718). None draws anything itself.
#pragma once

#include <array>

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SKIP_CAST = 60;
inline constexpr u16 KIND_SPELL_USE_START = 770;  // 771-789 behave the same
inline constexpr u16 KIND_SPELL_USE_START_LAST = 789;
inline constexpr u16 KIND_HELD_ITEM_PICTURE = 762;
inline constexpr u16 KIND_TINT_RED_RESET = 797;
inline constexpr u16 KIND_INERT_MARKER = 711;
inline constexpr u16 KIND_INERT_MARKER_B = 712;
inline constexpr u16 KIND_MARKER_RELAY = 715;  // 715-718
inline constexpr u16 KIND_MARKER_RELAY_LAST = 718;

inline constexpr int HELD_ITEM_FRAMES = 95;
inline constexpr int MARKER_RELAY_FRAMES = 31;
inline constexpr s16 HELD_ITEM_SPRITE = 729;

// Picture sprite of the usable items, indexed by item id - 29; rows of ids
// that are no usable item hold 0 and are never read.
inline constexpr int ITEM_ICON_FIRST = 29;
inline constexpr int ITEM_ICON_LAST = 71;
extern const std::array<s16, ITEM_ICON_LAST - ITEM_ICON_FIRST + 1> ItemIconSprites;
// Spell ids 49..59 and 63..71 are usable items.
bool IsUsableItemId(int spellId);

// Kinds 770-789: for an item (currentSpell a usable item id), its picture
// rises above the unit on the object's tile; then the object frees itself.
// It never touches effectDone. With no unit on the tile: no picture.
void RunSpellUseStart(GameObject* o);
// Kind 60: frees itself and sets effectDone 1 on its first call.
void SkipCastEffect(GameObject* o);
// Kind 762: item 50's picture over the tile's unit for 95 frames, then
// effectDone 1 (at once with no unit on the tile).
void RunHeldItemPicture(GameObject* o);
// Kind 797: the red byte of gMapTint back to 128.
void RunTintRedReset(GameObject* o);
// Kinds 711, 712: nothing; the object stays until freed by others.
void RunInertMarker(GameObject* o);
// Kinds 715-718: a word pop-up at the object (715: picture 1, 716: 0,
// 717: 3, 718: 0 with palette 8; the pop-ups of 715 and 717 are released at
// once), then after 31 frames effectDone 1.
void RunMarkerRelay(GameObject* o);

}  // namespace KS_EDITION_NS
