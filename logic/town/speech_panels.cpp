/*
 * Drives the two speech panels, each a box window whose frame window has the next id (65/66 top,
 * 67/68 bottom). OpenSpeechPanel opens both windows of a panel off screen, and OpenPortraitBox
 * reopens the box and points a portrait object at it. Show, Hide and Pair only move a panel's two
 * windows together, and ShowMessage types a message line into a panel. The item tests read the
 * game state's item table and the party roster.
 */
#include "logic/town/speech_panels.h"
#include "logic/town/screen_common.h"

#include <cstring>

#include "logic/units/party_roster.h"
#include "logic/core/game_state.h"
#include "logic/core/service_trace.h"
#include "logic/text/portraits.h"
#include "logic/text/text_window.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kShopWindow = 52;
constexpr int kPanelTextY[2] = {0, 100};
constexpr int kPanelHiddenBoxY[2] = {-390, 540};
constexpr s16 kFollowOffset[2][2] = {{-100, -24}, {116, -24}};
constexpr int kBoxLayout = 3;

// Any nonzero position is the bottom panel.
int BoxWindow(int position) { return position ? BOTTOM_PANEL_BOX : TOP_PANEL_BOX; }

// Relies on each frame window id being its box id plus one, so both windows land on the same y.
void MovePanel(int position, int y) {
  const int box = BoxWindow(position);
  MoveWindow(box, PANEL_BOX_X, y);
  MoveWindow(box + 1, PANEL_FRAME_X, y);
}

// The first box window (kind 5) with that id.
GameObject* FindBoxWindow(int windowId) {
  // Scans the whole pool in order and answers the first match, or nullptr when none matches.
  for (GameObject& o : ObjectPool)
    if (o.kind == KIND_OWNED_WINDOW && ObjectView<ListWindow>(&o)->windowId == windowId) return &o;
  return nullptr;
}

}  // namespace

GameObject* OpenPortraitBox(s16 spriteId, u8 position) {
  TraceService("OpenPortraitBox", {spriteId, position});
  const int pos = position ? 1 : 0;
  OpenTextBox(BoxWindow(pos), 0, kPanelTextY[pos], PANEL_WIDTH, PANEL_HEIGHT, PANEL_BOX_X, kPanelHiddenBoxY[pos], 1, 0);

  // One portrait per panel: a second speaker takes over the first one's object.
  Portrait* p = TakeBoxFace(pos);
  if (!p) {
    GameObject* o = SpawnObjectTop();
    // A full pool yields the dummy, which is answered without setting any fields.
    if (IsDummyObject(o)) return o;
    p = ObjectView<Portrait>(o);
  }
  p->step = 0;
  p->step2 = 0;
  p->kind = KIND_PORTRAIT;
  p->box = static_cast<u8>(pos);
  p->portraitId = spriteId;
  p->followOffset[0] = kFollowOffset[pos][0];
  p->followOffset[1] = kFollowOffset[pos][1];
  // In the shop the portrait follows window 52 instead of the panel box.
  p->follow = FindBoxWindow(gState.primary == kShopState ? kShopWindow : BoxWindow(pos));
  return AsObject(p);
}

void ShowMessage(s16 line, u8 box) {
  // The flags are cleared before the window opens, so callers that poll textWindowFlags[0]
  // afterwards see only what the new window sets.
  std::memset(gState.textWindowFlags, 0, sizeof gState.textWindowFlags);
  OpenTextWindow(kBoxLayout + box, line, 128);
}

void OpenSpeechPanel(int position) {
  if (position == PANEL_TOP) {
    OpenTextBox(TOP_PANEL_BOX, 0, 0, PANEL_WIDTH, PANEL_HEIGHT, PANEL_BOX_X, -390, 1, 0);
    OpenWindowEx(TOP_PANEL_BOX, 0, 1, 50, 0, 0);
    OpenWindowEx(TOP_PANEL_FRAME, 0, 1, 50, 0, 0);
  } else {
    OpenTextBox(BOTTOM_PANEL_BOX, 0, 100, PANEL_WIDTH, PANEL_HEIGHT, PANEL_BOX_X, 540, 1, 0);
    OpenWindowEx(BOTTOM_PANEL_BOX, 0, 1, 50, 0, 0);
    OpenWindowEx(BOTTOM_PANEL_FRAME, 0, 1, 50, 0, 0);
  }
}

void ShowPortraitPanel(int position) { MovePanel(position, PANEL_SHOWN_Y); }

void HidePortraitPanel(int position) { MovePanel(position, position ? BOTTOM_PANEL_HIDDEN_Y : TOP_PANEL_HIDDEN_Y); }

void PairPortraitPanel(int position) {
  if (position) MovePanel(position, BOTTOM_PANEL_PAIRED_Y);
  else MovePanel(position, gState.primary == kTownState ? TOP_PANEL_PAIRED_Y_TOWN : TOP_PANEL_PAIRED_Y);
}

int PartyCarriesItem(int item) {
  // Roster slots 1..PARTY_MEMBER_COUNT are scanned, so slot 0 is never checked; absent members are
  // skipped.
  for (int m = 1; m <= PARTY_MEMBER_COUNT; ++m) {
    const PartyMember& p = PartyRoster[m];
    if (p.present && (p.carriedItems[0] == item || p.carriedItems[1] == item)) return 1;
  }
  return 0;
}

int PartyHasItem(int item) {
  // Ids outside the item table skip it and fall through to the carried test.
  if (item >= 0 && item < ITEM_TABLE_SIZE && gState.itemTable[item] != 0) return 1;
  return PartyCarriesItem(item);
}

}  // namespace KS_EDITION_NS
