/*
 * Start-menu, loading-sprite and scene-select handlers, each advanced frame by frame through its
 * record's step and step2. On answer 1 the start menu clears the roster and enters primary state
 * 10; on answer 2 it spawns a load-screen record and waits for gState.screenDone. The scene
 * select's three-line top menu leads to one of three paged menus. A chosen line there stores a
 * scene, destination code or town index in gState, then enters a new primary state.
 */
#include "logic/flow/start_menu.h"

#include <cstring>
#include <string>

#include "host/start/pad.h"
#include "logic/units/party_roster.h"
#include "logic/flow/menu_common.h"
#include "base/sjis_text.h"
#include "logic/render/screen_fade.h"
#include "logic/render/sprites.h"
#include "logic/core/display_buffers.h"

namespace KS_EDITION_NS {

// This file only reads these rows; the 95 rows match the event pages' line counts, seven pages of
// 12 plus one of 11.
char gSceneSelectTitles[95][SCENE_TITLE_BYTES];
char gSceneSelectTowns[SCENE_SELECT_TOWNS][SCENE_TITLE_BYTES];

namespace {

constexpr u16 kKindLoadScreen = 360;  // the save screens' load object
constexpr u32 kStateDebugStart = 98;
constexpr u32 kStateRestart = 1;

// "Start from the beginning" and "Load", the same words in both editions.
constexpr const char kStartMenuText[] = "\x8e\x6e\x82\xdf\x82\xa9\x82\xe7\n\x83\x8d\x81\x5b\x83\x68";

// ---- the scene select's menus ----------------------------------------------

enum SceneMenu : u16 { kTopMenu = 1, kEventMenu = 2, kWorldMenu = 3, kTownMenu = 4 };

struct Box {
  int width, height, x, y;
};

struct MenuPages {
  Box box;
  int pages;
  int lines[8];
};

constexpr Box kTopBox{120, 225, 180, 4};
constexpr MenuPages kEventPages{{224, 225, 50, 4}, 8, {12, 12, 12, 12, 12, 12, 12, 11}};
constexpr MenuPages kWorldPages{{120, 225, 180, 4}, 3, {12, 12, 7}};
constexpr MenuPages kTownPages{{160, 225, 150, 4}, 3, {12, 12, 9}};

// The destination-menu codes of the world-map lines, page after page.
constexpr u8 kWorldCodes[] = {11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25,  //
                              31, 32, 41, 42, 43, 51, 52, 53, 61, 62, 63, 64,  //
                              65, 66, 67, 71, 72, 73, 74};

const MenuPages& PagesOf(u16 menu) {
  return menu == kEventMenu ? kEventPages : menu == kWorldMenu ? kWorldPages : kTownPages;
}

std::string gPageText;  // kept until the next page is printed

std::string Field(const char* bytes, std::size_t width) { return std::string(bytes, strnlen(bytes, width)); }

// Line i of a page, 0-based over the whole menu.
std::string PageLine(u16 menu, int i) {
  switch (menu) {
    case kEventMenu: {
      // Event lines are numbered from 0 over the whole menu with two digits: i = 7 gives "07 " and
      // i = 14 gives "14 ", both made full-width.
      const std::string number = i < 10 ? "0" + std::to_string(i) : std::to_string(i);
      return kssjis::FullWidth(number + " ") + Field(gSceneSelectTitles[i], SCENE_TITLE_BYTES);
    }
    case kWorldMenu: {
      const int code = kWorldCodes[i];
      // A code's tens and units digits become the two halves of the label, so 23 prints as 2-3.
      return kssjis::FullWidth(std::to_string(code / 10) + "-" + std::to_string(code % 10));
    }
    default:
      return Field(gSceneSelectTowns[i], SCENE_TITLE_BYTES);
  }
}

void OpenMenuBox(const Box& box, int lines, const std::string& text) {
  OpenTextBox(MENU_WINDOW, 0, 0, box.width, box.height, box.x, box.y, 0, lines);
  gPageText = text;
  PrintWindowSjisText(12, 11, 10, 2, 0, gPageText.c_str());
  OpenWindowDefault(MENU_WINDOW);
}

void OpenPage(u16 menu, int page) {
  const MenuPages& m = PagesOf(menu);
  int first = 0;
  // The page's first line is the sum of the earlier pages' counts: world page 2 starts at 12 + 12
  // = 24, so its 7 lines show entries 24 to 30 of kWorldCodes.
  for (int p = 0; p < page; ++p) first += m.lines[p];
  std::string text;
  for (int n = 0; n < m.lines[page]; ++n) text += (n ? "\n" : "") + PageLine(menu, first + n);
  // The Japanese world-map pages end with a line feed.
  if (kJapanese && menu == kWorldMenu) text += "\n";
  OpenMenuBox(m.box, m.lines[page], text);
}

// A chosen line n (1-based) of page `page`.
void ChoosePageLine(u16 menu, int page, int n) {
  const MenuPages& m = PagesOf(menu);
  const bool onPage = n >= 1 && n <= m.lines[page];
  int first = 0;
  for (int p = 0; p < page; ++p) first += m.lines[p];
  switch (menu) {
    case kEventMenu:
      if (!onPage) return;
      gState.scene = static_cast<u8>(first + n - 1);
      EnterPrimaryState(26);
      return;
    case kWorldMenu:
      // Unlike the other menus, the world menu enters its state even for a line off the page,
      // leaving destinationScene as it was.
      EnterPrimaryState(6);
      if (onPage) gState.destinationScene = kWorldCodes[first + n - 1];
      return;
    default:
      if (!onPage) return;
      gState.townIndex = static_cast<u8>(first + n - 1);
      EnterPrimaryState(7);
      return;
  }
}

// Resetting step2 with each step matters for the scene select, where step2 counts pages: changing
// menus always starts at page 0, not yet opened.
void SetStep(GameObject* o, u16 step) {
  o->step = step;
  o->step2 = 0;
}

void DrawSpriteAt(GameObject* o, s16 spriteId, s16 left, s16 top, s16 right, s16 bottom) {
  SpriteDrawFields* d = Drawn(o);
  d->spriteId = spriteId;
  d->x = left;
  d->y = top;
  d->right = right;
  d->bottom = bottom;
  DrawFlatSprite(gPrimBuffer->ot, o);
}

}  // namespace

void RunStartMenu(GameObject* o) {
  switch (o->step) {
    case 0:
      FadeScreenIn(2, 255);
      SetMenuWindowDefaults();
      OpenTextBox(MENU_WINDOW, 0, 0, 128, 54, 180, 8, 0, 2);
      PrintWindowSjisText(12, 11, 20, 2, 0, kStartMenuText);
      OpenWindowDefault(MENU_WINDOW);
      SetStep(o, 1);
      break;
    case 1: {
      gState.frameCounter = 0;
      gState.gold = 0;
      std::memset(gState.itemTable, 0, sizeof gState.itemTable);
      const int line = MenuAnswer();
      if (line == 1) {
        ClearRoster();
        gState.movieIdx = 0;
        EnterPrimaryState(10);
      } else if (line == 2) {
        CloseWindow(MENU_WINDOW);
        // The new record gets the load screen's kind. Step 2 then waits for gState.screenDone,
        // which is cleared here first so a leftover value cannot end the wait at once.
        SpawnObject()->kind = kKindLoadScreen;
        SetStep(o, 2);
        gState.screenDone = 0;
      }
      break;
    }
    case 2:
      if (gState.screenDone) gState.primary = kStateDebugStart;
      break;
    default:
      break;
  }
}

void RunLoadingSprites(GameObject*) {
  // A scratch record: its kind stays 0, so the slot stays free.
  GameObject* scratch = SpawnObject();
  DrawSpriteAt(scratch, 336, 120, 95, 200, 145);
  DrawSpriteAt(scratch, 337, 156, 184, 284, 216);
}

void RunLoadingSpriteFaded(GameObject* o) {
  SpriteDrawFields* d = Drawn(o);
  d->depthBias = 2;
  d->palette = 4;
  DrawSpriteAt(o, 337, 12, 50, 140, 82);
}

void RunSceneSelectMenu(GameObject* o) {
  if (o->step == 0) {
    SetMenuWindowDefaults();
    OpenMenuBox(kTopBox, 3, kssjis::FullWidth("EVENT\nWORLD MAP\nTOWN"));
    SetStep(o, kTopMenu);
    return;
  }
  if (o->step == kTopMenu) {
    if (gPadPressed & PAD_CROSS) {
      gState.primary = kStateRestart;
      return;
    }
    const int line = MenuAnswer();
    if (line >= 1 && line <= 3) SetStep(o, static_cast<u16>(kEventMenu + line - 1));
    return;
  }
  if (o->step < kEventMenu || o->step > kTownMenu) return;
  if (gPadPressed & PAD_CROSS) {
    SetStep(o, 0);
    return;
  }
  const u16 menu = o->step;
  // step2 is twice the page plus one bit: even means the page still has to be opened, odd means it
  // is on screen. With page 1 open, step2 is 3. Left subtracts 3 to give 0, which reopens page 0;
  // right adds 1 to give 4, which opens page 2.
  const int page = o->step2 / 2;
  if (o->step2 % 2 == 0) {
    if (page >= PagesOf(menu).pages) return;
    OpenPage(menu, page);
    ++o->step2;
  }
  if ((gPadPressed & PAD_LEFT) && page > 0) {
    o->step2 -= 3;
  } else if ((gPadPressed & PAD_RIGHT) && page < PagesOf(menu).pages - 1) {
    ++o->step2;
  } else if (const int line = MenuAnswer()) {
    ChoosePageLine(menu, page, line);
  }
}

}  // namespace KS_EDITION_NS
