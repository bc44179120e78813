// The overlay as drawn over a grey picture: the scale rule, each page's
// panel size and place, the lines' texts, colours and highlight bars, the
// backup list's window and pager, and both styles of button hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gpu/hd_pack.h"
#include "host/present/osd.h"
#include "host/present/present_buffer.h"
#include "host/start/pad.h"
#include "logic/core/game_state.h"
#include "pc/menu/save_backup.h"
#include "tests/pc/menu/overlay_fixture.h"

// Draws the menu overlay into a present buffer filled with grey and checks the pixels: the scale
// chosen for a width, each page's panel rectangle, where and in what colour each line of text
// lands, the highlight bars and borders, the backup list's six-line window with its pager, and
// both button-label styles. Draw fills the buffer with byte 64, so every pixel the overlay leaves
// alone equals kGrey. Panel then finds the panel as the run of non-grey pixels on the middle row
// and column. ExpectText compares glyph pixels at positions computed from that rectangle and the
// scale. Tests set gMenuOverlay's fields directly, or drive it through PC_MenuOpen,
// PC_MenuOnEscape and PC_MenuInput, before drawing.
#define OverlayDrawing KS_EDITION_NAME(OverlayDrawing)

namespace KS_EDITION_NS {
namespace {

using Rgb = std::array<int, 3>;

// Draw fills every byte with 64, so this is the colour of each pixel the overlay does not touch.
constexpr Rgb kGrey = {64, 64, 64};
constexpr Rgb kFill = {31, 34, 40};  // the panel's fill over the grey
constexpr Rgb kNormal = {200, 206, 214}, kSelected = {122, 182, 240}, kDimmed = {96, 100, 110},
              kHint = {150, 170, 190}, kGood = {150, 210, 160}, kBad = {235, 112, 112},
              kPager = {130, 134, 142}, kWarning = {236, 96, 96}, kTitle = {168, 198, 236};

// Each character takes a 6-pixel cell at scale 1, and the last cell's blank column is not counted:
// "OFF" is 3 x 6 - 1 = 17 pixels wide, and an empty text is 0.
int Width(const std::string& t) { return t.empty() ? 0 : 6 * static_cast<int>(t.size()) - 1; }

class OverlayDrawing : public overlaytest::OverlayFolder {
 protected:
  // The size of the last Draw; At and Panel read the buffer with it, so they only mean something
  // after a Draw.
  int W = 320, H = 240;
  std::vector<BackupEntry> entries;

  void SetUp() override {
    // Shared globals are set before each test so an earlier test cannot change the rows' state;
    // the HD pack starts empty but marked probed, and the options test expects the HD PACK row to
    // read NO PACK in that state.
    gState.primary = 3;
    gHdPack = {};
    gHdPack.probed = 1;
  }
  // backupList points into this fixture's entries vector, which dies with the fixture, so the
  // global pointer is cleared here and never freed.
  void TearDown() override { gMenuOverlay.backupList = nullptr; }  // the vector's, not the heap's

