/*
 * Shows a region's travel map, with a list of its places and a marker on the highlighted place,
 * and starts the chosen town or story scene. EnterDestinationMenu loads the map picture of
 * gState.destinationScene and spawns a background object and a menu object. RunDestinationMenu
 * fades in, opens the camp menu and waits until subMenuOpen drops to 0. It then follows the place
 * list, and each frame it writes the highlighted place to gState.destination and draws the marker
 * there. An answer looks up the scene's outcome for that line and sets gState.townIndex or
 * gState.scene along with destinationExitState; a cancel goes back to the camp menu. The leave
 * step fades the music and exits into destinationExitState.
 */
#include "logic/town/destination_menu.h"

#include <algorithm>
#include <cstring>

#include "host/start/pad.h"
#include "logic/units/party_roster.h"
#include "logic/combat/levels.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/service_trace.h"
#include "logic/render/picture.h"
#include "logic/render/screen_fade.h"
#include "logic/render/sprites.h"
#include "logic/sound/sound_driver.h"
#include "logic/sound/sound_loaders.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"
#include "logic/town/camp_menu.h"
#include "logic/town/screen_common.h"
#include "logic/town/town_entries.h"
#include "logic/town/town_menu.h"

namespace KS_EDITION_NS {

// Indexed by place number, which is a list's base plus the cursor line minus 1.
constinit const MarkerPoint DestinationMarkerTable[DESTINATION_MARKERS] = {
    {37, 147},  {39, 102},  {115, 108}, {201, 118}, {236, 157}, {290, 173}, {223, 206}, {160, 49},  {148, 84},
    {181, 99},  {176, 123}, {208, 102}, {120, 156}, {241, 146}, {196, 121}, {153, 110}, {90, 175},  {176, 193},
    {146, 155}, {180, 126}, {274, 111}, {246, 72},  {119, 196}, {85, 168},  {158, 126}, {166, 70},  {207, 43},
    {89, 79},   {278, 56},  {177, 53},  {131, 101}, {86, 143},  {76, 194},
};

// Written by DestListStep just before it moves to kDestLeave, and read by the leave step's
// StepExitFade.
u8 destinationExitState;

namespace {

// kDestLeave is 99, apart from the steps that run in sequence.
enum DestinationStep : u16 { kDestFirstFrame = 0, kDestCamp = 1, kDestList = 2, kDestLeave = 99 };
enum DestinationListStep : u16 { kDestOpenList = 0, kDestFollow = 1 };

constexpr int kTravelTrack = 0;
constexpr u16 kTravelMusic = 0x216;
constexpr u16 kDestMusicFadeOut = 32;
constexpr int kDestLinePitch = 18;
constexpr int kDestFirstTextY = 11;
constexpr int kDestRightX = kJapanese ? 180 : 124;  // the boxes on the right of the map
constexpr int kDestLeftX = DESTINATION_LEFT_X;
constexpr int kDestBoxWidth = kJapanese ? 120 : 176;
constexpr int kDestColumns = kJapanese ? 10 : 20;
constexpr int kDestMaxLines = 7;

// One print call: one place name, or a group of names a line each.
struct DestNameGroup {
  // One group can fill several list lines; OpenPlaceList moves down by one line for each '#' in
  // the text.
  const char* text;  // "#NN" references, "\n" between the names of a group
  u8 colour;
};

enum DestOutcomeKind : u8 { kDestNoOutcome, kDestToTown, kDestToStory };
struct DestOutcome {
  DestOutcomeKind kind;
  u8 value;  // townIndex or scene
};

// `lines` is the number of selectable lines, and outcomes[answer - 1] gives what each line does.
// Entries past the given groups and outcomes are value-initialised, so the group list ends at a
// null text and unused outcomes count as none.
struct SceneList {
  u8 scene;
  u8 base;   // the place of line 1
  u8 lines;
  bool right;   // the box at the right of the map (else at x 10)
  s16 y;
  bool moving;  // jumps to the left edge from line 4 on
  u8 lineGap;
  DestNameGroup groups[kDestMaxLines];
  DestOutcome outcomes[kDestMaxLines];  // by line
};

// DT, DS and DN keep the table rows short.
constexpr DestOutcome DT(int town) { return {kDestToTown, static_cast<u8>(town)}; }
constexpr DestOutcome DS(int scene) { return {kDestToStory, static_cast<u8>(scene)}; }
constexpr DestOutcome DN{kDestNoOutcome, 0};

// Scenes 14 and 17, and 23 to 25, and 73 and 74 print the same names.
#define KS_LIST_14 {"#33", 1}, {"#34", 0}, {"#35\n#36", 1}, {"#37", 0}
#define KS_LIST_23 {"#38", 0}, {"#39\n#40", 1}, {"#41", 0}
#define KS_LIST_73 {"#60", 0}, {"#61\n#62", 1}, {"#34", 0}

constexpr SceneList kSceneLists[] = {
    {11, 0, 2, true, 16, false, 3, {{"#33", 1}, {"#34", 0}}, {DN, DT(0)}},
    {12, 0, 3, true, 16, false, 3, {{"#33", 1}, {"#34\n#35", 0}}, {DN, DT(5), DS(8)}},
    {13, 0, 4, true, 16, false, 3, {{"#33", 1}, {"#34", 0}, {"#35", 1}, {"#36", 0}}, {DN, DT(5), DN, DS(11)}},
    {14, 0, 5, true, 16, true, 3, {KS_LIST_14}, {DN, DT(5), DN, DN, DT(6)}},
    {15, 0, 6, true, 16, true, 3, {{"#33", 1}, {"#34", 0}, {"#35\n#36", 1}, {"#37\n#68", 0}},
     {DN, DT(5), DN, DN, DT(9), DS(15)}},
    {16, 0, 7, true, 16, true, 3, {{"#33", 1}, {"#34", 0}, {"#35\n#36", 1}, {"#37", 0}, {"#68", 1}, {"#69", 0}},
     {DN, DT(5), DN, DN, DT(10), DN, DS(17)}},
    {17, 0, 5, true, 16, true, 3, {KS_LIST_14}, {DN, DT(5), DN, DN, DT(7)}},
    // The Japanese edition prints scene 21's two names as one text.
    {21, 7, 2, false, 166, false, 3, {{kJapanese ? "#38\n#39" : "#38", 0}, {kJapanese ? nullptr : "#39", 0}},
     {DT(11), DS(21)}},
    {22, 7, 3, false, 148, false, 3, {{"#38", 0}, {"#39", 1}, {"#40", 0}}, {DT(11), DN, DS(24)}},
    {23, 7, 4, false, 130, false, 3, {KS_LIST_23}, {DT(11), DN, DN, DS(27)}},
    {24, 7, 4, false, 130, false, 3, {KS_LIST_23}, {DT(11), DN, DN, DS(29)}},
    {25, 7, 4, false, 130, false, 3, {KS_LIST_23}, {DT(11), DN, DN, DS(32)}},
    {31, 11, 2, false, 16, false, 3, {{"#42", 1}, {"#43", 0}}, {DN, DT(13)}},
    {32, 11, 2, false, 16, false, 3, {{"#42\n#43", 0}}, {DS(38), DT(16)}},
    {41, 13, 2, false, 16, false, 3, {{"#44\n#45", 0}}, {DT(17), DS(43)}},
    {42, 13, 3, false, 16, false, 3, {{"#44", 0}, {"#45", 1}, {"#46", 0}}, {DT(17), DN, DS(46)}},
    {43, 13, 4, false, 16, false, 3, {{"#44", 0}, {"#45\n#46", 1}, {"#47", 0}}, {DT(17), DN, DN, DS(47)}},
    {51, 17, 2, false, 16, false, 3, {{"#48\n#49", 0}}, {DT(19), DS(55)}},
    {52, 17, 3, false, 16, false, 3, {{"#48", 0}, {"#49", 1}, {"#50", 0}}, {DT(19), DN, DT(20)}},
    {53, 17, 5, false, 16, false, 3, {{"#48", 0}, {"#49", 1}, {"#50", 0}, {"#51", 1}, {"#52", 0}},
     {DT(19), DN, DT(24), DN, DS(65)}},
    {61, 22, 2, true, 16, false, 3, {{"#53", 1}, {"#54", 0}}, {DN, DT(25)}},
    {62, 22, 3, true, 16, false, 3, {{"#53", 1}, {"#54\n#55", 0}}, {DN, DT(26), DS(71)}},
    {63, 22, 4, false, 16, false, 3, {{"#53", 1}, {"#54", 0}, {"#55", 1}, {"#56", 0}}, {DN, DT(26), DN, DT(27)}},
    {64, 22, 5, true, 120, false, 3, {{"#53", 1}, {"#54", 0}, {"#55", 1}, {"#56\n#57", 0}},
     {DN, DT(26), DN, DT(30), DS(74)}},
    {65, 22, 6, true, 102, false, 3, {{"#53", 1}, {"#54", 0}, {"#55", 1}, {"#56", 0}, {"#57", 1}, {"#58", 0}},
     {DN, DT(26), DN, DT(31), DN, DS(77)}},
    {66, 22, 6, true, 102, false, 3, {{"#53", 1}, {"#54", 0}, {"#55", 1}, {"#56", 0}, {"#57\n#58", 1}},
     {DN, DT(26), DN, DS(78)}},
    {67, 22, 7, true, 84, false, 3, {{"#53", 1}, {"#54", 0}, {"#55\n#56\n#57\n#58", 1}, {"#59", 0}},
     {DN, DT(26), DN, DN, DN, DN, DS(82)}},
    {71, 29, 2, false, 174, false, 2, {{"#60\n#61", 0}}, {DT(32), DS(84)}},
    {72, 29, 3, false, 156, false, 3, {{"#60", 0}, {"#61", 1}, {"#62", 0}}, {DT(32), DN, DS(85)}},
    {73, 29, 4, true, 138, false, 3, {KS_LIST_73}, {DT(32), DN, DN, DS(90)}},
    {74, 29, 4, true, 138, false, 3, {KS_LIST_73}, {DT(32), DN, DN, DS(92)}},
};
#undef KS_LIST_14
#undef KS_LIST_23
#undef KS_LIST_73

const SceneList* DestListOf(int scene) {
  // A linear search; a scene that is not listed yields nullptr.
  for (const SceneList& l : kSceneLists)
    if (l.scene == scene) return &l;
  return nullptr;
}

struct ScenePicture {
  u8 first, last;
  s16 file;
};
// Each entry covers the scenes from first to last inclusive; for example, scenes 23 to 25 share
// file 318.
constexpr ScenePicture kScenePictures[] = {
    {11, 11, 310}, {12, 12, 311}, {13, 13, 312}, {14, 14, 313}, {17, 17, 313}, {15, 15, 314}, {16, 16, 315},
    {21, 21, 316}, {22, 22, 317}, {23, 25, 318}, {31, 32, 319}, {41, 41, 320}, {42, 42, 321}, {43, 43, 322},
    {51, 51, 323}, {52, 52, 324}, {53, 53, 325}, {61, 61, 326}, {62, 62, 327}, {63, 63, 328}, {64, 64, 329},
    {65, 66, 330}, {67, 67, 331}, {71, 71, 332}, {72, 72, 333}, {73, 74, 334},
};

// Counts the names in a group by its '#' marks; a null text counts 0.
int DestNameCount(const char* text) { return text ? static_cast<int>(std::count(text, text + std::strlen(text), '#')) : 0; }

DestinationMenu* DestView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<DestinationMenu>(o, where); }

ScreenBox PlaceListBox(const SceneList& l) {
  // The height leaves one line pitch to spare. Example: 3 lines give 18 * 3 + 18 = 72.
  return {l.right ? kDestRightX : kDestLeftX, l.y, kDestBoxWidth, kDestLinePitch * l.lines + kDestLinePitch};
}

void OpenPlaceList(const SceneList& l) {
  const ScreenBox b = PlaceListBox(l);
  OpenTextBox(DESTINATION_WINDOW, 0, 0, b.width, b.height, b.x, b.y, 0, l.lines);
  int line = 0;
  // Stops at the first group without text.
  for (const DestNameGroup& g : l.groups) {
    if (!g.text) break;
    PrintWindowText(12, kDestFirstTextY + kDestLinePitch * line, kDestColumns, l.lineGap, g.colour, g.text);
    line += DestNameCount(g.text);
  }
  // A saved place outside this scene's lines opens the list on its first line.
  const int first = gState.destination - l.base;
  gState.townMenuState[0] = static_cast<u8>(first >= 0 && first < l.lines ? first : 0);
  OpenWindow(DESTINATION_WINDOW, 0, 1, 0, 1, 0, gState.townMenuState[0]);
}

void DrawDestinationMarker() {
  const int d = gState.destination;
  // A place of 33 or more centres the marker on 0, 0.
  const int cx = d < DESTINATION_MARKERS ? DestinationMarkerTable[d].x : 0;
  const int cy = d < DESTINATION_MARKERS ? DestinationMarkerTable[d].y : 0;
  const s16 x = static_cast<s16>(cx - DESTINATION_MARKER_HALF), y = static_cast<s16>(cy - DESTINATION_MARKER_HALF);
  const s16 right = static_cast<s16>(cx + DESTINATION_MARKER_HALF), bottom = static_cast<s16>(cy + DESTINATION_MARKER_HALF);
  // The trace is recorded even when there is no primitive buffer to draw into.
  TraceService("DrawDestinationMarker", {DESTINATION_MARKER_SPRITE, x, y, right, bottom});
  if (!gPrimBuffer) return;
  // A record drawn through and left free.
  GameObject* o = BorrowScratchRecord();
  SpriteDrawFields* s = Drawn(o);
  s->spriteId = DESTINATION_MARKER_SPRITE;
  s->depthBias = DESTINATION_MARKER_DEPTH;
  s->x = x;
  s->y = y;
  s->right = right;
  s->bottom = bottom;
  DrawFlatSprite(gPrimBuffer->ot, o);
}

void DestListStep(GameObject* o) {
  // Every frame, the highlighted line becomes gState.destination, a moving list is repositioned
  // and the marker is redrawn.
  const SceneList* l = DestListOf(gState.destinationScene);
  if (!l) return;  // only the camp menu works in a scene without a list
  if (o->step2 == kDestOpenList) {
    OpenPlaceList(*l);
    o->step2 = kDestFollow;
  } else {
    const int line = WindowLine(DESTINATION_WINDOW);
    gState.destination = static_cast<u8>(l->base + line - 1);
    if (l->moving) MoveWindow(DESTINATION_WINDOW, line <= 3 ? kDestRightX : kDestLeftX, DESTINATION_MOVED_Y);
    if (WindowAnswer >> 8 == DESTINATION_WINDOW) {
      const int answer = WindowAnswer & 0xFF;
      if (answer == kCancel) {
        // Stores the cursor as a 0-based line before the camp menu reopens.
        gState.townMenuState[0] = static_cast<u8>(line - 1);
        SetScreenStep(o, kDestCamp);
        return;
      }
      // An answer outside 1..lines counts as no outcome. Such lines leave the list open and still
      // draw the marker.
      const DestOutcome out = answer >= 1 && answer <= l->lines ? l->outcomes[answer - 1] : DN;
      if (out.kind == kDestToTown) {
        gState.townIndex = out.value;
        destinationExitState = static_cast<u8>(kTownState);
      } else if (out.kind == kDestToStory) {
        gState.scene = out.value;
        destinationExitState = static_cast<u8>(kStoryState);
      }
      // A chosen outcome returns before the marker is drawn on that frame.
      if (out.kind != kDestNoOutcome) {
        SetScreenStep(o, kDestLeave);
        return;
      }
    }
  }
  DrawDestinationMarker();
}

}  // namespace

