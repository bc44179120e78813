// Class advancement in the dojo (steps 10..16 of kind 578): the member list
// with each member's stats panel, picture and class portrait, the offered
// classes, the confirmation, the change with its fade and music, and the
// equipment a path-1 first advancement or member 1's special advancement
// brings.
#include <algorithm>

#include "host/lang/langpack.h"
#include "host/start/pad.h"
#include "logic/units/party_roster.h"
#include "logic/combat/levels.h"
#include "logic/render/unit_sprites.h"
#include "logic/units/unit_types.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/render/screen_fade.h"
#include "logic/render/sprite_tables.h"
#include "logic/sound/sound_driver.h"
#include "logic/text/text_tables.h"
#include "logic/text/text_window.h"
#include "logic/text/unit_panels.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"
#include "logic/town/dojo.h"
#include "logic/town/item_lists.h"
#include "logic/town/item_rules.h"
#include "logic/town/screen_common.h"
#include "logic/town/speech_panels.h"

namespace KS_EDITION_NS {

// Indexed [member][row][column], with row 0 empty because members count from 1. Row 0 holds the
// two first-advancement classes: column 0 for path 0 and column 1 for path 1. Rows 1 and 2 hold
// the second class for path 0 and for path 1 in column 0, and their column 1 is always 0. For
// example, member 2 becomes class 3 or 5 first, then 4 on path 0 or 6 on path 1. Member 1's row 0
// has 0 in column 1, so only one first class is offered to it.
constinit const u8 gAdvancementTable[13][3][2] = {
    {},
    {{1, 0}, {2, 0}, {17, 0}},   // member 1
    {{3, 5}, {4, 0}, {6, 0}},    // 2
    {{7, 9}, {8, 0}, {10, 0}},   // 3
    {{11, 13}, {12, 0}, {14, 0}},  // 4
    {{15, 13}, {16, 0}, {14, 0}},  // 5
    {{7, 9}, {8, 0}, {10, 0}},   // 6
    {{3, 5}, {4, 0}, {6, 0}},    // 7
    {{3, 5}, {4, 0}, {6, 0}},    // 8
    {{7, 9}, {8, 0}, {10, 0}},   // 9
    {{15, 13}, {16, 0}, {14, 0}},  // 10
    {{11, 13}, {12, 0}, {14, 0}},  // 11
    {{7, 9}, {8, 0}, {10, 0}},   // 12
};

// The weapon that ChangeEquipment gives a member on a path-1 first advancement, indexed by member;
// members 0 and 1 hold 0.
constinit const u8 gPathWeapons[13] = {0, 0, 33, 38, 42, 42, 38, 33, 33, 38, 42, 42, 38};

// Returns 0 for a member or path out of range, otherwise reads the table as laid out above.
// Example: member 3, path 0, second advancement gives gAdvancementTable[3][1][0] = 8.
int AdvancementClass(int member, int path, bool second) {
  if (member < 1 || member > PARTY_MEMBER_COUNT || path < 0 || path > 1) return 0;
  return second ? gAdvancementTable[member][path + 1][0] : gAdvancementTable[member][0][path];
}

namespace {

// Values of o->step that RunClassAdvance dispatches on; SetScreenStep moves between them.
enum AdvanceStep : u16 {
  kAdvanceStart = 10, kMemberChoice = 11, kNoFurther = 12, kChooseAgain = 13, kLevelTooLow = 14, kOffer = 15,
  kAfterChange = 16,
};

constexpr int kMemberPictureSprite = 660;
constexpr int kMemberPictureWindow = DOJO_MEMBER_PICTURE_WINDOW;
constexpr int kStatsWindow = DOJO_STATS_WINDOW;
// Member 1's special advancement needs weapon 18 equipped and item 81 held by the party. It then
// equips weapon 84, head 82 and body 83. The first advancement needs level 10 and the second level
// 20.
constexpr int kSpecialWeaponNeeded = 18;
constexpr int kSpecialItemNeeded = 81;
constexpr int kSpecialWeapon = 84, kSpecialHead = 82, kSpecialBody = 83;
constexpr int kFirstLevel = 10, kSecondLevel = 20;

bool ValidMember(int m) { return m >= 1 && m <= PARTY_MEMBER_COUNT; }

// The picture column of a member's advancements: 0 none, 1 and 2 path 0,
// 3 and 4 path 1.
int PictureColumn(int m) {
  // advFirst and advSecond hold the level at which each advancement was made (see
  // ApplyAdvancement), so any nonzero value means it is done. Example: pathB with advSecond set
  // gives column 3 + 1 = 4.
  const PartyMember& p = PartyRoster[m];
  if (!p.advFirst) return 0;
  return (p.pathB ? 3 : 1) + (p.advSecond ? 1 : 0);
}

void OpenMemberList(const Dojo* d) {
  // Lists dojoMemberRows names from d->memberTop and reopens the cursor on the 0-based line that
  // CloseMemberChoice last saved in townMenuState[1].
  OpenTextBox(DOJO_MEMBER_WINDOW, MEMBER_LIST_BOX.textX, 100, MEMBER_LIST_BOX.width, 136, 420, 290, 0, dojoMemberRows);
  BuildMemberNameLines(d->memberTop, dojoMemberRows);
  PrintFullWidthText(MEMBER_LIST_BOX.printX, 110, 19, 2, 0, gMemberNamesText);
  OpenWindow(DOJO_MEMBER_WINDOW, 5, 1, 50, 1, 0, gState.townMenuState[1]);
  MoveWindow(DOJO_MEMBER_WINDOW, 8, 90);
}

void ShowMember(int m) {
  DrawUnitPanel(&gBattleUnits[m], 2);
  OpenWindowDefault(kStatsWindow);
  SetMemberPicture(m);
}

// Saves the cursor as a 0-based line before closing, so the next OpenMemberList reopens on the
// same member. Each window is moved to x 350 before it is closed.
void CloseMemberChoice() {
  gState.townMenuState[1] = static_cast<u8>(WindowLine(DOJO_MEMBER_WINDOW) - 1);
  MoveWindow(DOJO_MEMBER_WINDOW, 350, 250);
  CloseWindow(DOJO_MEMBER_WINDOW);
  MoveWindow(DOJO_PORTRAIT_FRAME, 350, 108);
  CloseWindow(kStatsWindow);
  MoveWindow(kMemberPictureWindow, 350, 120);
  CloseWindow(kMemberPictureWindow);
  MoveWindow(DOJO_PICTURE_FRAME, 350, 120);
  CloseWindow(DOJO_PICTURE_FRAME);
}

// Which step a chosen member leads to.
u16 RuleFor(int m) {
  // Reset on every choice, so a special flag from an earlier member never carries over.
  specialAdvance = 0;
  const PartyMember& p = PartyRoster[m];
  // A member with both advancements can go further only as member 1 on path 0, holding the needed
  // weapon and item. Every other such member gets the no-further message.
  if (p.advSecond) {
    if (m != 1 || p.pathB == 1 || p.equipment[SLOT_WEAPON] != kSpecialWeaponNeeded) return kNoFurther;
    if (!PartyHasItem(kSpecialItemNeeded)) return kNoFurther;
    specialAdvance = 1;
  }
  const int level = gBattleUnits[m].level;
  // A first advancement needs level 10. Once advFirst is set, level 20 is needed, and this
  // includes member 1's special advancement.
  if (level < kFirstLevel || (level < kSecondLevel && p.advFirst)) return kLevelTooLow;
  // Pushes the member list off to x -150 to make room for the offer. OfferStep's cancel and
  // AfterChangeStep bring it back to 8, 90.
  MoveWindow(DOJO_MEMBER_WINDOW, -150, 250);
  return kOffer;
}

void MemberChoiceStep(GameObject* o) {
  // With step2 at 0, member is set to none so that the first frame always draws the panel of the
  // member under the cursor.
  Dojo* d = DojoView(o);
  if (o->step2 == 0) {
    d->member = static_cast<s8>(NO_DOJO_MEMBER);
    o->step2 = 1;
    focusWindow = DOJO_MEMBER_WINDOW;
    return;
  }
  // focusWindowLine is 1-based and counts from the scrolled top, memberTop.
  const int m = ListMemberAt(d->memberTop + focusWindowLine - 1);
  // Redraws the stats panel and picture only when the highlighted member changes.
  if (ValidMember(m) && m != d->member) ShowMember(m);
  if (ValidMember(m)) d->member = static_cast<s8>(m);
  if (ValidMember(d->member)) gState.selectedMember = static_cast<u16>(ClassPortrait(d->member));
  MoveWindow(DOJO_PORTRAIT_FRAME, 220, 96);
  // WindowAnswer holds the answering window in its high byte and the chosen line in its low byte;
  // a line of 0 means nothing has been chosen yet.
  if (WindowAnswer >> 8 != DOJO_MEMBER_WINDOW || (WindowAnswer & 0xFF) == 0) return;
  focusWindow = 0;
  if ((WindowAnswer & 0xFF) == kCancel) {
    CloseMemberChoice();
    return SetScreenStep(o, DOJO_BACK_STEP);
  }
  if (!ValidMember(d->member)) return SetScreenStep(o, kChooseAgain);
  SetScreenStep(o, RuleFor(d->member));
}

// A message, then when its text has closed the given step.
void SayThenWhenClosed(GameObject* o, s16 line, u16 step) {
  // Step 0 shows the message once, and later frames wait for its text to finish.
  if (o->step2 == 0) {
    ShowMessage(line, 0);
    o->step2 = 1;
  } else if (IsTextDone()) {
    SetScreenStep(o, step);
  }
}

// The offer's row: the first advancement, the second on path 0, or the
// second on path 1 (member 1: the special one).
int OfferRow(int m) {
  // Example: for member 1 on path 0 with specialAdvance set, the row is 2, so the offer is
  // gAdvancementTable[1][2][0] = 17.
  const PartyMember& p = PartyRoster[m];
  if (!p.advFirst) return 0;
  return p.pathB == 0 && specialAdvance == 0 ? 1 : 2;
}

void OpenOffer(int m) {
  const int row = OfferRow(m);
  OpenTextBox(DOJO_CLASS_WINDOW, DOJO_CLASS_BOX.textX, 150, DOJO_CLASS_BOX.width, 54, 358, 118, 0, 2);
  // Both columns are printed; a class of 0, as in column 1 of rows 1 and 2, prints as an empty
  // line.
  for (int c = 0; c < 2; ++c) {
    const int k = gAdvancementTable[m][row][c];
    const char* name = k > 0 && k < CLASS_NAME_COUNT ? gClassAdvancementNames[k] : "";
    PrintWindowText(DOJO_CLASS_BOX.printX, 160 + 18 * c, kJapanese ? 10 : 20, 2, 0, name);
  }
  OpenWindowDefault(DOJO_CLASS_WINDOW);
  MoveWindow(DOJO_CLASS_WINDOW, 8, 118);
}

// Commits the advancement to the roster and names the class reached in
// string-table entry 0.
void ApplyAdvancement(const Dojo* d, int m) {
  // The member's current level is stored as the advancement marker. The special advancement only
  // sets pathB, because advSecond is already set.
  PartyMember& p = PartyRoster[m];
  const u8 level = gBattleUnits[m].level;
  if (specialAdvance == 1) {
    p.pathB = 1;
  } else if (d->chosenPath == 1) {
    p.pathB = 1;
    p.advFirst = level;
  } else if (p.advFirst) {
    p.advSecond = level;
  } else {
    p.pathB = 0;
    p.advFirst = level;
  }
  // Reads the class that has just been reached. Example: after member 1's special advancement,
  // pathB is 1 and advSecond is set, so the class is 17 and gStringTable[0] takes entry 31.
  const int k = AdvancementClass(m, p.pathB ? 1 : 0, p.advSecond != 0);
  gStringTable[0] = gStringTable[14 + k];
}

void OfferStep(GameObject* o) {
  // step2 runs as follows: 0 opens the offer, 1 and 2 show message 8 and wait, 3 takes the class
  // choice, 4 is the cancel path, 5 and 6 show message 9, 7 and 8 ask the confirmation, and 9 to
  // 12 run the change.
  Dojo* d = DojoView(o);
  const int m = d->member;
  switch (o->step2) {
    case 0:
      OpenOffer(m);
      o->step2 = 1;
      [[fallthrough]];
    case 1:
      ShowMessage(8, 0);
      o->step2 = 2;
      return;
    case 2:
      if (!TakeScriptSignal()) return;
      o->step2 = 3;
      focusWindow = DOJO_CLASS_WINDOW;
      return;
    case 3: {
      if (WindowAnswer >> 8 != DOJO_CLASS_WINDOW) return;
      const int line = WindowAnswer & 0xFF;
      if (line == kCancel) {
        focusWindow = 0;
        CloseWindow(DOJO_CLASS_WINDOW);
        // Undoes RuleFor's move of the member list to x -150.
        MoveWindow(DOJO_MEMBER_WINDOW, 8, 90);
        ShowMessage(7, 0);
        o->step2 = 4;
      } else if (line == 1) {
        d->chosenPath = 0;
        o->step2 = 5;
        focusWindow = 0;
      } else if (line == 2 && !PartyRoster[m].advFirst && m != 1) {
        // The second class only exists at the first advancement, and never for member 1.
        d->chosenPath = 1;
        o->step2 = 5;
        focusWindow = 0;
      }
      return;
    }
    case 4:
      if (TakeScriptSignal()) {
        SetScreenStep(o, kMemberChoice, 1);
        focusWindow = DOJO_MEMBER_WINDOW;
      }
      return;
    case 5:
      ShowMessage(9, 0);
      o->step2 = 6;
      return;
    case 6:
      if (TakeScriptSignal()) o->step2 = 7;
      return;
    case 7:
      OpenTextBox(DOJO_CONFIRM_WINDOW, 320, 80, 64, 54, 28, 175, 0, 2);
      PrintFullWidthText(324, 91, 10, 2, 0, PC_LangLiteral("\x82\x78\x82\x64\x82\x72\n\x82\x6d\x82\x6e"));  // YES, NO
      OpenWindowEx(DOJO_CONFIRM_WINDOW, 7, 1, 5, 0, 0);
      o->step2 = 8;
      focusWindow = DOJO_CONFIRM_WINDOW;
      return;
    case 8: {
      if (WindowAnswer >> 8 != DOJO_CONFIRM_WINDOW) return;
      const int line = WindowAnswer & 0xFF;
      // Declining returns to step 1, so message 8 is shown again while the class window stays
      // open.
      if (line == 2 || line == kCancel) {
        CloseWindow(DOJO_CONFIRM_WINDOW);
        o->step2 = 1;  // the offer is asked again
      } else if (line == 1) {
        IssueSoundCommand(0x1364);  // the change's music, made ready
        // Must run before ChangeEquipment, which reads the pathB and advSecond values that
        // ApplyAdvancement sets.
        ApplyAdvancement(d, m);
        CloseWindow(DOJO_CONFIRM_WINDOW);
        ShowMessage(10, 0);
        o->step2 = 9;
      }
      return;
    }
    case 9:
      if (!IsTextDone()) return;
      IssueSoundCommand(82);
      // The change runs as a 70-frame wait after the fade out begins, then 500 frames in the
      // changed state, then a fade in and 100 more frames.
      d->waitFrames = 70;
      FadeScreenOut(1, 7);
      o->step2 = 10;
      return;
    case 10:
      if (!CountDown(&d->waitFrames)) return;
      IssueSoundCommand(0x364);
      d->transformFrames = 500;
      o->step2 = 11;
      return;
    case 11:
      // The test for greater than 0 keeps a count that is already 0 from wrapping; such a count
      // ends the wait on this frame.
      if (d->transformFrames > 0 && --d->transformFrames != 0) return;
      FadeScreenIn(1, 7);
      IssueSoundCommand(83);
      d->waitFrames = 100;
      // The unit is refreshed before the panel, portrait and picture are redrawn, so they show the
      // new class.
      RefreshRosterUnit(m);
      DrawUnitPanel(&gBattleUnits[m], 2);
      gState.selectedMember = static_cast<u16>(ClassPortrait(m));
      OpenWindowDefault(kStatsWindow);
      SetMemberPicture(m);
      o->step2 = 12;
      return;
    case 12:
      if (CountDown(&d->waitFrames)) SetScreenStep(o, kAfterChange);
      return;
    default: return;
  }
}

// The equipment the change brings, after the next press: a path-1 first
// advancement trades the weapon for the path's weapon (the old one into the
// depot; an empty hand counts nothing), the special advancement gives
// member 1 its own weapon and armour (the old armour into the depot).
bool ChangeEquipment(int m) {
  PartyMember& p = PartyRoster[m];
  // Only a path-1 first advancement matches this test, because a second advancement sets
  // advSecond. Member 1 is excluded because gPathWeapons holds 0 for it.
  if (m != 1 && p.advSecond == 0 && p.pathB == 1) {
    DepotAdd(p.equipment[SLOT_WEAPON]);
    p.equipment[SLOT_WEAPON] = gPathWeapons[m];
    RefreshRosterUnit(m);
    return true;
  }
  if (specialAdvance != 1) return false;
  PartyMember& first = PartyRoster[1];
  // This replaces weapon 18, which RuleFor required for the special advancement.
  first.equipment[SLOT_WEAPON] = kSpecialWeapon;
  DepotAdd(first.equipment[SLOT_HEAD]);
  DepotAdd(first.equipment[SLOT_BODY]);
  first.equipment[SLOT_HEAD] = kSpecialHead;
  first.equipment[SLOT_BODY] = kSpecialBody;
  RefreshRosterUnit(1);
  return true;
}

void AfterChangeStep(GameObject* o) {
  // step2 runs as follows: 0 and 1 show message 11 and wait, 2 waits for a press and applies the
  // equipment, 3 shows message 12 when equipment changed, and any later value closes the offer.
  Dojo* d = DojoView(o);
  switch (o->step2) {
    case 0:
      ShowMessage(11, 0);
      o->step2 = 1;
      return;
    case 1:
      if (TakeScriptSignal()) o->step2 = 2;
      return;
    case 2:
      if (!PadAnswerPressed2()) return;
      if (ChangeEquipment(d->member)) {
        ShowMessage(12, 0);
        o->step2 = 3;
      } else {
        o->step2 = 4;
      }
      return;
    case 3:
      if (IsTextDone()) o->step2 = 4;
      return;
    default:
      CloseWindow(DOJO_CLASS_WINDOW);
      MoveWindow(DOJO_MEMBER_WINDOW, 8, 90);
      // kChooseAgain shows message 13 and then returns to the member list with the same member
      // kept.
      SetScreenStep(o, kChooseAgain);
      return;
  }
}

}  // namespace

int ClassStage(int member) {
  // Returns 0 for no advancement, 1 and 2 for a first advancement on path 0 and path 1, and 3 and
  // 4 for a second advancement on path 0 and path 1. This ordering differs from PictureColumn's.
  if (!ValidMember(member)) return 0;
  const PartyMember& p = PartyRoster[member];
  if (!p.advFirst) return 0;
  return (p.advSecond ? 3 : 1) + (p.pathB ? 1 : 0);
}

int ClassPortrait(int member) {
  if (!ValidMember(member)) return 0;
  const int type = gBattleUnits[member].unitType;
  // A unit type from a damaged save names no portrait.
  if (type < 0 || type >= UNIT_TYPE_COUNT) return 0;
  // Each stage moves the portrait on by TIER_SPRITE_STEP from the unit type's base portrait.
  return UnitPortraitTable[type] + TIER_SPRITE_STEP * ClassStage(member);
}

void SetMemberPicture(int member) {
  if (!ValidMember(member)) return;
  const int column = PictureColumn(member);
  // Odd and even members use different pages (12 and 13 for members 1 to 10, 28 and 29 above), and
  // each pair of members shares one 48-pixel row. Example: member 7 is on page 12, row 3; member
  // 11 is on page 28, row 0.
  const int page = member <= 10 ? 12 + (member - 1) % 2 : 28 + (member - 11) % 2;
  PointSpriteAt(kMemberPictureSprite, 48 * column, 48 * (((member - 1) / 2) % 5), page);
  const int type = gBattleUnits[member].unitType;
  int palette = type >= 0 && type < UNIT_TYPE_COUNT ? gUnitTypePalettes[type] : 0;
  // A palette index out of range falls back to palette 0.
  if (palette >= PALETTE_CLUT_COUNT) palette = 0;
  gSpriteCluts[kMemberPictureSprite] = gPaletteCluts[palette];
  OpenWindowEx(kMemberPictureWindow, 5, 0, 5, 0, 0);
}

void RunClassAdvance(GameObject* o) {
  // Dispatches on o->step. kAdvanceStart shows message 7, waits for the script signal and then
  // opens the member list and the picture frame.
  Dojo* d = DojoView(o);
  switch (o->step) {
    case kAdvanceStart:
      if (o->step2 == 0) {
        ShowMessage(7, 0);
        o->step2 = 1;
      } else if (o->step2 == 1) {
        if (TakeScriptSignal()) o->step2 = 2;
      } else {
        OpenMemberList(d);
        OpenTextBox(DOJO_PICTURE_FRAME, 320, 0, 72, 72, 130, 108, 0, 0);
        OpenWindowEx(DOJO_PICTURE_FRAME, 5, 1, 6, 0, 0);
        SetScreenStep(o, kMemberChoice);
      }
      return;
    case kMemberChoice: return MemberChoiceStep(o);
    case kNoFurther: return SayThenWhenClosed(o, 15, kChooseAgain);
    case kLevelTooLow: return SayThenWhenClosed(o, 14, kChooseAgain);
    case kChooseAgain:
      if (o->step2 == 0) {
        ShowMessage(13, 0);
        o->step2 = 1;
      } else if (TakeScriptSignal()) {
        // Returns to member choice the same way as the offer's cancel does, with 1 as
        // SetScreenStep's third argument.
        SetScreenStep(o, kMemberChoice, 1);
        focusWindow = DOJO_MEMBER_WINDOW;
      }
      return;
    case kOffer: return OfferStep(o);
    case kAfterChange: return AfterChangeStep(o);
    default: return;
  }
}

}  // namespace KS_EDITION_NS
