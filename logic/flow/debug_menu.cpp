/*
 * Runs the debug start menu and the ending picture sequence. The menu object uses `step` for the
 * screen shown and `step2` for that screen's phase. The main menu opens a window and waits for an
 * answer, and each choice sets a step whose handler opens a sub-menu or a paged map list. Choosing
 * a map or starting a game enters another primary state and frees the object. The ending advances
 * `gState.secondary` one frame at a time, with gEndingTimer counting its waits.
 */
#include "logic/flow/debug_menu.h"

#include <string>

#include "host/start/pad.h"
#include "logic/units/party_roster.h"
#include "logic/flow/menu_common.h"
#include "base/sjis_text.h"
#include "logic/flow/start_menu.h"
#include "logic/render/picture.h"
#include "logic/render/screen_fade.h"
#include "logic/sound/sound_driver.h"

namespace KS_EDITION_NS {

// Frames left in the ending's current wait.
s32 gEndingTimer;

namespace {

enum DebugStep : u16 {
  kMainMenu = 0,
  kMainWait = 1,
  kDebugMode = 7,
  kBattleMenu = 9,
  kUnitSelect = 10,
  kEventMap = 13,
  kGameStart = 15,
  kSelectB = 16,
};
constexpr u16 kStart = 99;  // sub-step: leave for the chosen state
constexpr u16 kDebugModeClose = 99;

constexpr u8 kEndingWeapon = 84;
constexpr int kEndingPicture = 304;
constexpr int kEndingWeaponPicture = 397;
constexpr int kLastPicture = 398;
constexpr u16 kEndingSound = 0x0366;

// The main menu's nine lines; the Japanese labels are Shift-JIS.
std::string MainMenuText() {
  if (kJapanese) {
    return "\x90\xed\x93\xac\x83\x7d\x83\x62\x83\x76\n"                  // battle map
           "\x83\x74\x83\x48\x83\x93\x83\x67\x82\x6e\x82\x65\x82\x65\n"  // font off
           "\x83\x66\x83\x6f\x83\x62\x83\x4f\x83\x82\x81\x5b\x83\x68\n"  // debug mode
           "\n"
           "\x83\x43\x83\x78\x83\x93\x83\x67\x83\x7d\x83\x62\x83\x76\n"  // event map
           "\x83\x51\x81\x5b\x83\x80\x83\x58\x83\x5e\x81\x5b\x83\x67\n"  // game start
           "\x83\x86\x83\x6a\x83\x62\x83\x67\x8e\xed\x97\xde\x91\x49\x91\xf0\n"  // unit type select
           "\n"
           "\x83\x5a\x83\x8c\x83\x4e\x83\x67\x82\x61";  // select B
  }
  return kssjis::FullWidth("BATTLE\nFONT OFF\nDEBUG MODE\n\nIVENT MAP\nGAME START\nUNIT SELECT\n\nSELECT B");
}

// One page of a map list: its box, its labels and the map of each line.
struct MapPage {
  int width, height, lines;
  const char* labels;  // ASCII, made full-width
  int mapOffset;       // line k chooses k + mapOffset ...
  int secondOffset;    // ... or, from line `secondFrom` on, k + secondOffset
  int secondFrom;
};

constexpr MapPage kBattlePages[] = {
    {136, 190, 10, "TEST\n1\n2\n3\n4\n5\n6\n7\n8", 8, 0, 99},
    {136, 190, 10, "9\n10\n11\n12\n13\n14\n15\n16\n17\n18", 17, 0, 99},
    {136, 190, 10, "19\n20\n21\n22\n23\n24\n25\n26\n27\n28", 27, 0, 99},
    {136, 190, 10, "29\n30\n31\n32\n33\n34\n1\n2\n3\n4", 37, -7, 7},
    {136, 190, 3, "5\n6\nDEMO", 3, 5, 3},  // DEMO: map 8
};
constexpr MapPage kEventMapPages[] = {
    {136, 190, 10, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10", 43, 0, 99},
    {136, 190, 10, "11\n12\n13\n14\n15\n16\n17\n18\n19\n20", 53, 0, 99},
    {136, 190, 10, "21", 63, 0, 99},
};
// The unit select's first page: choosing a line sets the map and returns to the main menu.
constexpr MapPage kUnitSelectFirst{160, 226, 9, "1\n2\n3\n4\n5\n6\n7\n8\n9", 43, 0, 99};

template <std::size_t N>
constexpr int PageCount(const MapPage (&)[N]) {
  return static_cast<int>(N);
}

std::string gMenuText;  // kept until the next print

void OpenMenu(int width, int height, int lines, int screenX, int screenY, const std::string& text, int lineStep) {
  OpenTextBox(MENU_WINDOW, 0, 0, width, height, screenX, screenY, 0, lines);
  gMenuText = text;
  PrintWindowSjisText(12, 11, lineStep, 2, 0, gMenuText.c_str());
  OpenWindowDefault(MENU_WINDOW);
}

// A cancel in a sub-menu: back to the main menu, rebuilt next frame.
void BackToMain(GameObject* o) {
  CloseWindow(MENU_WINDOW);
  o->step = kMainMenu;
  o->step2 = kStart;
}

void Leave(GameObject* o, u32 primary) {
  EnterPrimaryState(primary);
  o->kind = 0;
}

// Builds the window; RunDebugMenu reads the answer in the same call.
void MainMenu(GameObject* o) {
  CloseWindow(53);
  SetMenuWindowDefaults();
  OpenMenu(200, 225, 9, 100, 4, MainMenuText(), 20);
  o->step = kMainWait;
  o->step2 = 0;
}

void MainWait(GameObject* o) {
  switch (MenuAnswer()) {
    case 1:
      // Battle clears pathB and both advancement fields of party members 1 through
      // PARTY_MEMBER_COUNT.
      for (int m = 1; m <= PARTY_MEMBER_COUNT; ++m) {
        PartyRoster[m].pathB = PartyRoster[m].advFirst = PartyRoster[m].advSecond = 0;
      }
      o->step = kBattleMenu;
      break;
    case 3:
      gState.gold = 10000;
      o->step = kDebugMode;
      break;
    case 5: o->step = kEventMap; break;
    case 6: o->step = kGameStart; break;
    case 7: o->step = kUnitSelect; break;
    case 9: o->step = kSelectB; break;
    default: return;  // FONT OFF and the blank lines change nothing
  }
  // Setting step2 to 0 makes the chosen sub-menu open its first window.
  o->step2 = 0;
}

void DebugModeMenu(GameObject* o) {
  switch (o->step2) {
    case 0:
      CloseWindow(MENU_WINDOW);
      OpenMenu(64, 54, 2, 250, 10, kssjis::FullWidth("ON\nOFF"), 10);
      o->step2 = 1;
      break;
    case 1: {
      const int line = MenuAnswer();
      if (line == 1 || line == 2) {
        gState.debugMode = line == 1 ? 1 : 0;
        o->step2 = kDebugModeClose;
      } else if (line == ANSWER_CANCEL) {
        BackToMain(o);
      }
      break;
    }
    case kDebugModeClose:
      CloseWindow(MENU_WINDOW);
      // step2 stays at 99 here; MainMenu resets it to 0.
      o->step = kMainMenu;
      break;
    default:
      break;
  }
}

// The paged map lists: step2 = 2k opens page k, 2k + 1 waits on it, kStart
// leaves for `primary`.
void MapPages(GameObject* o, const MapPage* pages, int count, u32 primary) {
  if (o->step2 == kStart) {
    Leave(o, primary);
    return;
  }
  const int page = o->step2 / 2;
  // A step2 past the last page does nothing.
  if (page >= count) return;
  const bool unitFirst = o->step == kUnitSelect && page == 0;
  const MapPage& p = unitFirst ? kUnitSelectFirst : pages[page];
  if (o->step2 % 2 == 0) {
    CloseWindow(MENU_WINDOW);
    // Opening the battle list's first page clears the chapter and the section.
    if (o->step == kBattleMenu && page == 0) gState.chapter = gState.section = 0;
    OpenMenu(p.width, p.height, p.lines, 150, 10, kssjis::FullWidth(p.labels), 10);
    ++o->step2;
    return;
  }
  const int line = MenuAnswer();
  if (line == ANSWER_CANCEL) {
    BackToMain(o);
  } else if (line >= 1 && line <= p.lines) {
    gState.mapNum = static_cast<u8>(line + (line >= p.secondFrom ? p.secondOffset : p.mapOffset));
    if (o->step == kBattleMenu) {
      // The third line of the first battle page also sets destination scene 11, and every battle
      // pick sets debugParty.
      if (page == 0 && line == 3) gState.destinationScene = 11;
      gState.debugParty = 1;
    }
    if (unitFirst) {
      BackToMain(o);
      return;
    }
    o->step2 = kStart;
  } else if ((gPadPressed & PAD_LEFT) && page > 0) {
    o->step2 = static_cast<u16>(2 * (page - 1));
  } else if ((gPadPressed & PAD_RIGHT) && page < count - 1) {
    o->step2 = static_cast<u16>(2 * (page + 1));
  }
}

}  // namespace

// kMainMenu opens the main menu and reads it in the same call, so the wait starts at once.
void RunDebugMenu(GameObject* o) {
  switch (o->step) {
    case kMainMenu:
      MainMenu(o);
      MainWait(o);
      break;
    case kMainWait: MainWait(o); break;
    case kDebugMode: DebugModeMenu(o); break;
    case kBattleMenu: MapPages(o, kBattlePages, PageCount(kBattlePages), 27); break;
    case kEventMap: MapPages(o, kEventMapPages, PageCount(kEventMapPages), 3); break;
    // Unit select uses the event pages from page 1 on, with its own first page.
    case kUnitSelect: MapPages(o, kEventMapPages, PageCount(kEventMapPages), 3); break;
    case kGameStart:
      // Game start clears the roster, resets the movie index and enters primary state 10.
      ClearRoster();
      gState.movieIdx = 0;
      Leave(o, 10);
      break;
    case kSelectB:
      o->kind = 0;
      // Select B hands over to a new scene-select object.
      SpawnObject()->kind = KIND_SCENE_SELECT;
      break;
    default:
      break;
  }
}

// Secondary 0 clears objects, fades in, locks input and shows one picture. With weapon 84 in the
// first member's weapon slot, the weapon picture is followed by a 120-frame wait, a press, a
// 120-frame fade-out, the last picture for 690 frames and then a sound command. Otherwise the
// plain picture rests at secondary 1.
void RunEndingPictures() {
  auto showPicture = [](int file) {
    LoadImageFile(file);
    GameObject* picture = SpawnObject();
    picture->kind = KIND_BACKGROUND_PICTURE;
    gLastObject = picture;
  };
  switch (gState.secondary) {
    case 0:
      ClearObjects();
      FadeScreenIn(2, 6);
      SetFieldDisAndRate(1);
      gInputLocked = 1;
      if (PartyRoster[1].equipment[SLOT_WEAPON] == kEndingWeapon) {
        showPicture(kEndingWeaponPicture);
        gEndingTimer = 120;
        gState.secondary = 2;
      } else {
        showPicture(kEndingPicture);
        gState.secondary = 1;
      }
      break;
    case 2:
      // Presses are ignored until the 120 frames have passed.
      if (--gEndingTimer <= 0) gState.secondary = 3;
      break;
    case 3:
      if (PadAnswerPressed()) {
        FadeScreenOut(2, 6);
        gEndingTimer = 120;
        gState.secondary = 4;
      }
      break;
    case 4:
      if (--gEndingTimer > 0) break;
      ClearObjects();
      showPicture(kLastPicture);
      FadeScreenIn(2, 4);
      gEndingTimer = 690;
      gState.secondary = 5;
      break;
    case 5:
      if (--gEndingTimer > 0) break;
      IssueSoundCommand(kEndingSound);
      gState.secondary = 6;
      break;
    default:
      break;  // 1 and 6 on: the game rests on the picture
  }
}

}  // namespace KS_EDITION_NS