bool PlaceListOf(int destinationScene, PlaceList* list) {
  // False for a scene without a list, and *list is then left unchanged.
  const SceneList* l = DestListOf(destinationScene);
  if (!l) return false;
  *list = {PlaceListBox(*l), l->base, l->lines, l->moving};
  return true;
}

int DestinationPicture(int destinationScene) {
  // Returns the file of the first range that contains the scene, or 0 when no range does.
  for (const ScenePicture& p : kScenePictures)
    if (destinationScene >= p.first && destinationScene <= p.last) return p.file;
  return 0;
}

void EnterDestinationMenu() {
  // Runs only while secondary is 0, and the increment at the end stops repeated entries.
  if (gState.secondary != 0) return;
  // The travel music restarts only if the primary state was already kDestinationState before it is
  // set below.
  if (gState.primary == kDestinationState) {
    PlayMusicTrack(kTravelTrack, kTravelMusic);
  }
  gState.primary = kDestinationState;
  ClearObjects();
  for (int member = 1; member <= PARTY_MEMBER_COUNT; ++member) RefreshRosterUnit(member);
  SetFieldDisAndRate(1);
  gInputLocked = 1;
  // A scene without a map picture loads no file.
  if (const int picture = DestinationPicture(gState.destinationScene)) LoadImageFile(picture);
  // The background object is spawned before the menu object.
  gLastObject = SpawnObject();
  gLastObject->kind = KIND_BACKGROUND_PICTURE;
  gLastObject = SpawnObject();
  gLastObject->kind = KIND_DESTINATION_MENU;
  gState.secondary += 1;
}

void RunDestinationMenu(GameObject* o) {
  // Sets the list's 18-pixel line pitch and cursor top at the start of every frame, before any
  // step draws.
  gWindowLinePitch = kDestLinePitch;
  gWindowCursorTop = 10;
  switch (o->step) {
    case kDestFirstFrame:
      gState.townMenuState[0] = 0;
      FadeScreenIn(2, 10);
      focusWindow = DESTINATION_WINDOW;
      SetScreenStep(o, kDestCamp);
      // The first frame goes straight on to open the camp menu.
      [[fallthrough]];
    case kDestCamp:
      if (o->step2 == 0) {
        OpenCampMenu();
        o->step2 = 1;
      } else if (subMenuOpen == 0) {
        SetScreenStep(o, kDestList);
        focusWindow = DESTINATION_WINDOW;
      }
      return;
    case kDestList: return DestListStep(o);
    case kDestLeave:
      // The music fade is issued only on the first frame of leaving.
      if (o->step2 == 0) {
        focusWindow = 0;
        IssueSoundCommand(kDestMusicFadeOut);
      }
      return StepExitFade(o, &DestView(o)->exitFrames, destinationExitState);
    default: return;
  }
}

}  // namespace KS_EDITION_NS
