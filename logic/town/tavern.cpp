/*
 * Runs the tavern screen. EnterTavern loads the town's tavern picture and messages, then spawns a
 * background object and the tavern object. RunTavern steps the tavern object each frame through
 * opening, menus and leaving. In the menus, step2 picks the sub-step: the main menu leads to the
 * people list, and a person leads to a single talk line, a gift or a scripted conversation. Each
 * of these ends back at the menu or at leaving. kTaverns supplies the row for gState.tavernSet,
 * and talkFlags track who must still be talked to.
 */
#include "logic/town/tavern.h"

#include <algorithm>

#include "host/start/pad.h"
#include "logic/core/game_state.h"
#include "logic/render/picture.h"
#include "logic/render/screen_fade.h"
#include "logic/text/messages.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"
#include "logic/town/item_rules.h"
#include "logic/town/screen_common.h"
#include "logic/town/speech_panels.h"
#include "logic/town/town_entries.h"
#include "logic/town/town_menu.h"
#include "logic/town/town_talks.h"

namespace KS_EDITION_NS {

namespace {

enum TavernStep : u16 { kTavernOpening = 0, kTavernMenus = 1, kTavernLeave = 99 };
enum TavernMenuStep : u16 { kTavernOpen = 0, kTavernMenu = 1, kTavernPeople = 2, kTavernTalk = 3, kTavernMore = 4 };

constexpr int kTavernFirstPicture = 366;
constexpr int kTavernWaitFrames = 30;
constexpr int kTavernMenuX = TAVERN_MENU_PLACE.x, kTavernMenuY = TAVERN_MENU_PLACE.y;
constexpr int kTavernParkedX = -180, kTavernParkedY = 20;
constexpr int kPeopleX = 124, kPeopleParkedY = 266;
constexpr int kTavernExitX = kJapanese ? -100 : -120;
constexpr u8 kTopTalkBox = 2;  // message box 2: layout 5, the top panel

// A gift: the person's portrait (another when the gift applies), the items
// of which any stops the gift, the items all of which it needs, and its lines.
struct Gift {
  s16 portrait, givingPortrait;
  u8 stops[2];
  u8 needs[5];  // 0 ends the list; none: always
  u8 hasLine, giftLine, item, boxLine;
  s16 elseLine;  // -1: the second test always passes
};
// Rows are indexed by the portrait field of Giver entries; ChooseGiftPerson also derives the gift
// index from a row's address in this array.
constexpr Gift kGifts[4] = {
    {687, 687, {70, 76}, {}, 61, 59, 70, 60, -1},
    {688, 682, {71, 77}, {97}, 65, 63, 71, 64, 62},
    {689, 689, {73, 79}, {98, 99, 100}, 69, 67, 73, 68, 66},
    {639, 639, {75, 81}, {76, 77, 78, 79, 80}, 74, 72, 75, 73, 71},
};

enum PersonKind : u8 { kNobody, kTalks, kGives, kBartenderTalk };
struct Person {
  PersonKind kind;
  s16 portrait;  // kGives: the gift 0..3
  u8 line;
};
// For kTalks, portrait is a picture id and line a message line; Giver stores a gift index in
// portrait instead.
constexpr Person Talker(int portrait, int line) { return {kTalks, static_cast<s16>(portrait), static_cast<u8>(line)}; }
constexpr Person Giver(int gift) { return {kGives, static_cast<s16>(gift), 0}; }
constexpr Person kBartender{kBartenderTalk, 0, 0};

enum TavernTalk : u8 { kNoTalk, kLeaveTalk0, kLeaveTalk2 };

struct TavernRow {
  const char* people;  // the list, "Quit" last
  u8 lines;
  s16 boxY, listY;
  Person persons[4];
  u8 mustTalk;  // persons 1..mustTalk are asked for before leaving
  s16 reminderPortrait;
  u8 reminderLine;
  TavernTalk leaveTalk;
  u8 leaveTown;
  u8 leaveUpTo;  // townIndex is set only while it is this or less
};

// In each row, lines counts the entries of people, and persons holds lines - 1 of them because the
// last list line is Quit. A leaveUpTo of 255 lets every townIndex up to 255 be replaced on
// leaving.
constexpr TavernRow kTaverns[TAVERN_COUNT] = {
    {"#81\n#82\n#84\n#85\n#87", 5, 66, 66, {Talker(590, 0), Talker(591, 1), Talker(592, 2), Talker(593, 3)}, 4, 15, 4, kLeaveTalk0, 4, 255},
    {"#81\n#82\n#84\n#85\n#87", 5, 66, 66, {Talker(590, 13), Talker(596, 14), Talker(597, 15), Talker(598, 16)}, 0, 0, 0, kNoTalk, 5, 255},
    {"#81\n#83\n#85\n#87", 4, 75, 75, {Talker(599, 17), Talker(600, 18), Talker(601, 19)}, 3, 8, 20, kLeaveTalk2, 8, 255},
    {"#81\n#83\n#85\n#84\n#87", 5, 66, 66, {Talker(599, 25), Talker(602, 26), Talker(601, 27), Giver(0)}, 0, 0, 0, kNoTalk, 10, 255},
    {"#81\n#83\n#85\n#82\n#87", 5, 66, 66, {Talker(605, 28), Talker(607, 29), Talker(606, 30), Giver(1)}, 0, 0, 0, kNoTalk, 11, 10},
    {"#81\n#85\n#83\n#84\n#87", 5, 66, 66, {kBartender, Talker(610, 34), Talker(611, 35), Talker(612, 36)}, 4, 1, 37, kNoTalk, 15, 255},
    {"#81\n#82\n#84\n#87", 4, 74, 66, {Talker(614, 38), Talker(615, 39), Talker(616, 40)}, 0, 0, 0, kNoTalk, 17, 255},
    {"#81\n#83\n#85\n#87", 4, 74, 66, {Talker(618, 41), Talker(619, 42), Talker(620, 43)}, 0, 0, 0, kNoTalk, 18, 255},
    {"#81\n#85\n#84\n#83\n#87", 5, 66, 66, {Talker(622, 44), Talker(623, 45), Talker(624, 46), Giver(2)}, 0, 0, 0, kNoTalk, 20, 19},
    {"#81\n#83\n#85\n#87", 4, 74, 66, {Talker(626, 47), Talker(627, 48), Talker(628, 49)}, 0, 0, 0, kNoTalk, 25, 24},
    {"#81\n#83\n#84\n#87", 4, 66, 66, {Talker(630, 50), Talker(631, 51), Talker(632, 52)}, 0, 0, 0, kNoTalk, 29, 255},
    {"#81\n#83\n#84\n#85\n#87", 5, 66, 66, {Talker(630, 53), Talker(633, 54), Talker(634, 55), Talker(690, 70)}, 0, 0, 0, kNoTalk, 31, 255},
    {"#81\n#83\n#85\n#86\n#87", 5, 66, 66, {Talker(635, 56), Talker(636, 57), Talker(637, 58), Giver(3)}, 0, 0, 0, kNoTalk, 32, 255},
};

// ---- conversations ----------------------------------------------------------------

constexpr TalkAct TavernAct(TalkOp op, int a = 0, int b = 0) { return {op, static_cast<s16>(a), static_cast<s16>(b)}; }
// Message line m typed with layout l (3..6).
constexpr TalkAct TavernSay(int line, int layout) { return TavernAct(TALK_MSG, line, layout - 3); }
constexpr TalkAct kTavernPark = TavernAct(TALK_MENU_AWAY);
constexpr TalkAct kTavernShowTop = TavernAct(TALK_SHOW_TOP);
constexpr TalkAct kTavernPair = TavernAct(TALK_PAIR);

// Each beat fires when its trigger is met and then runs its acts in order. TavernSay stores layout
// - 3 as the box, and ShowMessage adds 3 back: TavernSay(5, 5) gives box 2, layout 5, the top
// panel.
constexpr TalkBeat kTavern0Leave[] = {
    {TALK_NOW, {kTavernPark, kTavernShowTop, TavernAct(TALK_TOP, 595)}},
    {TALK_AFTER_30, {TavernAct(TALK_MUSIC, 16, 0x21D), TavernSay(5, 5)}},
    {TALK_CLOSED, {kTavernPair, TavernAct(TALK_BOTTOM, 4), TavernSay(6, 4)}},
    {TALK_CLOSED, {TavernAct(TALK_BOTTOM, 8), TavernSay(7, 4)}},
    {TALK_CLOSED, {TavernSay(8, 6)}},
    {TALK_CLOSED, {TavernAct(TALK_BOTTOM, 15), TavernSay(9, 4)}},
    {TALK_CLOSED, {TavernSay(10, 3)}},
    {TALK_CLOSED, {TavernAct(TALK_BOTTOM, 12), TavernSay(11, 4)}},
    {TALK_CLOSED, {TavernAct(TALK_BOTTOM, 1), TavernSay(12, 4)}},
    {TALK_CLOSED, {TavernAct(TALK_END)}},
};
constexpr TalkBeat kTavern2Leave[] = {
    {TALK_NOW, {kTavernPark, kTavernShowTop, TavernAct(TALK_TOP, 599)}},
    {TALK_AFTER_30, {TavernSay(21, 5)}},
    {TALK_CLOSED, {kTavernPair, TavernAct(TALK_BOTTOM, 1), TavernSay(22, 4)}},
    {TALK_CLOSED, {TavernSay(23, 3)}},
    {TALK_CLOSED, {TavernSay(24, 4)}},
    {TALK_CLOSED, {TavernAct(TALK_END)}},
};
// Unlike the leave conversations, this one ends by hiding both panels and returning to the menu.
constexpr TalkBeat kBartenderBeats[] = {
    {TALK_NOW, {kTavernPark, kTavernShowTop, TavernAct(TALK_TOP, 609)}},
    {TALK_AFTER_30, {TavernSay(31, 5)}},
    {TALK_CLOSED, {kTavernPair, TavernAct(TALK_BOTTOM, 1), TavernSay(32, 4)}},
    {TALK_CLOSED, {TavernSay(33, 3)}},
    {TALK_CLOSED, {TavernAct(TALK_HIDE_BOTH), TavernAct(TALK_MENU_BACK)}},
};

// The count comes from the array type, so a beat list and its length always match.
template <std::size_t N>
constexpr Talk TalkOf(const TalkBeat (&beats)[N]) {
  return {beats, static_cast<int>(N)};
}

TavernScreen* TavernView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<TavernScreen>(o, where); }
// A tavernSet above the last row falls back to the last row.
const TavernRow& TavernOf() { return kTaverns[std::min<int>(gState.tavernSet, TAVERN_COUNT - 1)]; }

void ParkTavernMenus() {
  MoveWindow(TAVERN_MENU_WINDOW, kTavernParkedX, kTavernParkedY);
  MoveWindow(TAVERN_PEOPLE_WINDOW, kPeopleX, kPeopleParkedY);
}

void BackToTavernMenu(GameObject* o) {
  MoveWindow(TAVERN_MENU_WINDOW, kTavernMenuX, kTavernMenuY);
  focusWindow = TAVERN_MENU_WINDOW;
  o->step2 = kTavernMenu;
}

// The speaker of a talk takes the top panel.
void StartTalk(GameObject* o, s16 portrait, u8 line, u16 subStep) {
  // waitFrames is left alone; callers set it first, and StepTalkLine or StepGift count it down
  // from there.
  TavernScreen* t = TavernView(o);
  ParkTavernMenus();
  ShowPortraitPanel(PANEL_TOP);
  OpenPortraitBox(portrait, PANEL_TOP);
  t->talkLine = line;
  t->phase = 0;
  o->step2 = subStep;
}

void PerformTavernAct(GameObject* o, const TalkAct& act) {
  switch (act.op) {
    case TALK_MENU_AWAY: ParkTavernMenus(); return;
    case TALK_SHOW_TOP: ShowPortraitPanel(PANEL_TOP); return;
    case TALK_TOP: OpenPortraitBox(act.a, PANEL_TOP); return;
    case TALK_BOTTOM: OpenPortraitBox(act.a, PANEL_BOTTOM); return;
    case TALK_PAIR:
      PairPortraitPanel(PANEL_TOP);
      PairPortraitPanel(PANEL_BOTTOM);
      return;
    case TALK_HIDE_BOTH:
      HidePortraitPanel(PANEL_TOP);
      HidePortraitPanel(PANEL_BOTTOM);
      return;
    case TALK_MSG: ShowMessage(act.a, static_cast<u8>(act.b)); return;
    case TALK_MUSIC: PlayMusicTrack(act.a, static_cast<u16>(act.b)); return;
    case TALK_MENU_BACK: BackToTavernMenu(o); return;
    case TALK_END: SetScreenStep(o, kTavernLeave); return;
    default: return;
  }
}

// Runs at most one beat per call. The beat at phase waits on its trigger; then phase advances and
// waitFrames restarts at 0 before the acts run. Once phase reaches count, nothing more happens.
void StepTavernTalk(GameObject* o, const Talk& talk) {
  TavernScreen* t = TavernView(o);
  if (t->phase >= talk.count) return;
  const TalkBeat& beat = talk.beats[t->phase];
  if (!TalkTriggerMet(&t->waitFrames, beat.when)) return;
  ++t->phase;
  t->waitFrames = 0;
  for (const TalkAct& act : beat.acts) PerformTavernAct(o, act);
}

// ---- gifts --------------------------------------------------------------------------

bool GiftApplies(const Gift& g) {
  // Zero entries are skipped, so an empty needs list always applies, and any missing item fails
  // it.
  for (u8 item : g.needs)
    if (item && !PartyHasItem(item)) return false;
  return true;
}

void ChooseGiftPerson(GameObject* o, const Gift& g) {
  if (PartyHasItem(g.stops[0]) || PartyHasItem(g.stops[1])) return StartTalk(o, g.portrait, g.hasLine, kTavernTalk);
  if (GiftApplies(g)) {
    TavernScreen* t = TavernView(o);
    t->more = TAVERN_MORE_GIFT;
    // This is a pointer difference, so g must be an element of kGifts.
    t->gift = static_cast<u8>(&g - kGifts);
    return StartTalk(o, g.givingPortrait, g.giftLine, kTavernMore);
  }
  StartTalk(o, g.portrait, static_cast<u8>(g.elseLine), kTavernTalk);
}

void StepGift(GameObject* o, const Gift& g) {
  TavernScreen* t = TavernView(o);
  switch (t->phase) {
    case 0:
      // Phase 0 waits out waitFrames (30, set by PeopleAnswer) before typing the gift line.
      if (!CountDown(&t->waitFrames)) return;
      ShowMessage(g.giftLine, kTopTalkBox);
      t->phase = 1;
      return;
    case 1:
      // Waits for the text window to set the flag that ShowMessage cleared.
      if (!gState.textWindowFlags[0]) return;
      // A full depot count takes no more; the box still says what was given.
      DepotAdd(g.item);
      OpenTextBox(TAVERN_GIFT_WINDOW, 0, 150, TAVERN_GIFT_PLACE.width, TAVERN_GIFT_PLACE.height, TAVERN_GIFT_PLACE.x,
                  TAVERN_GIFT_PLACE.y, 0, 0);
      PrintWindowText(12, 160, 25, 2, 0, MessageText(g.boxLine));
      OpenWindowDefault(TAVERN_GIFT_WINDOW);
      t->phase = 2;
      return;
    default:
      // Phase 2 holds the gift box until the answer button, then returns to the menu.
      if (!PadAnswerPressed2()) return;
      CloseWindow(TAVERN_GIFT_WINDOW);
      HidePortraitPanel(PANEL_TOP);
      BackToTavernMenu(o);
      return;
  }
}

// ---- the menus ----------------------------------------------------------------------

void OpenTavernMenu() {
  const TextBoxPlace& box = TAVERN_MENU_BOX;
  OpenTextBox(TAVERN_MENU_WINDOW, box.textX, 200, box.width, TAVERN_MENU_PLACE.height, 366, kTavernMenuY, 0, 2);
  PrintWindowText(box.printX, 211, kJapanese ? 10 : 20, 3, 0, TavernMenuText());
  OpenWindowDefault(TAVERN_MENU_WINDOW);
  MoveWindow(TAVERN_MENU_WINDOW, kTavernMenuX, kTavernMenuY);
  focusWindow = TAVERN_MENU_WINDOW;
}

ScreenBox PeopleBox(const TavernRow& row) {
  // The height gives one 18-pixel line per entry plus 18, so 5 lines give 108.
  return {kPeopleX, row.listY, TAVERN_PEOPLE_BOX.width, 18 * row.lines + 18};
}

void OpenPeopleList(const TavernRow& row) {
  const ScreenBox b = PeopleBox(row);
  const TextBoxPlace& box = TAVERN_PEOPLE_BOX;
  OpenTextBox(TAVERN_PEOPLE_WINDOW, box.textX, 0, b.width, b.height, 424, row.boxY, 0, row.lines);
  PrintWindowText(box.printX, 10, kJapanese ? 10 : 20, 3, 0, row.people);
  // The cursor is restored from townMenuState[0], which RunTavern keeps up to date while the list
  // has focus.
  OpenWindowAt(TAVERN_PEOPLE_WINDOW, gState.townMenuState[0]);
  MoveWindow(TAVERN_PEOPLE_WINDOW, b.x, b.y);
}

bool AnyTalkLeft(const TavernScreen* t) {
  // A flag of 1 marks a person in the first mustTalk slots who has not been picked yet.
  return std::any_of(std::begin(t->talkFlags), std::end(t->talkFlags), [](u8 f) { return f == 1; });
}

void MenuAnswer(GameObject* o, const TavernRow& row) {
  TavernScreen* t = TavernView(o);
  // WindowAnswer packs the window id in its high byte and the chosen line in its low byte; answers
  // for other windows are ignored.
  if (WindowAnswer >> 8 != TAVERN_MENU_WINDOW) return;
  const int line = WindowAnswer & 0xFF;
  if (line == 1) {  // "Talk to"
    MoveWindow(TAVERN_MENU_WINDOW, TAVERN_MENU_TALKING_PLACE.x, TAVERN_MENU_TALKING_PLACE.y);
    OpenPeopleList(row);
    focusWindow = TAVERN_PEOPLE_WINDOW;
    t->phase = 0;
    o->step2 = kTavernPeople;
    return;
  }
  if (line != 2 && line != kCancel) return;
  // Rows with no required people leave at once. Otherwise, a remaining flag brings the reminder
  // talk after a 30-frame wait.
  if (row.mustTalk == 0) return SetScreenStep(o, kTavernLeave);
  t->waitFrames = kTavernWaitFrames;
  t->phase = 0;
  if (AnyTalkLeft(t)) {
    focusWindow = 0;
    return StartTalk(o, row.reminderPortrait, row.reminderLine, kTavernTalk);
  }
  // Once everyone has been talked to, rows without a leave conversation leave directly; the others
  // play it from its first beat with no wait.
  if (row.leaveTalk == kNoTalk) return SetScreenStep(o, kTavernLeave);
  t->waitFrames = 0;
  t->more = TAVERN_MORE_LEAVE;
  o->step2 = kTavernMore;
}

void PeopleAnswer(GameObject* o, const TavernRow& row) {
  TavernScreen* t = TavernView(o);
  // This is set on every frame the list waits, so any talk begun here starts its countdown at 30.
  t->waitFrames = kTavernWaitFrames;
  if (WindowAnswer >> 8 != TAVERN_PEOPLE_WINDOW) return;
  const int line = WindowAnswer & 0xFF;
  if (line == kCancel || line == row.lines) {  // "Quit"
    ParkTavernMenus();
    return BackToTavernMenu(o);
  }
  if (line < 1 || line > row.lines) return;
  const Person& p = row.persons[line - 1];
  // Picking a person clears that person's flag, whether or not the person was required.
  t->talkFlags[line - 1] = 0;
  focusWindow = 0;
  switch (p.kind) {
    case kTalks: return StartTalk(o, p.portrait, p.line, kTavernTalk);
    case kGives: return ChooseGiftPerson(o, kGifts[p.portrait]);
    // The bartender talk starts at beat 0 with no wait, since its first beat is TALK_NOW.
    case kBartenderTalk:
      t->more = TAVERN_MORE_BARTENDER;
      t->phase = 0;
      t->waitFrames = 0;
      o->step2 = kTavernMore;
      return;
    default: return;
  }
}

void StepTalkLine(GameObject* o) {
  TavernScreen* t = TavernView(o);
  if (t->phase == 0) {
    if (!CountDown(&t->waitFrames)) return;
    ShowMessage(t->talkLine, kTopTalkBox);
    t->phase = 1;
    return;
  }
  if (!gState.textWindowFlags[0]) return;
  HidePortraitPanel(PANEL_TOP);
  BackToTavernMenu(o);
}

// Sub-step 4: the gift being given, the bartender's conversation, or the
// conversation before leaving.
void StepMore(GameObject* o, const TavernRow& row) {
  const TavernScreen* t = TavernView(o);
  switch (t->more) {
    // The % 4 keeps the index inside kGifts.
    case TAVERN_MORE_GIFT: return StepGift(o, kGifts[t->gift % 4]);
    case TAVERN_MORE_BARTENDER: return StepTavernTalk(o, TalkOf(kBartenderBeats));
    // TAVERN_MORE_LEAVE and any other value play a leave conversation: rows with kLeaveTalk0 get
    // kTavern0Leave, and the rest get kTavern2Leave.
    default: return StepTavernTalk(o, row.leaveTalk == kLeaveTalk0 ? TalkOf(kTavern0Leave) : TalkOf(kTavern2Leave));
  }
}

void MenusStep(GameObject* o) {
  TavernScreen* t = TavernView(o);
  const TavernRow& row = TavernOf();
  switch (o->step2) {
    case kTavernOpen:
      OpenTavernMenu();
      // Required people are slots 0..mustTalk-1; for example, mustTalk 3 flags three slots and
      // leaves the fourth at 0.
      for (int i = 0; i < 4; ++i) t->talkFlags[i] = i < row.mustTalk ? 1 : 0;
      o->step2 = kTavernMenu;
      return;
    case kTavernMenu: return MenuAnswer(o, row);
    case kTavernPeople: return PeopleAnswer(o, row);
    case kTavernTalk: return StepTalkLine(o);
    case kTavernMore: return StepMore(o, row);
    default: return;
  }
}

void LeaveTavern(GameObject* o) {
  TavernScreen* t = TavernView(o);
  switch (o->step2) {
    case 0:
      // Gives the menu 20 frames to slide to kTavernExitX before the fade.
      t->waitFrames = 20;
      focusWindow = 0;
      MoveWindow(TAVERN_MENU_WINDOW, kTavernExitX, kTavernMenuY);
      o->step2 = 1;
      return;
    case 1:
      if (!CountDown(&t->waitFrames)) return;
      FadeScreenOut(2, 6);
      FadeScreenOut(2, 6);
      // talkFlags[0] is reused as the 50-frame countdown after the fade; the talk flags are not
      // read while leaving.
      t->talkFlags[0] = 50;
      o->step2 = 2;
      return;
    case 2: {
      if (!CountDown(&t->talkFlags[0])) return;
      const TavernRow& row = TavernOf();
      // Example with row 4 (leaveUpTo 10, leaveTown 11): townIndex 10 becomes 11, while 12 stays
      // 12.
      if (gState.townIndex <= row.leaveUpTo) gState.townIndex = row.leaveTown;
      LeaveForState(kTownAgain);
      // Step 3 has no case, so the object idles after asking for the state change.
      o->step2 = 3;
      return;
    }
    default: return;
  }
}

}  // namespace