  void Draw(int w, int h) {
    W = w;
    H = h;
    // Three bytes per pixel; the product is taken in s64 so large sizes cannot overflow int. A
    // failed ASSERT leaves only Draw, not the test.
    ASSERT_TRUE(PC_PresentBufferReserve(static_cast<s64>(W) * H * 3));
    std::memset(gPresentBuffer.pixels, 64, static_cast<std::size_t>(W) * H * 3);
    PC_MenuDraw(W, H);
  }
  Rgb At(int x, int y) const {
    // The byte offset comes from PC_PresentPixelOffset, so the tests follow the buffer's own row
    // order instead of assuming one.
    const u8* p = gPresentBuffer.pixels + PC_PresentPixelOffset(W, H, x, y);
    return {p[0], p[1], p[2]};
  }
  // The panel's rectangle: where the picture stops being grey on the middle row and column.
  void Panel(int* x0, int* y0, int* pw, int* ph) const {
    // Needs the panel to cross both centre lines with no kGrey pixel on them; x stops at the first
    // non-grey pixel of the middle row, then runs on to the next grey one, so pw is the run's
    // length, and likewise y and ph.
    int x = 0, y = 0;
    while (x < W && At(x, H / 2) == kGrey) x++;
    while (y < H && At(W / 2, y) == kGrey) y++;
    *x0 = x;
    *y0 = y;
    while (x < W && At(x, H / 2) != kGrey) x++;
    while (y < H && At(W / 2, y) != kGrey) y++;
    *pw = x - *x0;
    *ph = y - *y0;
  }
  // Every lit pixel of the text's glyphs has the colour, and the blank column
  // after each glyph does not.
  void ExpectText(int x, int y, int s, const std::string& text, Rgb colour) const {
    // Character k's cell starts 6 x k base pixels right of x, and each base pixel is an s by s
    // block, so only the block's top-left and bottom-right corners are read.
    for (std::size_t k = 0; k < text.size(); k++) {
      u8 rows[OSD_GLYPH_ROWS];
      PC_OsdGlyph(text[k], rows);
      for (int r = 0; r < OSD_GLYPH_ROWS; r++)
        for (int c = 0; c < OSD_GLYPH_COLUMNS; c++) {
          // Column 0 is bit 4 of the glyph row, so higher bits are further left; unset bits are
          // skipped, so blank glyph pixels are not checked.
          if (!((rows[r] >> (4 - c)) & 1)) continue;
          const int px = x + (6 * static_cast<int>(k) + c) * s, py = y + r * s;
          // ASSERT stops this helper at the first wrong pixel, so one misplaced text gives one
          // failure instead of dozens.
          ASSERT_EQ(At(px, py), colour) << "\"" << text << "\" character " << k << " at " << px << "," << py;
          ASSERT_EQ(At(px + s - 1, py + s - 1), colour) << "\"" << text << "\" block of character " << k;
        }
    }
  }
  void ExpectCentred(int x0, int pw, int y, int s, const std::string& text, Rgb colour) const {
    // Integer halving rounds the left edge down: on the 320 x 240 quit panel "QUIT" is 23 pixels,
    // so it starts at 89 + (141 - 23) / 2 = 148.
    ExpectText(x0 + (pw - Width(text) * s) / 2, y, s, text, colour);
  }
  void List(const std::vector<std::string>& dates, int selected) {
    // Every entry gets the same name; only the date text differs, and the saves page prints the
    // date text.
    entries.assign(dates.size(), BackupEntry{});
    for (std::size_t i = 0; i < dates.size(); i++) {
      std::snprintf(entries[i].name, sizeof entries[i].name, "%s", "BASLUS-93120KS.20240506-070809");
      std::snprintf(entries[i].dateText, sizeof entries[i].dateText, "%s", dates[i].c_str());
    }
    // Opens straight onto the saves page with a list this fixture owns; TearDown clears the
    // pointer again.
    gMenuOverlay.open = 1;
    gMenuOverlay.page = MENU_PAGE_SAVES;
    gMenuOverlay.backupList = entries.data();
    gMenuOverlay.backupCount = static_cast<s32>(entries.size());
    // backupSel chooses both the highlighted line and which six entries the window shows.
    gMenuOverlay.backupSel = selected;
  }
};

TEST_F(OverlayDrawing, ScaleFollowsTheWidthAndTheWidestRow) {
  struct Case {
    int width, scale;
  } cases[] = {{100, 1}, {319, 1}, {320, 1}, {639, 1}, {640, 2}, {1280, 4}, {1920, 6}};
  // Width over 320 rounded down, never below 1: 639 gives 1, 640 gives 2, 1920 gives 6.
  for (const Case& c : cases) EXPECT_EQ(PC_MenuScale(c.width), c.scale) << c.width;

  // A row 321 base pixels wide with the margins: k x 321 must stay below width - 7.
  const char* label = gOptionRows[ROW_SAVE_MANAGEMENT].label;
  // 51 x 6 - 1 = 305 pixels of label plus 8 on each side makes a 321-pixel row, wider than 320
  // base pixels.
  const std::string wide(51, 'W');  // 305 pixels, 321 with the margins
  gOptionRows[ROW_SAVE_MANAGEMENT].label = wide.c_str();
  // 4 x 321 = 1284 is below 1292 - 7 = 1285, so scale 4 fits; at 1291 the bound is 1284, not below
  // it, so the scale drops to 3.
  EXPECT_EQ(PC_MenuScale(4 * 321 + 8), 4);
  EXPECT_EQ(PC_MenuScale(4 * 321 + 7), 3);
  // The floor of 1 holds even when the widest row cannot fit at all.
  EXPECT_EQ(PC_MenuScale(300), 1);
  // The label is put back because wide dies at the end of this test and gOptionRows is global.
  gOptionRows[ROW_SAVE_MANAGEMENT].label = label;
}

TEST_F(OverlayDrawing, QuitPanelAtTwoSizes) {
  // Escape opens the quit question, with NO under the cursor.
  PC_MenuOnEscape();
  Draw(320, 240);
  int x0, y0, pw, ph;
  Panel(&x0, &y0, &pw, &ph);
  // Centred with halves rounded down: (320 - 141) / 2 = 89 and (240 - 77) / 2 = 81.
  EXPECT_EQ(x0, 89);
  EXPECT_EQ(y0, 81);
  EXPECT_EQ(pw, 141);
  EXPECT_EQ(ph, 77);
  EXPECT_EQ(At(150, 100), kFill);
  EXPECT_EQ(At(90, 81), (Rgb{87, 102, 126}));     // top border
  // The corner lies on both a horizontal and a vertical border line, so it is blended twice and
  // comes out lighter than the edge beside it.
  EXPECT_EQ(At(89, 81), (Rgb{91, 107, 133}));     // corner: blended twice
  EXPECT_EQ(At(229, 157), (Rgb{91, 107, 133}));
  // The separator starts at the left margin, x0 + 8 = 97, so x 96 is still fill.
  EXPECT_EQ(At(97, 124), (Rgb{78, 92, 113}));     // separator
  EXPECT_EQ(At(96, 124), kFill);
  // The bar starts three pixels in, at x0 + 3 = 92, so x 91 is fill, and so is row 128 just above
  // the bar.
  EXPECT_EQ(At(92, 129), (Rgb{46, 54, 69}));      // the bar behind NO, from y0 + 50 - 2
  EXPECT_EQ(At(91, 129), kFill);
  EXPECT_EQ(At(92, 128), kFill);
  ExpectCentred(x0, pw, y0 + 7, 1, "QUIT", kTitle);
  ExpectCentred(x0, pw, y0 + 20, 1, "QUIT THE GAME?", Rgb{210, 214, 220});
  ExpectCentred(x0, pw, y0 + 30, 1, "UNSAVED PROGRESS LOST", kWarning);
  ExpectCentred(x0, pw, y0 + 50, 1, "NO", kSelected);
  ExpectCentred(x0, pw, y0 + 60, 1, "YES, QUIT", kNormal);

  Draw(1280, 960);
  Panel(&x0, &y0, &pw, &ph);
  // At 1280 x 960 the scale is 4, so the panel is 141 x 4 = 564 by 77 x 4 = 308, placed at (1280 -
  // 564) / 2 = 358 and (960 - 308) / 2 = 326.
  EXPECT_EQ(x0, 358);
  EXPECT_EQ(y0, 326);
  EXPECT_EQ(pw, 564);
  EXPECT_EQ(ph, 308);
  // Every offset scales with the panel: NO's 50 becomes 200.
  ExpectCentred(x0, pw, y0 + 200, 4, "NO", kSelected);
}

TEST_F(OverlayDrawing, OptionsRowsInTheirColours) {
  PC_MenuOpen();
  // Up from row 0 wraps to the bottom row, so the second press lands on SAVE MANAGEMENT, one row
  // above the last.
  PC_MenuInput(MENU_UP);  // RETURN TO TITLE
  PC_MenuInput(MENU_UP);  // SAVE MANAGEMENT
  Draw(640, 480);
  int x0, y0, pw, ph;
  Panel(&x0, &y0, &pw, &ph);
  const int s = 2;
  // Twelve rows 10 base pixels apart plus 27, doubled: (12 x 10 + 27) x 2 = 294.
  EXPECT_EQ(ph, (12 * 10 + 27) * s);
  ExpectCentred(x0, pw, y0 + 7 * s, s, "OPTIONS", kTitle);
  // Labels start 8 base pixels in from the left, and values end 8 in from the right.
  ExpectText(x0 + 8 * s, y0 + 20 * s, s, "TACTICAL MODE", kDimmed);  // not at the title
  ExpectText(x0 + pw - 8 * s - Width("OFF") * s, y0 + 20 * s, s, "OFF", kDimmed);
  ExpectText(x0 + 8 * s, y0 + 30 * s, s, "HD PACK", kDimmed);
  ExpectText(x0 + pw - 8 * s - Width("NO PACK") * s, y0 + 30 * s, s, "NO PACK", kDimmed);
  ExpectText(x0 + 8 * s, y0 + 40 * s, s, "INTERNAL RES", kNormal);
  // Row 10 sits at 20 + 10 x 10 = 120 base pixels below the panel's top.
  ExpectText(x0 + 8 * s, y0 + 120 * s, s, "SAVE MANAGEMENT", kSelected);
  // The highlight bar begins two pixels above its row's text.
  EXPECT_EQ(At(x0 + 3, y0 + 120 * s - 2), (Rgb{46, 54, 69}));

  // A dimmed row under the cursor keeps its colour on the bar.
  PC_MenuOpen();
  // Reopening puts the cursor back on row 0; the panel is unchanged, so x0 and y0 from the first
  // draw still hold.
  Draw(640, 480);
  ExpectText(x0 + 8 * s, y0 + 20 * s, s, "TACTICAL MODE", kDimmed);
  EXPECT_EQ(At(x0 + 3, y0 + 20 * s - 2), (Rgb{46, 54, 69}));
}

// A settings write that did not reach the file says so under the rows, in
// the failure colour; the panel grows by the line and widens to it.
TEST_F(OverlayDrawing, OptionsMessageLineUnderTheRows) {
  PC_MenuOpen();
  Draw(640, 480);
  int x0, y0, pw, ph;
  Panel(&x0, &y0, &pw, &ph);
  // The width with no message, compared against once a message is wider.
  const int s = 2, plainWidth = pw;
  for (const char* text : {"SETTING NOT SAVED: UNSAFE FILE", "SETTING SAVED, NOT SYNCED"}) {
    // settingsText is global; the draw shows whatever it holds under the rows.
    std::snprintf(gMenuOverlay.settingsText, sizeof gMenuOverlay.settingsText, "%s", text);
    Draw(640, 480);
    Panel(&x0, &y0, &pw, &ph);
    // One line more than the plain page: (13 x 10 + 27) x 2.
    EXPECT_EQ(ph, (13 * 10 + 27) * s) << text;
    // The panel takes the wider of the plain rows and the message plus 16 margin pixels: the first
    // message is 30 characters, 179 pixels, so (179 + 16) x 2 = 390.
    EXPECT_EQ(pw, std::max(plainWidth, (Width(text) + 16) * s)) << text;
    ExpectCentred(x0, pw, y0 + 140 * s, s, text, kBad);
  }
  // Cleared so later tests draw without it.
  gMenuOverlay.settingsText[0] = '\0';
}

TEST_F(OverlayDrawing, SavePageHeightsWithAndWithoutAStatus) {
  List({"2024-05-06 07:08", "2024-05-05 10:00", "2024-05-01 00:00"}, 0);
  Draw(320, 240);
  int x0, y0, pw, ph;
  Panel(&x0, &y0, &pw, &ph);
  // Three list lines and four more make 7 lines: 7 x 10 + 27 = 97.
  EXPECT_EQ(ph, 7 * 10 + 27);
  // The widest line is the 27-character START hint, 27 x 6 - 1 = 161, plus 16 pixels of margin.
  EXPECT_EQ(pw, 161 + 16);
  ExpectText(x0 + 8, y0 + 20, 1, "2024-05-06 07:08", kSelected);
  ExpectText(x0 + 8, y0 + 40, 1, "2024-05-01 00:00", kNormal);

  // A status adds one line after the list, at y0 + 50 for three entries, and its colour follows
  // the text: kBad for a failure, kGood for a completion.
  std::snprintf(gMenuOverlay.statusText, sizeof gMenuOverlay.statusText, "RESTORE FAILED");
  Draw(320, 240);
  Panel(&x0, &y0, &pw, &ph);
  EXPECT_EQ(ph, 8 * 10 + 27);
  ExpectCentred(x0, pw, y0 + 50, 1, "RESTORE FAILED", kBad);
  std::snprintf(gMenuOverlay.statusText, sizeof gMenuOverlay.statusText, "RESTORE COMPLETE");
  Draw(320, 240);
  ExpectCentred(x0, pw, y0 + 50, 1, "RESTORE COMPLETE", kGood);

  gMenuOverlay.statusText[0] = '\0';
  // An empty list still draws; its placeholder takes one line, so the page is 5 x 10 + 27.
  List({}, 0);
  Draw(320, 240);
  Panel(&x0, &y0, &pw, &ph);
  EXPECT_EQ(ph, 5 * 10 + 27);
  ExpectCentred(x0, pw, y0 + 20, 1, "(NO BACKUPS YET)", kPager);
}

TEST_F(OverlayDrawing, SevenBackupsShowTheLastSixAndThePager) {
  // With the last of seven selected, the six-line window ends on it, so D2 to D7 show.
  List({"D1", "D2", "D3", "D4", "D5", "D6", "D7"}, 6);
  // sameAsLive puts "(*)" on the line of the backup that matches the live file.
  entries[6].sameAsLive = 1;
  Draw(320, 240);
  int x0, y0, pw, ph;
  Panel(&x0, &y0, &pw, &ph);
  // Six list lines, the pager and four more lines.
  EXPECT_EQ(ph, (6 + 1 + 4) * 10 + 27);
  for (int line = 0; line < 6; line++)
    ExpectText(x0 + 8, y0 + 20 + 10 * line, 1, "D" + std::to_string(line + 2), line == 5 ? kSelected : kNormal);
  // Right-aligned at the margin: Width("(*)") is 17, so it starts 8 + 17 = 25 pixels left of the
  // right edge, on D7's line.
  ExpectText(x0 + pw - 25, y0 + 70, 1, "(*)", kGood);
  // The pager shows the selected entry's 1-based number over the count.
  ExpectCentred(x0, pw, y0 + 80, 1, "( 7 / 7 )", kPager);

  gMenuOverlay.backupSel = 0;  // the window starts at the first entry again
  Draw(320, 240);
  ExpectText(x0 + 8, y0 + 20, 1, "D1", kSelected);
  ExpectCentred(x0, pw, y0 + 80, 1, "( 1 / 7 )", kPager);
}

TEST_F(OverlayDrawing, HintsInBothLabelStyles) {
  struct Case {
    int style;
    const char* first;
    const char* second;
  } cases[] = {{0, "$: BACK UP   @: RESTORE", "^: DELETE   ~: BACK"},
               {1, "X: BACK UP   B: RESTORE", "Y: DELETE   A: BACK"}};
  for (const Case& c : cases) {
    // Style 0's hints use the characters $, @, ^ and ~ where style 1 uses X, B, Y and A; the START
    // line is the same in both.
    SCOPED_TRACE(c.style);
    gButtonLabelStyle = c.style;
    List({"2024-05-06 07:08"}, 0);
    Draw(320, 240);
    int x0, y0, pw, ph;
    Panel(&x0, &y0, &pw, &ph);
    // With one entry, the hints begin at y0 + 40, two lines below it.
    ExpectCentred(x0, pw, y0 + 40, 1, c.first, kHint);
    ExpectCentred(x0, pw, y0 + 50, 1, c.second, kHint);
    ExpectCentred(x0, pw, y0 + 60, 1, "START: INSPECT FILE CONTENT", kHint);
  }
}

TEST_F(OverlayDrawing, DialogWithoutADetailMovesItsAnswersUp) {
  // The date text is the dialog's detail line, and an empty one is left out.
  List({""}, 0);  // a backup whose date text is empty
  // On the saves page this action opens the confirm page, asserted next.
  PC_MenuInput(MENU_CIRCLE);
  ASSERT_EQ(PC_MenuPage(), MENU_PAGE_CONFIRM);
  Draw(320, 240);
  int x0, y0, pw, ph;
  Panel(&x0, &y0, &pw, &ph);
  // Three text lines and two more: (3 + 2) x 10 + 27 = 77, with the answers at 40 and 60.
  EXPECT_EQ(ph, (3 + 2) * 10 + 27);
  ExpectCentred(x0, pw, y0 + 20, 1, "REPLACE CURRENT CARD?", kWarning);
  ExpectCentred(x0, pw, y0 + 40, 1, "BACK UP THEN RESTORE", kSelected);
  ExpectCentred(x0, pw, y0 + 60, 1, "CANCEL", kNormal);
}

TEST_F(OverlayDrawing, InspectViewLines) {
  // The inspect page is set up directly, with slot 2 used and slot 1 not.
  gMenuOverlay.open = 1;
  gMenuOverlay.page = MENU_PAGE_INSPECT;
  std::snprintf(gMenuOverlay.inspectTitle, sizeof gMenuOverlay.inspectTitle, "2024-05-06 07:08");
  gMenuOverlay.inspectSlots.used[1] = 1;
  std::snprintf(gMenuOverlay.inspectSlots.captions[1], sizeof gMenuOverlay.inspectSlots.captions[1], "CH1-2 L7");
  gButtonLabelStyle = 0;
  Draw(320, 240);
  int x0, y0, pw, ph;
  Panel(&x0, &y0, &pw, &ph);
  EXPECT_EQ(ph, 77);
  ExpectCentred(x0, pw, y0 + 7, 1, "2024-05-06 07:08", kTitle);
  // An unused slot prints EMPTY in a grey of its own instead of a caption.
  ExpectText(x0 + 8, y0 + 20, 1, "SLOT 1   EMPTY", Rgb{120, 124, 132});
  ExpectText(x0 + 8, y0 + 30, 1, "SLOT 2   CH1-2 L7", kNormal);
  // The only hint is back, drawn with style 0's ~.
  ExpectCentred(x0, pw, y0 + 60, 1, "~: BACK", kHint);
}

}  // namespace
}  // namespace KS_EDITION_NS
