// Number and word pop-ups over a unit, and the display-area tool.
//
// Kind 51 (number) and kind 52 (word): the spawner (SpawnObject) sets the
// kind, the tile in the high bytes of x and z and, for 51, `value` (shown
// 0..999; larger values show 999, negative ones 0) or, for 52, `picture`
// 0..3 (41, 40, 269, 340), and the palette `colour` (0 means 3). A pop-up on
// a tile without a unit frees itself on its first frame. Each grows from
// half size, settles a little above full size, holds and frees itself and
// its drawing record.
//
// Kind 59: a diagnostic object that moves (held d-pad of the extension word)
// and resizes (extension bits 4 and 1 step the width and height) the
// displayed area of video memory; extension bit 0x100 puts both display
// buffers back and ends it.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_NUMBER_POPUP = 51;
inline constexpr u16 KIND_WORD_POPUP = 52;
inline constexpr u16 KIND_DISPLAY_AREA_TOOL = 59;
inline constexpr int POPUP_MAX_VALUE = 999;

// Kinds 51 and 52.
struct Popup {
  KS_OBJECT_HEAD;
  s16 value;      // 51: the number; 52: the picture index
  u16 colour;     // palette; 0 means 3
  s16 growAngle;
  u16 phase;      // 0 growing, 1 holding
  u16 hold;       // 51: frames held so far; 52: frames left
  s16 hundreds, tens, ones, digits;
  u8 unused[6];
  GameObject* unitSprite;
  GameObject* record;  // the drawing record (kind 1)
};
static_assert(IsObjectView<Popup>());

// Kind 59.
struct DisplayAreaTool {
  KS_OBJECT_HEAD;
  s16 widthIndex;   // into 256, 320, 384, 512, 640
  s16 heightIndex;  // into 240, 480
  s16 width, height;
};
static_assert(IsObjectView<DisplayAreaTool>());

// The pop-up scale of grow angle a: rsin(a) + 2048 (4096 = full size).
int PopupScale(int growAngle);

void RunNumberPopup(GameObject* o);
void RunWordPopup(GameObject* o);
void RunDisplayAreaTool(GameObject* o);

}  // namespace KS_EDITION_NS
