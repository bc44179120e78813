/*
 * Tests the portrait code: a panel opening and closing with its two windows and tail, one face per
 * box, the texture page, u, v and palette a face takes from the sprite slot holding its picture,
 * mirrored bottom faces, the mouth driven by `gState.portraitFlag`, seeded blinking, tail quads
 * aimed at the speaker, and faces tied to a window or fixed in place. The fixture clears the
 * objects, the game state, the slot palettes (40 + slot) and the blend pages (0x100 + column),
 * then sets the geometry, so a drawn palette or page names its slot or column. Nothing moves until
 * `Frame` runs the objects once, and tests with several cases call `SetUp` again for each.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/render/unit_sprites.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/render/sprite_tables.h"
#include "logic/text/portraits.h"
#include "logic/text/text_boxes.h"
#include "logic/text/windows.h"
#include "tests/logic/render/ot_capture.h"

// Renames the fixture per edition, so each edition's build reports its own test names.
#define Portraits KS_EDITION_NAME(Portraits)

namespace KS_EDITION_NS {
namespace {

constexpr u16 kPicture = 321;

// For a mirrored sprite `right` is less than `x`, as the bottom-face cases show.
std::vector<int> RectOf(const GameObject* o) {
  const SpriteDrawFields* d = ObjectView<SpriteDrawFields>(o);
  return {d->x, d->y, d->right, d->bottom};
}

class Portraits : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearAllObjects();
    std::memset(&gState, 0, sizeof gState);
    // Palette 40 + i lets a test read back which slot a face took its palette from: slot 55 shows
    // as 95.
    for (int i = 0; i < SLOT_PALETTE_COUNT; ++i) gSlotPalettes[i] = static_cast<u8>(40 + i);
    for (int p = 0; p < TPAGE_COLUMNS; ++p) gBlendTpages[0][p] = static_cast<s16>(0x100 + p);
    std::memset(SlotSpriteRects, 0, sizeof SlotSpriteRects);
    InitGeom();
    SetGeomOffset(160, 120);
    SetGeomScreen(512);
    CameraAtDepth(128);  // the world origin at depth 512: a geometry point (x, y, 0) shows at (160 + x, 120 + y)
  }
  static void Frame() {
    // Starting a capture frame first gives each frame a fresh ordering table for `CaptureOt` to
    // read.
    StartCaptureFrame();
    RunObjects();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The page column and u, v a sprite id points at.
  static std::vector<int> Pointed(int sprite) {
    // The page a sprite holds must be the blend page of its recorded column, or the column and u,
    // v returned would not describe what is drawn.
    EXPECT_EQ(gSpriteTpages[sprite], gBlendTpages[0][gSpriteTpageIndex[sprite]]) << "sprite " << sprite;
    return {gSpriteTpageIndex[sprite], SpriteRect[sprite].u, SpriteRect[sprite].v};
  }
};

TEST_F(Portraits, ABoxOpensWithItsFaceAndTailAndClosesWithThem) {
  for (int bottom : {0, 1}) {
    SCOPED_TRACE(bottom ? "bottom" : "top");
    // `TEST_F` runs `SetUp` once, so each side resets the world itself.
    SetUp();
    GameObject* speaker = SpawnObject();
    speaker->kind = KIND_SPRITE_OBJECT;
    GameObject* tail = OpenPortraitPanel(speaker, bottom, 0);
    // The top box uses windows 65 and 66, the bottom box 67 and 68.
    const int id = bottom ? 67 : 65;
    for (int w : {id, id + 1}) {
      const ListWindow* win = FindListWindow(w);
      ASSERT_NE(win, nullptr) << w;
      EXPECT_EQ(win->depthBias, 3);
      EXPECT_EQ(win->blendMode, 1);
      EXPECT_EQ(win->animCounter, 25) << "the palette";
    }
    EXPECT_EQ((std::vector<int>{gWindowPosX[id], gWindowPosX[id + 1], gWindowPosY[id]}),
              (std::vector<int>{12, 252, bottom ? 161 : 16}));
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->kind, bottom ? KIND_PANEL_TAIL_BOTTOM : KIND_PANEL_TAIL_TOP);
    EXPECT_EQ(ObjectView<PanelTail>(tail)->followed, speaker);
    Portrait* face = SpawnPortrait(kPicture, bottom);
    EXPECT_EQ(face->kind, KIND_PORTRAIT);
    EXPECT_EQ((std::vector<int>{face->x, face->y}), (bottom ? std::vector<int>{246, 170} : std::vector<int>{26, 25}));
    Frames(2);
    int sprites = 0;
    for (const GameObject& o : ObjectPool) sprites += o.kind == KIND_SPRITE_OBJECT;
    EXPECT_EQ(sprites, 1 + 3 + 4) << "the speaker, the face's three and the two windows' two each";

    // Closing removes both windows and the tail at once, but only sets the face's step to 99; the
    // sprites go on the next `Frame`.
    ClosePortraitPanel(bottom);
    EXPECT_EQ(FindListWindow(id), nullptr);
    EXPECT_EQ(FindListWindow(id + 1), nullptr);
    EXPECT_EQ(tail->kind, 0);
    EXPECT_EQ(face->step, 99);
    Frame();
    sprites = 0;
    for (const GameObject& o : ObjectPool) sprites += o.kind == KIND_SPRITE_OBJECT || o.kind == KIND_PORTRAIT;
    EXPECT_EQ(sprites, 1) << "only the speaker is left";
  }
  SetUp();
  EXPECT_EQ(OpenPortraitPanel(nullptr, 0, 1), nullptr) << "no tail asked for";
}

// A spawn into a box that already has a face reuses that `Portrait` and frees its old sprites, but
// keeps `follow` and `followOffset`: 100 + 5, 50 - 3 gives 105, 47.
TEST_F(Portraits, ASecondSpawnReplacesTheFaceInPlace) {
  GameObject* anchor = SpawnObject();
  anchor->kind = KIND_SPRITE_OBJECT;
  anchor->x = 100;
  anchor->y = 50;
  Portrait* first = SpawnPortrait(11, 0);
  first->follow = anchor;
  first->followOffset[0] = 5;
  first->followOffset[1] = -3;
  Frame();
  GameObject* oldFace = first->face;
  Portrait* second = SpawnPortrait(12, 0);
  EXPECT_EQ(second, first);
  EXPECT_EQ(oldFace->kind, 0) << "the old sprites are freed";
  EXPECT_EQ(second->portraitId, 12);
  SpawnPortrait(13, 1);
  int faces = 0;
  for (const GameObject& o : ObjectPool) faces += o.kind == KIND_PORTRAIT;
  EXPECT_EQ(faces, 2) << "one per box";
  Frame();
  EXPECT_EQ((std::vector<int>{second->x, second->y}), (std::vector<int>{105, 47})) << "follow is kept";
}

TEST_F(Portraits, FacesShowTheirSlotsPictures) {
  struct Case {
    const char* what;
    int slot;  // where the picture sits; -1 nowhere
    int bottom;
    int facePage, faceU, faceV, overlayPage, overlayU, paletteSlot;
  };
  // Slot 7 points the face at page 10, u 96, v 48 and its overlays at page 1 from u 96; no slot,
  // or slot 55, falls back to page 10, u 0, v 0 and palette slot 0.
  const Case cases[] = {
      {"slot 7, top", 7, 0, 10, 96, 48, 1, 96, 7},
      {"slot 38, bottom", 38, 1, 7, 144, 96, 18, 144, 38},
      {"slot 49", 49, 0, 7, 192, 192, 20, 192, 49},
      {"nowhere: slot 0", -1, 0, 10, 0, 0, 0, 0, 0},
      {"past the loaded slots: slot 0", 55, 1, 10, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.slot >= 0) gState.spriteSlots[c.slot] = kPicture;
    Portrait* p = SpawnPortrait(kPicture, c.bottom);
    Frame();
    // Faces use sprite 17 on top and 21 below, and their three overlays use the three ids after.
    const int face = c.bottom ? 21 : 17;
    EXPECT_EQ(Pointed(face), (std::vector<int>{c.facePage, c.faceU, c.faceV}));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Pointed(face + 1 + k), (std::vector<int>{c.overlayPage, c.overlayU + 16 * k, 0}));
    for (GameObject* s : {p->face, p->mouth, p->eyes}) EXPECT_EQ(Drawn(s)->palette, 40 + c.paletteSlot);
    EXPECT_EQ((std::vector<int>{Drawn(p->face)->depthBias, Drawn(p->mouth)->depthBias, Drawn(p->eyes)->depthBias}),
              (std::vector<int>{3, 2, 2}));
  }
}

TEST_F(Portraits, BottomFacesAreMirroredWithTheirOverlays) {
  gState.spriteSlots[3] = kPicture;
  // With the top face at 26, 25, the mouth lands at 26 + 14, 25 + 30 = 40, 55 and the eyes at 36,
  // 37; the bottom face counts back from 293, putting the mouth at 279, 200.
  SlotSpriteRects[3] = {10, 12, 14, 30};  // eyes x, y, mouth x, y
  Portrait* top = SpawnPortrait(kPicture, 0);
  Portrait* bottom = SpawnPortrait(kPicture, 1);
  Frame();
  EXPECT_EQ(RectOf(top->face), (std::vector<int>{26, 25, 73, 72}));
  EXPECT_EQ(RectOf(top->mouth), (std::vector<int>{40, 55, 55, 71}));
  EXPECT_EQ(RectOf(top->eyes), (std::vector<int>{36, 37, 51, 53}));
  EXPECT_EQ(RectOf(bottom->face), (std::vector<int>{293, 170, 246, 217}));
  EXPECT_EQ(RectOf(bottom->mouth), (std::vector<int>{279, 200, 264, 216}));
  EXPECT_EQ(RectOf(bottom->eyes), (std::vector<int>{283, 182, 268, 198}));
  // The drawn face quad runs right to left.
  bool mirrored = false;
  // Reads the ordering table for a quad whose first corner is at 293 and second at 246.
  for (const LinkedQuad& q : CaptureOt(PrimBuffer[0].ot)) mirrored |= q.quad->x0 == 293 && q.quad->x1 == 246;
  EXPECT_TRUE(mirrored);
}

// Per frame: '-' mouth hidden, '1' mouth 1, '2' mouth 2.
std::string MouthFrames(Portrait* p, int frames, bool talking) {
  std::string s;
  for (int f = 0; f < frames; ++f) {
    // Renews the box's talk count before each frame, 6 at normal rate and 3 in frame-rate mode 2,
    // as if a character were printed.
    if (talking) gState.portraitFlag[p->box] = gState.frameRateMode == 2 ? 3 : 6;
    StartCaptureFrame();
    RunObjects();
    const SpriteDrawFields* m = Drawn(p->mouth);
    // Ids 18 and 22 are the first overlay of the top and bottom face; any other shown id counts as
    // the second mouth.
    s += m->hidden ? '-' : m->spriteId == 18 || m->spriteId == 22 ? '1' : '2';
  }
  return s;
}

TEST_F(Portraits, TheMouthMovesOnlyWhileItsBoxTalks) {
  Portrait* top = SpawnPortrait(kPicture, 0);
  Portrait* bottom = SpawnPortrait(kPicture, 1);
  EXPECT_EQ(MouthFrames(top, 24, true), "--1111122221111---111112");
  // Talking in the top box never sets the bottom box's flag.
  EXPECT_EQ(gState.portraitFlag[1], 0);
  EXPECT_EQ(MouthFrames(bottom, 24, false), std::string(24, '-')) << "the other box's mouth stays shut";
  // The last character renews the count for 6 frames; then the mouth stops, hidden.
  const std::string after = MouthFrames(top, 40, false);
  EXPECT_EQ(after.substr(6), std::string(34, '-'));

  SetUp();
  gState.frameRateMode = 2;
  Portrait* slow = SpawnPortrait(kPicture, 1);
  // In mode 2 the count is 3, so the pattern steps about twice as fast per frame.
  EXPECT_EQ(MouthFrames(slow, 12, true), "-112211--112");

  SetUp();
  Portrait* silent = SpawnPortrait(kPicture, 0);
  EXPECT_EQ(MouthFrames(silent, 200, false), std::string(200, '-')) << "no text, no mouth";
}

// Lengths of the runs of closed eyes and of open ones over `frames` frames.
void BlinkRuns(Portrait* p, int frames, std::vector<int>* open, std::vector<int>* closed) {
  int run = 0;
  bool last = false;
  for (int f = 0; f < frames; ++f) {
    StartCaptureFrame();
    RunObjects();
    // The eye overlay is drawn only while the eyes are closed, so shown means shut.
    const bool shut = !Drawn(p->eyes)->hidden;
    // A run is stored only when the state changes, so the last run, still open at the end, is
    // never counted.
    if (f > 0 && shut != last) {
      (last ? closed : open)->push_back(run);
      run = 0;
    }
    last = shut;
    ++run;
  }
}

TEST_F(Portraits, EyesBlinkAtRandomTheSameForTheSameSeed) {
  for (bool thirty : {false, true}) {
    SCOPED_TRACE(thirty ? "30 fps" : "60 fps");
    std::vector<int> first;
    for (int run = 0; run < 2; ++run) {
      SetUp();
      gState.frameRateMode = thirty ? 2 : 0;
      // Resetting the seed before each run makes the second run's open lengths match the first.
      PC_SetRandSeed(12345);
      Portrait* p = SpawnPortrait(kPicture, 0);
      std::vector<int> open, closed;
      BlinkRuns(p, 1200, &open, &closed);
      ASSERT_GE(closed.size(), 5u);
      // A blink lasts exactly 11 frames, or 6 at 30 fps; the open time between blinks is random
      // within the checked bounds.
      for (int c : closed) EXPECT_EQ(c, thirty ? 6 : 11);
      for (int o : open) {
        EXPECT_GE(o, thirty ? 20 : 40);
        EXPECT_LE(o, thirty ? 69 : 139);
      }
      if (run == 0) first = open;
      else EXPECT_EQ(open, first) << "seeded: the same blinks";
    }
  }
}

TEST_F(Portraits, TailsPointFromTheBoxToTheSpeaker) {
  // The u values 10, 20 and 30 only mark which of sprites 313, 314 and 315 a captured quad came
  // from.
  SpriteRect[313] = {10, 0, 10, 10};
  SpriteRect[314] = {20, 0, 16, 21};
  SpriteRect[315] = {30, 0, 16, 21};
  struct Case {
    int bottom, sx, sy;
    int u;  // which sprite: 10, 20, 30 for 313, 314, 315
    int x0, y0, x1, y1;
  };
  // Top straight tails end 45 lines above the speaker (200 gives 155, 131 gives 86); at 130 the
  // tail turns sideways, toward the screen's middle.
  const Case cases[] = {
      {0, 100, 200, 10, 96, 78, 106, 155},   // down to the unit
      {0, 100, 131, 10, 96, 78, 106, 86},    // the lowest end of a straight tail
      {0, 100, 130, 30, 112, 78, 128, 99},   // close under the box, left half: sideways to the right
      {0, 250, 100, 20, 226, 78, 242, 99},   // right half: sideways to the left
      {1, 60, 100, 10, 56, 162, 66, 90},     // up from the bottom box
      {1, 60, 230, 10, 56, 162, 66, 150},    // never lower than 150
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bottom) + " " + std::to_string(c.sx) + "," + std::to_string(c.sy));
    SetUp();
    GameObject* speaker = SpawnObject();
    // `SetUp` puts the origin at screen (160, 120), so this offset places the speaker at screen
    // (sx, sy).
    speaker->gtePos = {static_cast<s16>(c.sx - 160), static_cast<s16>(c.sy - 120), 0, 0};
    OpenPortraitPanel(speaker, c.bottom, 0);
    Frame();
    bool found = false;
    for (const LinkedQuad& q : CaptureOt(PrimBuffer[0].ot)) {
      const POLY_FT4* p = q.quad;
      if (p->u0 != c.u) continue;
      found = true;
      EXPECT_EQ((std::vector<int>{p->x0, p->y0, p->x1, p->y2}), (std::vector<int>{c.x0, c.y0, c.x1, c.y1}));
      // Tails go in ordering-table entry 1021.
      EXPECT_EQ(q.entry, 1023 - 2);
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(Portraits, FacesBesideWindowsAndAtAFixedPlace) {
  // A 100 by 60 window at 50, 40 has its centre at (100, 70), and the 47-pixel face sits from 77
  // to 124 around it.
  SpriteRect[WINDOW_SPRITE_BASE + 61] = {0, 0, 100, 60};
  gWindowPosX[61] = 50;
  gWindowPosY[61] = 40;
  gState.spriteSlots[55] = kPicture;  // a class face of the dojo's slots
  OpenWindowDefault(61);
  Frame();  // the window's centre is (100, 70)
  struct Case {
    int side;
    std::vector<int> rect;
  };
  for (const Case& c : {Case{0, {77, 47, 124, 94}}, Case{1, {124, 47, 77, 94}}}) {
    SCOPED_TRACE(c.side);
    GameObject* o = SpawnObject();
    o->kind = KIND_WINDOW_FACE;
    WindowFace* f = ObjectView<WindowFace>(o);
    f->windowId = 61;
    f->side = static_cast<u8>(c.side);
    f->portraitId = kPicture;
    Frame();
    ASSERT_NE(f->sprite, nullptr);
    EXPECT_EQ(Drawn(f->sprite)->spriteId, c.side ? 21 : 17);
    EXPECT_EQ(RectOf(f->sprite), c.rect);
    // For a window face slot 55 gives page 5, u 0, v 48, where a fixed portrait ignores slot 55.
    EXPECT_EQ(Pointed(c.side ? 21 : 17), (std::vector<int>{5, 0, 48}));
    EXPECT_EQ(Drawn(f->sprite)->palette, 40 + 55);
    GameObject* sprite = f->sprite;
    // Freeing the portrait object also frees the sprite it made.
    FreePortraitObject(o);
    EXPECT_EQ(o->kind, 0);
    EXPECT_EQ(sprite->kind, 0);
  }

  // The fixed portrait looks only at the loaded slots.
  for (int slot : {30, 55}) {
    SCOPED_TRACE(slot);
    std::memset(gState.spriteSlots, 0, sizeof gState.spriteSlots);
    gState.spriteSlots[slot] = kPicture;
    GameObject* o = SpawnObject();
    o->kind = KIND_FIXED_PORTRAIT;
    FixedPortrait* f = ObjectView<FixedPortrait>(o);
    f->portraitId = kPicture;
    Frame();
    ASSERT_NE(f->sprite, nullptr);
    EXPECT_EQ(RectOf(f->sprite), (std::vector<int>{29, 65, 76, 112}));
    EXPECT_EQ(Pointed(21), (slot == 30 ? std::vector<int>{7, 0, 48} : std::vector<int>{10, 0, 0}));
    FreePortraitObject(o);
  }
}

TEST_F(Portraits, AWindowPortraitIsFreedEvenWithoutAMember) {
  GameObject* o = SpawnObject();
  o->kind = KIND_WINDOW_PORTRAIT_B;
  ObjectView<WindowPortrait>(o)->windowId = 61;
  gState.selectedMember = 0;
  Frame();
  // With no member selected the object does nothing and stays, but step 99 still frees it.
  EXPECT_EQ(o->kind, KIND_WINDOW_PORTRAIT_B) << "no member: it waits";
  o->step = 99;
  Frame();
  EXPECT_EQ(o->kind, 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
