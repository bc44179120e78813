/*
 * Runs the town screen. EnterTown loads the town's messages, picture and portrait sprites, then
 * spawns a background-picture object and a town-menu object. RunTownMenu steps that object through
 * a fade-in, the town's arrival conversation, the camp menu, the town menu and a leave step. A
 * menu line either leaves for another primary state through gState.state7 or starts a
 * conversation. StepTalk advances a conversation at most one beat per frame, and Perform carries
 * out each act of that beat. TownRow maps a townIndex to one of ten rows, and that row picks the
 * picture, the portrait record and the Japanese name box.
 */
#include "logic/town/town_menu.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "host/start/pad.h"
#include "logic/units/party_roster.h"
#include "logic/combat/levels.h"
#include "logic/render/unit_sprites.h"
#include "logic/core/game_state.h"
#include "logic/sound/sound_loaders.h"
#include "logic/render/picture.h"
#include "logic/render/screen_fade.h"
#include "logic/sound/sound_driver.h"
#include "logic/text/messages.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"
#include "logic/town/camp_menu.h"
#include "logic/town/screen_common.h"
#include "logic/town/speech_panels.h"
#include "logic/town/town_entries.h"
#include "logic/town/town_talks.h"

namespace KS_EDITION_NS {

// EnterTown copies the row of TownRow(townIndex) into sprite slots 24..36, so each row lists 13
// ids. A 0 leaves its slot at the 0 the fill put there.
constinit const u16 TownRecord[TOWN_RECORD_ROWS][TOWN_RECORD_SPRITES] = {
    {589, 594, 17, 590, 591, 592, 593, 595, 4, 12, 596, 597, 598},
    {589, 604, 599, 600, 601, 602, 603, 687, 0, 0, 0, 0, 0},
    {589, 608, 67, 62, 69, 60, 605, 607, 606, 688, 682, 0, 0},
    {589, 613, 74, 73, 609, 610, 611, 612, 0, 0, 0, 0, 0},
    {589, 617, 614, 615, 616, 0, 0, 0, 0, 0, 0, 0, 0},
    {589, 621, 81, 4, 618, 619, 620, 0, 0, 0, 0, 0, 0},
    {589, 625, 18, 19, 17, 5, 4, 622, 623, 624, 689, 0, 0},
    {589, 629, 626, 627, 628, 0, 0, 0, 0, 0, 0, 0, 0},
    {589, 691, 24, 25, 28, 4, 565, 630, 631, 632, 633, 634, 690},
    {589, 638, 635, 636, 637, 639, 0, 0, 0, 0, 0, 0, 0},
};

namespace {

// No step 1 or 2 is ever set; the first frame falls straight through into kArrival.
enum TownStep : u16 { kTownFirstFrame = 0, kArrival = 3, kCamp = 4, kMenu = 5, kTownLeave = 99 };
enum MenuSubStep : u16 { kTownOpenList = 0, kTownWaitAnswer = 1, kLineTalk = 2, kLeavingTalk = 3 };

constexpr int kFirstPicture = 340;
// LeaveStep issues this sound command on the leave step's first frame, unless KeepsMusic holds for
// the next state.
constexpr u16 kMusicFadeOut = 32;
// TALK_MENU_AWAY moves the menu window to this x while a conversation plays; a negative x puts it
// left of the screen. TALK_MENU_BACK returns it to kMenuX, kMenuY.
constexpr int kMenuAwayX = kJapanese ? -150 : -200;
constexpr int kMenuX = 10;
constexpr int kMenuY = 10;

// Any index past 32 reads as 32 and a negative one as 0; for example, 40 gives 32.
constexpr int ClampedTown(int townIndex) { return std::clamp(townIndex, 0, LAST_TOWN); }

// ---- tables by townIndex ---------------------------------------------------------

// First townIndex of each town row.
constexpr int kRowStarts[TOWN_RECORD_ROWS] = {0, 6, 11, 13, 17, 18, 20, 25, 27, 32};

struct TownMusic {
  u8 track;  // music track row
  u16 word;  // its sequence command
};
// Picks the music by town row. Rows 2 and 4 (indices 11, 12 and 17) share a track, and rows 5 and
// 9 (18, 19 and 32) share the default. Because of the clamp, any index above 32 also gets the
// default.
constexpr TownMusic MusicOf(int townIndex) {
  switch (ClampedTown(townIndex)) {
    case 0: case 1: case 2: case 3: case 4: case 5: return {16, 0x210};
    case 6: case 7: case 8: case 9: case 10: return {21, 0x215};
    case 11: case 12: case 17: return {14, 0x20E};
    case 13: case 14: case 15: case 16: return {19, 0x213};
    case 20: case 21: case 22: case 23: case 24: return {17, 0x211};
    case 25: case 26: return {18, 0x212};
    case 27: case 28: case 29: case 30: case 31: return {20, 0x214};
    default: return {15, 0x20F};  // 18, 19 and 32
  }
}

// The Japanese edition's town-name box, by town row: string-table entry,
// box width and screen x.
struct TownName {
  const char* text;
  s16 width;
  s16 x;
};
// Indexed by town row; OpenTownName prints it only when kJapanese is set.
constexpr TownName kTownNames[TOWN_RECORD_ROWS] = {
    {"#34", 120, 178}, {"#37", 96, 204}, {"#38", 88, 208},  {"#43", 112, 182}, {"#44", 88, 208},
    {"#48", 112, 182}, {"#50", 120, 178}, {"#54", 120, 178}, {"#56", 88, 208}, {"#60", 120, 178},
};

// The town menu's line lists: "#63" Shop, "#64" Dojo, "#65" Tavern, "#66"
// Leave Town, "#67" Leave Village, "#70".."#75" places in the town.
struct MenuList {
  const char* text;
  // Must equal the number of entries in text: MenuStep accepts answers 1..lines and reads
  // row.lines[line - 1], which holds at most 6.
  u8 lines;
  // Grows by 18 per line: 4, 5 and 6 lines give 90, 108 and 126, that is 18 × (lines + 1).
  s16 boxHeight;
};
// Entries 1..8 are picked by MenuRow::list, and each ends in a leave line ("#66" or "#67"). Menu
// line n runs the row's lines[n - 1]. For example, town 7 uses list 3 ("#63 #64 #65 #66"), so its
// lines run Shop, Dojo, Tavern(2) and LeaveTo(4, 17).
constexpr MenuList kMenuLists[] = {
    {"", 0, 0},
    {"#63\n#64\n#65\n#70\n#66", 5, 108},
    {"#63\n#64\n#65\n#70\n#71\n#66", 6, 126},
    {"#63\n#64\n#65\n#66", 4, 90},
    {"#63\n#64\n#65\n#72\n#66", 5, 108},
    {"#63\n#64\n#65\n#67", 4, 90},
    {"#63\n#64\n#65\n#73\n#66", 5, 108},
    {"#63\n#64\n#65\n#73\n#74\n#66", 6, 126},
    {"#63\n#64\n#65\n#73\n#75\n#66", 6, 126},
};

// Narrows both arguments to s16; Perform later reads them as act.a and act.b.
constexpr TalkAct Act(TalkOp op, int a = 0, int b = 0) { return {op, static_cast<s16>(a), static_cast<s16>(b)}; }
constexpr TalkAct Tavern(int set) { return Act(TALK_TAVERN, set); }
constexpr TalkAct LineTalk(int line, int speaker) { return Act(TALK_LINE_TALK, line, speaker); }
constexpr TalkAct kLeaveTalk = Act(TALK_LEAVE_TALK);

struct MenuRow {
  u8 list;  // index into kMenuLists; 0: the town never shows its menu
  // Entries past the list's line count are never read.
  TalkAct lines[6];
};

// Lines 1 and 2 are the shop and the dojo unless a row says otherwise.
constexpr MenuRow Row(int list, TalkAct l3, TalkAct l4 = {}, TalkAct l5 = {}, TalkAct l6 = {}) {
  return {static_cast<u8>(list), {Act(TALK_SHOP), Act(TALK_DOJO), l3, l4, l5, l6}};
}

// Towns this function leaves unset keep list 0 and never show a menu. These are 0, 2, 6, 13, 15,
// 19, 20, 25, 27 and 29, exactly the towns TownArrivalTalk has a conversation for, so their
// arrival must move the game on.
constexpr std::array<MenuRow, LAST_TOWN + 1> BuildMenuRows() {
  std::array<MenuRow, LAST_TOWN + 1> t{};
  t[1] = Row(1, LineTalk(1, 1), Act(TALK_STORY, 3, 12), LineTalk(2, 1));
  t[3] = Row(1, Tavern(0), LineTalk(4, 1), LineTalk(2, 1));
  // Town 4 is built without Row because its first two lines are not the shop and the dojo.
  t[4] = {2, {LineTalk(5, 1), LineTalk(5, 1), LineTalk(5, 1), LineTalk(6, 1), Story(4), LineTalk(5, 1)}};
  t[5] = Row(1, Tavern(1), LineTalk(7, 1), LeaveAtLeast(1, 12));
  t[7] = Row(3, Tavern(2), LeaveTo(4, 17));
  t[8] = Row(4, LineTalk(10, 1), Story(14), LineTalk(11, 15));
  t[9] = Row(4, LineTalk(12, 1), LineTalk(13, 1), LeaveTo(4, 15));
  t[10] = Row(3, Tavern(3), LeaveTo(4, 16));
  t[11] = Row(5, Tavern(4), LeaveAtLeast(7, 21));
  // kLeaveTalk appears only for towns 12 and 18, the only towns TownLeaveTalk has a conversation
  // for.
  t[12] = Row(5, Tavern(4), kLeaveTalk);
  t[14] = Row(3, Tavern(5), LineTalk(22, 1));
  t[16] = Row(3, LineTalk(29, 71), LeaveTo(12, 32));
  t[17] = Row(5, Tavern(6), LeaveAtLeast(13, 41));
  t[18] = Row(3, Tavern(7), kLeaveTalk);
  t[21] = Row(6, Tavern(8), Story(57), LineTalk(40, 1));
  t[22] = Row(7, Tavern(8), LineTalk(41, 1), Story(60), LineTalk(42, 1));
  t[23] = Row(8, LineTalk(43, 4), LineTalk(44, 1), Story(63), LineTalk(43, 4));
  t[24] = Row(6, Tavern(8), LineTalk(41, 1), LeaveTo(19, 53));
  t[26] = Row(5, Tavern(9), LeaveAtLeast(23, 62));
  t[28] = Row(5, Tavern(10), LineTalk(52, 1));
  t[30] = Row(5, LineTalk(5, 1), LeaveTo(25, 64));
  t[31] = Row(5, Tavern(11), LeaveTo(25, 65));
  t[32] = Row(3, Tavern(12), LeaveAtLeast(29, 71));
  return t;
}
constexpr std::array<MenuRow, LAST_TOWN + 1> kMenuRows = BuildMenuRows();

TownMenu* View(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<TownMenu>(o, where); }

// ---- conversations ------------------------------------------------------------------

void LeaveTown(GameObject* o, u32 next) {
  // LeaveStep reads this state back and enters it once the exit fade ends.
  gState.state7 = next;
  SetScreenStep(o, kTownLeave);
}

void RaiseDestinationScene(int scene) {
  // Only ever raises the scene. With destinationScene at 15 and scene 12, it stays 15.
  gState.destinationScene = static_cast<u8>(std::max<int>(gState.destinationScene, scene));
}

// Carries out one act of a beat; the outcomes change the step.
void Perform(GameObject* o, const TalkAct& act) {
  // An act that changes the step (menu back, set town, story, leave) ends the conversation,
  // because StepTalk compares the step after each act.
  TownMenu* m = View(o);
  const s16 a = act.a, b = act.b;
  switch (act.op) {
    // TALK_GIVEN takes the portrait that ChooseLine stored for TALK_LINE_TALK, so the single
    // kMenuTalk serves every line talk.
    case TALK_TOP: OpenPortraitBox(a == TALK_GIVEN ? static_cast<s16>(m->talkPortrait) : a, PANEL_TOP); return;
    case TALK_BOTTOM: OpenPortraitBox(a, PANEL_BOTTOM); return;
    case TALK_SHOW_TOP: ShowPortraitPanel(PANEL_TOP); return;
    case TALK_PAIR:
      PairPortraitPanel(PANEL_TOP);
      PairPortraitPanel(PANEL_BOTTOM);
      return;
    case TALK_PAIR_BOTTOM: PairPortraitPanel(PANEL_BOTTOM); return;
    case TALK_HIDE_TOP: HidePortraitPanel(PANEL_TOP); return;
    case TALK_HIDE_BOTTOM: HidePortraitPanel(PANEL_BOTTOM); return;
    case TALK_HIDE_BOTH:
      HidePortraitPanel(PANEL_TOP);
      HidePortraitPanel(PANEL_BOTTOM);
      return;
    // TALK_GIVEN likewise takes the message line stored by ChooseLine.
    case TALK_MSG: ShowMessage(a == TALK_GIVEN ? static_cast<s16>(m->talkLine) : a, static_cast<u8>(b)); return;
    case TALK_SOUND: IssueSoundCommand(static_cast<u16>(a)); return;
    // Clearing focusWindow keeps the menu from answering while the conversation plays.
    case TALK_MENU_AWAY:
      MoveWindow(TOWN_MENU_WINDOW, kMenuAwayX, kMenuY);
      focusWindow = 0;
      return;
    // Resetting talkPhase to 0 lets the next line talk start from its first beat. StepTalk has
    // already advanced talkPhase, so this 0 stands.
    case TALK_MENU_BACK:
      MoveWindow(TOWN_MENU_WINDOW, kMenuX, kMenuY);
      SetScreenStep(o, kMenu, kTownWaitAnswer);
      focusWindow = TOWN_MENU_WINDOW;
      m->talkPhase = 0;
      return;
    // Only the index and step change; nothing is reloaded. After town 0's arrival sets town 1, the
    // camp menu opens and town 1's menu follows.
    case TALK_SET_TOWN:
      gState.townIndex = static_cast<u8>(a);
      SetScreenStep(o, kCamp);
      return;
    case TALK_STORY:
      gState.scene = static_cast<u8>(a);
      return LeaveTown(o, static_cast<u32>(b));
    case TALK_LEAVE:
      gState.destination = static_cast<u8>(a);
      gState.destinationScene = static_cast<u8>(b);
      return LeaveTown(o, kDestinationState);
    // A negative a keeps the current destination (kArrival19 passes -1), and the scene is only
    // raised, never lowered.
    case TALK_LEAVE_AT_LEAST:
      if (a >= 0) gState.destination = static_cast<u8>(a);
      RaiseDestinationScene(b);
      return LeaveTown(o, kDestinationState);
    default: return;
  }
}

// One frame of a conversation: the next beat, when its trigger is met,
// acts; one beat a frame at most.
void StepTalk(GameObject* o, const Talk& talk) {
  TownMenu* m = View(o);
  // Once every beat has run, each call returns at once until an act has changed the step.
  if (m->talkPhase >= talk.count) return;
  const TalkBeat& beat = talk.beats[m->talkPhase];
  // Timed triggers count in waitFrames, one per call.
  if (!TalkTriggerMet(&m->waitFrames, beat.when)) return;
  // This is advanced before the acts run, so an act that resets talkPhase (TALK_MENU_BACK) keeps
  // its 0.
  ++m->talkPhase;
  // The next timed beat counts its frames from this beat.
  m->waitFrames = 0;
  const u16 step = o->step, subStep = o->step2;
  for (const TalkAct& act : beat.acts) {
    Perform(o, act);
    // The remaining acts of the beat are skipped, so they cannot act on the new step.
    if (o->step != step || o->step2 != subStep) return;  // an outcome ended the conversation
  }
}

// ---- steps -------------------------------------------------------------------------

void OpenTownName() {
  const int row = TownRow(gState.townIndex);
  const TownName& n = kTownNames[row];
  const ScreenBox b = TownNameBox(row);
  const TextBoxPlace box = TownNamePrintBox(row);
  OpenTextBox(TOWN_NAME_WINDOW, box.textX, 200, b.width, b.height, b.x, b.y, 0, 0);
  PrintWindowText(box.printX, 211, 20, 2, 0, n.text);
  OpenWindowEx(TOWN_NAME_WINDOW, 0, 1, 100, 0, 0);
}

void OpenMenuList(const MenuList& list) {
  const TextBoxPlace& box = TOWN_MENU_BOX;
  // list.lines gives the window its number of selectable lines.
  OpenTextBox(TOWN_MENU_WINDOW, box.textX, 0, box.width, list.boxHeight, kMenuX, kMenuY, 0, list.lines);
  PrintWindowText(box.printX, 11, kJapanese ? 10 : 20, 2, 0, list.text);
  // The camp menu's list-window defaults (pitch 17, cursor top 10) are
  // still in force and match the 17-pixel lines of the print.
  OpenWindowAt(TOWN_MENU_WINDOW, gState.townMenuState[0]);
  focusWindow = TOWN_MENU_WINDOW;
}

// Shop, dojo, tavern and leave lines go through LeaveTown. The line talk and leave talk stay on
// step kMenu with a new sub-step.
void ChooseLine(GameObject* o, const TalkAct& act) {
  TownMenu* m = View(o);
  switch (act.op) {
    case TALK_SHOP:
      focusWindow = 0;
      return LeaveTown(o, kShopState);
    case TALK_DOJO:
      focusWindow = 0;
      return LeaveTown(o, kDojoState);
    case TALK_TAVERN:
      // The tavern screen reads gState.tavernSet to pick which tavern to show.
      gState.tavernSet = static_cast<u8>(act.a);
      return LeaveTown(o, kTavernState);
    case TALK_LINE_TALK:
      // kMenuTalk's TALK_GIVEN acts read the line and portrait stored here.
      m->talkLine = static_cast<u8>(act.a);
      m->talkPortrait = static_cast<u16>(act.b);
      m->talkPhase = 0;
      focusWindow = 0;
      return SetScreenStep(o, kMenu, kLineTalk);
    case TALK_LEAVE_TALK:
      // focusWindow is left alone here because kLeave12 and kLeave18 open with TALK_MENU_AWAY,
      // which clears it.
      m->talkPhase = 0;
      return SetScreenStep(o, kMenu, kLeavingTalk);
    default:  // the story and leaving acts
      return Perform(o, act);
  }
}

void MenuStep(GameObject* o) {
  const int town = ClampedTown(gState.townIndex);
  const MenuRow& row = kMenuRows[town];
  if (row.list == 0) return;  // such a town is left by its arrival before the menu
  const MenuList& list = kMenuLists[row.list];
  switch (o->step2) {
    case kTownOpenList:
      OpenMenuList(list);
      o->step2 = kTownWaitAnswer;
      return;
    case kTownWaitAnswer: {
      if (WindowAnswer >> 8 != TOWN_MENU_WINDOW) return;
      const int line = WindowAnswer & 0xFF;
      if (line == kCancel) {
        // The camp menu opens again; the list then reopens on this line.
        gState.townMenuState[0] = static_cast<u8>(WindowLine(TOWN_MENU_WINDOW) - 1);
        CloseWindow(TOWN_MENU_WINDOW);
        return SetScreenStep(o, kCamp);
      }
      // Answers outside 1..lines are ignored and the step keeps waiting.
      if (line >= 1 && line <= list.lines) ChooseLine(o, row.lines[line - 1]);
      return;
    }
    case kLineTalk: return StepTalk(o, TownMenuTalk());
    // Only towns 12 and 18 have a leave conversation; for any other town the empty Talk leaves
    // StepTalk doing nothing.
    case kLeavingTalk: return StepTalk(o, TownLeaveTalk(town));
    default: return;
  }
}

// The shop, the tavern, the dojo, the camp items and two story steps keep
// the town's music playing.
bool KeepsMusic(u32 next) {
  if (next == kShopState || next == kTavernState || next == kDojoState || next == kCampItemState) return true;
  // Of the story state, only scenes 57 and 14 keep the music.
  return next == kStoryState && (gState.scene == 57 || gState.scene == 14);
}

void LeaveStep(GameObject* o) {
  // SetScreenStep(o, kTownLeave) starts step2 at 0, as with kCamp, so this runs on the leave
  // step's first frame.
  if (o->step2 == 0) {
    focusWindow = 0;
    if (!KeepsMusic(gState.state7)) IssueSoundCommand(kMusicFadeOut);
  }
  // StepExitFade counts the fade in exitFrames and then enters gState.state7.
  StepExitFade(o, &View(o)->exitFrames, gState.state7);
}

}  // namespace

int TownRow(int townIndex) {
  const int town = ClampedTown(townIndex);
  int row = 0;
  while (row + 1 < TOWN_RECORD_ROWS && kRowStarts[row + 1] <= town) ++row;
  return row;
}

// Town 19 gives row 5, so picture 345.
int TownPicture(int townIndex) { return kFirstPicture + TownRow(townIndex); }

const char* TownMenuListText(int list) {
  return list >= 1 && list < static_cast<int>(std::size(kMenuLists)) ? kMenuLists[list].text : nullptr;
}

const char* TownNameText(int row) { return row >= 0 && row < TOWN_RECORD_ROWS ? kTownNames[row].text : nullptr; }

// List 0, the towns with no menu, also gets the empty box.
ScreenBox TownMenuBox(int list) {
  if (list < 1 || list >= static_cast<int>(std::size(kMenuLists))) return {};
  return {kMenuX, kMenuY, TOWN_MENU_BOX.width, kMenuLists[list].boxHeight};
}

ScreenBox TownNameBox(int row) {
  if (row < 0 || row >= TOWN_RECORD_ROWS) return {};
  return {kTownNames[row].x, 16, kTownNames[row].width, 36};
}

TextBoxPlace TownNamePrintBox(int row) {
  // Row 0's width stands in for any row out of range.
  return {256, kTownNames[row >= 0 && row < TOWN_RECORD_ROWS ? row : 0].width, 264};
}

// The sequence command is issued only after WaitMusicTrack returns for the newly set track.
void PlayMusicTrack(int track, u16 word) {
  IssueSoundCommand(3);  // stop the music
  SetMusicTrack(track);
  WaitMusicTrack();
  IssueSoundCommand(word);
}

void PlayTownMusic() {
  const TownMusic music = MusicOf(gState.townIndex);
  PlayMusicTrack(music.track, music.word);
}

void EnterTown() {
  // Set-up runs once per entry: gState.secondary is raised at the end, so later calls return here.
  if (gState.secondary != 0) return;
  gState.noLoadAnim = 1;
  gState.townMenuState[0] = 0;
  ClearObjects();
  for (int member = 1; member <= PARTY_MEMBER_COUNT; ++member) RefreshRosterUnit(member);
  SetFieldDisAndRate(1);
  gInputLocked = 1;
  LoadMessageFile(TOWN_MESSAGE_FILE, gMessageText, &gMessageTable);
  PointAtScreenMessages();
  // gState.primary is read before the next line overwrites it. Only an entry in the town state
  // starts the music; a return through state 20 skips it.
  if (gState.primary == kTownState) PlayTownMusic();
  LoadImageFile(TownPicture(gState.townIndex));
  gState.primary = kTownState;
  gLastObject = SpawnObject();
  gLastObject->kind = KIND_BACKGROUND_PICTURE;
  gLastObject = SpawnObject();
  gLastObject->kind = KIND_TOWN_MENU;
  // The town's people take the per-screen sprite slots.
  u16* slots = gState.spriteSlots + TOWN_SPRITE_SLOT;
  // All 26 slots from 24 are cleared before the 13 record ids go in, so slots 37..49 end at 0.
  std::fill(slots, slots + 26, 0);
  std::copy(std::begin(TownRecord[TownRow(gState.townIndex)]), std::end(TownRecord[TownRow(gState.townIndex)]),
            slots);
  LoadUnitSprites();
  gState.secondary += 1;
  gState.noLoadAnim = 0;
}

void RunTownMenu(GameObject* o) {
  switch (o->step) {
    // The fall-through lets the arrival's first beat run on this same frame.
    case kTownFirstFrame:
      FadeScreenIn(2, 10);
      OpenSpeechPanel(PANEL_TOP);
      OpenSpeechPanel(PANEL_BOTTOM);
      if (kJapanese) OpenTownName();
      SetScreenStep(o, kArrival);
      [[fallthrough]];
    case kArrival: {
      const Talk arrival = TownArrivalTalk(ClampedTown(gState.townIndex));
      // A town with no arrival conversation goes straight to the camp menu.
      if (arrival.count == 0) return SetScreenStep(o, kCamp);
      // Each arrival's last act (SetTown, Story or LeaveAtLeast) changes the step and ends this
      // step.
      return StepTalk(o, arrival);
    }
    case kCamp:
      // The camp menu is opened once; the town menu follows when subMenuOpen drops to 0 after the
      // camp menu closes.
      if (o->step2 == 0) {
        OpenCampMenu();
        o->step2 = 1;
      } else if (subMenuOpen == 0) {
        SetScreenStep(o, kMenu);
      }
      return;
    case kMenu: return MenuStep(o);
    case kTownLeave: return LeaveStep(o);
    default: return;
  }
}

}  // namespace KS_EDITION_NS