// Answers nullptr for a set outside 0..TAVERN_COUNT-1.
const char* TavernPeopleText(int set) { return set >= 0 && set < TAVERN_COUNT ? kTaverns[set].people : nullptr; }

// Unlike TavernPeopleText, this clamps the set, so it always answers a row.
ScreenBox TavernPeopleBox(int set) { return PeopleBox(kTaverns[std::clamp(set, 0, TAVERN_COUNT - 1)]); }

// "Talk to", "Leave bar".
const char* TavernMenuText() {
  return kJapanese ? "\x98\x62\x82\xb5\x82\xa9\x82\xaf\x82\xe9\n\x8e\xf0\x8f\xea\x82\xf0\x8f\x6f\x82\xe9" : "#79\n#80";
}

void EnterTavern() {
  // Runs once per entry: only while secondary is 0, which it then increments.
  if (gState.secondary != 0) return;
  ClearObjects();
  SetFieldDisAndRate(1);
  gInputLocked = 1;
  LoadImageFile(kTavernFirstPicture + TownRow(gState.townIndex));
  // The background is spawned first, so gLastObject ends on the tavern object.
  gLastObject = SpawnObject();
  gLastObject->kind = KIND_BACKGROUND_PICTURE;
  gLastObject = SpawnObject();
  gLastObject->kind = KIND_TAVERN;
  LoadMessageFile(TAVERN_MESSAGE_FILE, gMessageText, &gMessageTable);
  gState.secondary += 1;
  PointAtScreenMessages();
}

void RunTavern(GameObject* o) {
  TavernScreen* t = TavernView(o);
  // Set every frame to match the 18-pixel lines that PeopleBox sizes the list for.
  gWindowLinePitch = 18;
  gWindowCursorTop = 10;
  // Stores the 0-based cursor line, so OpenPeopleList reopens the list on the same person.
  if (focusWindow == TAVERN_PEOPLE_WINDOW) gState.townMenuState[0] = static_cast<u8>(WindowLine(TAVERN_PEOPLE_WINDOW) - 1);
  switch (o->step) {
    case kTavernOpening:
      if (o->step2 == 0) {
        gState.townMenuState[0] = 0;
        FadeScreenIn(2, 10);
        OpenSpeechPanel(PANEL_TOP);
        OpenSpeechPanel(PANEL_BOTTOM);
        // Waits 29 frames for the fade and panels before the menus step begins.
        t->waitFrames = 29;
        o->step2 = 1;
      } else if (CountDown(&t->waitFrames)) {
        SetScreenStep(o, kTavernMenus);
      }
      return;
    case kTavernMenus: return MenusStep(o);
    case kTavernLeave: return LeaveTavern(o);
    default: return;
  }
}

}  // namespace KS_EDITION_NS
