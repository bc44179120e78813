// Drawing the options overlay into the frame being presented: one centred
// panel per page in the on-screen display's 5 x 7 font, every size a whole
// multiple of a scale that lets the widest row fit the picture. Redrawn
// from the overlay's state on every presented frame; nothing is kept.
#include <cstdio>
#include <cstring>

#include "host/present/osd.h"
#include "host/start/pad.h"
#include "pc/menu/options_overlay.h"

namespace KS_EDITION_NS {

namespace {

struct Colour {
  int r, g, b;
};

constexpr Colour kPanelFill = {26, 29, 36};
constexpr Colour kBorder = {92, 108, 134};
constexpr Colour kBar = {48, 56, 72};
constexpr Colour kTitle = {168, 198, 236};
constexpr Colour kNormal = {200, 206, 214};
constexpr Colour kSelected = {122, 182, 240};
constexpr Colour kDimmed = {96, 100, 110};
constexpr Colour kEmptySlot = {120, 124, 132};
constexpr Colour kHint = {150, 170, 190};
constexpr Colour kGood = {150, 210, 160};  // the same-as-live marker and a good status
constexpr Colour kBad = {235, 112, 112};
constexpr Colour kPager = {130, 134, 142};
constexpr Colour kWarning = {236, 96, 96};
constexpr Colour kQuestion = {210, 214, 220};

constexpr int kPanelAlpha = 216;
constexpr int kBorderAlpha = 235;
constexpr int kBarAlpha = 235;
constexpr int kSeparatorAlpha = 200;
constexpr int kVisibleBackups = 6;

// Width in base pixels of a text of the 5 x 7 font.
int TextWidth(const char* t) {
  // Each glyph of the 5 x 7 font takes 5 columns plus a 1-column gap, with no gap after the last
  // glyph: "ABC" is 6 * 3 - 1 = 17 base pixels. A null or empty text is 0 wide.
  const int n = t ? static_cast<int>(std::strlen(t)) : 0;
  return n ? 6 * n - 1 : 0;
}

int Larger(int a, int b) { return a > b ? a : b; }

// The base width of OPTIONS row `row`: its label and the widest value.
int RowWidth(int row) {
  const char* label = "";
  PC_MenuRowValueText(row, &label, nullptr);
  const char* widest = PC_MenuRowWidestValue(row);
  // The widest value rather than the current one is measured, so a row keeps its width while its
  // value changes. The 12 base pixels are the gap between label and value, and a row with no
  // widest value is only its label.
  return TextWidth(label) + (widest ? 12 + TextWidth(widest) : 0);
}

int WidestRow() {
  int w = 0;
  // This is recomputed on every call. PC_MenuScale uses it too, so every page shares the scale the
  // OPTIONS rows fit.
  for (int row = 0; row < PC_MenuRowCount(); row++) w = Larger(w, RowWidth(row));
  return w;
}

// One panel's frame and where its lines go.
struct PanelLayout {
  int width, height;  // the picture
  int s;              // the menu scale
  int x0, y0, pw, ph;
  int cw;  // content width in base pixels

  int LineY(int i) const { return y0 + 20 * s + 10 * s * i; }
  int CentredX(const char* t) const {
    // The scaled text width is centred within the panel. A null or empty text gets the panel's
    // middle column.
    return t && *t ? x0 + (pw - TextWidth(t) * s) / 2 : x0 + pw / 2;
  }
  void Text(int x, int y, const char* t, Colour c) const {
    PC_OsdDrawText(width, height, x, y, s, t, c.r, c.g, c.b);
  }
  void Centred(int y, const char* t, Colour c) const { Text(CentredX(t), y, t, c); }
  void Left(int y, const char* t, Colour c) const { Text(x0 + 8 * s, y, t, c); }
  void Bar(int y) const {
    // The inset of 3 and the 2 above the text are screen pixels, not scaled. The height of 7 * s +
    // 3 covers a scaled glyph plus a small margin.
    PC_OsdFillRect(width, height, x0 + 3, y - 2, pw - 6, 7 * s + 3, kBar.r, kBar.g, kBar.b, kBarAlpha);
  }
  // A separator above the line that would start at y.
  void Separator(int y) const { PC_OsdBorderLine(width, height, x0 + 8 * s, y + 7 * s / 2, cw * s, kSeparatorAlpha); }
};

// Sizes the panel, draws it and its title.
PanelLayout StartPanel(int width, int height, int cw, int phBase, const char* title) {
  PanelLayout p{};
  p.width = width;
  p.height = height;
  p.s = PC_MenuScale(width);
  p.cw = cw;
  // There is a margin of 8 base pixels on each side of the content. With cw = 161 and s = 2, pw =
  // 354.
  p.pw = (cw + 16) * p.s;
  // phBase is in base pixels. Every page passes 10 per line plus 27: the 20 above the first line,
  // then 7, which leaves 10 below the last line's glyphs.
  p.ph = phBase * p.s;
  p.x0 = (width - p.pw) / 2;
  p.y0 = (height - p.ph) / 2;
  PC_MenuPanel(width, height, p.x0, p.y0, p.pw, p.ph);
  p.Centred(p.y0 + 7 * p.s, title, kTitle);
  return p;
}

Colour StatusColour(const char* status) {
  return std::strstr(status, "FAILED") || std::strstr(status, "INVALID") || std::strstr(status, "NOT ") ? kBad
                                                                                                       : kGood;
}

void DrawOptions(int width, int height) {
  const char* title = PC_MenuTitle();
  const char* status = PC_MenuSettingsText();
  const int rows = PC_MenuRowCount();
  // The message line counts as an extra line only when the status text is non-empty.
  const int lines = rows + (*status ? 1 : 0);
  int cw = Larger(TextWidth(title), WidestRow());
  if (*status) cw = Larger(cw, TextWidth(status));
  const PanelLayout p = StartPanel(width, height, cw, lines * 10 + 27, title);
  for (int row = 0; row < rows; row++) {
    const int y = p.LineY(row);
    const bool cursor = row == PC_MenuCursorRow();
    // A dimmed row stays dimmed even under the cursor, but the cursor bar is still drawn behind
    // it.
    const Colour c = PC_MenuRowDimmed(row) ? kDimmed : (cursor ? kSelected : kNormal);
    if (cursor) p.Bar(y);
    const char* label = "";
    const char* value = nullptr;
    PC_MenuRowValueText(row, &label, &value);
    p.Left(y, label, c);
    // Values are right-aligned against the right margin of 8 * s.
    if (value) p.Text(p.x0 + p.pw - 8 * p.s - TextWidth(value) * p.s, y, value, c);
  }
  // The message line: what the last settings write met.
  if (*status) p.Centred(p.LineY(rows), status, StatusColour(status));
}


void DrawSaves(int width, int height) {
  const bool xbox = PC_ButtonLabelStyle() == 1;
  // Style 1 gets letter-labelled hints. Every other style shows the single-character labels as
  // they stand.
  const char* hints[3] = {xbox ? "X: BACK UP   B: RESTORE" : "$: BACK UP   @: RESTORE",
                          xbox ? "Y: DELETE   A: BACK" : "^: DELETE   ~: BACK", "START: INSPECT FILE CONTENT"};
  const int count = PC_MenuBackupCount();
  const int selected = PC_MenuBackupSelected();
  const int visible = count < kVisibleBackups ? count : kVisibleBackups;
  int first = 0;
  if (count > kVisibleBackups) {
    // This keeps the selection about the fourth visible row, clamped to the list's ends. With
    // count 10 and selected 8, first is 5, clamped to 10 - 6 = 4, showing entries 4 to 9. With
    // selected 1, first becomes 0.
    first = selected - 3;
    if (first < 0) first = 0;
    if (first > count - kVisibleBackups) first = count - kVisibleBackups;
  }
  const char* status = PC_MenuStatusText();
  const bool paged = count > kVisibleBackups;
  // An empty list still takes one line, for the "(NO BACKUPS YET)" text.
  const int lines = (visible ? visible : 1) + (paged ? 1 : 0) + (*status ? 1 : 0);

  const char* title = PC_MenuTitle();
  // 161 is the width of the longest hint, "START: INSPECT FILE CONTENT" (27 characters, 6 * 27 -
  // 1).
  int cw = Larger(161, TextWidth(title));
  if (*status) cw = Larger(cw, TextWidth(status));
  // Every label is measured, not just the visible ones, so the panel keeps its width as the list
  // scrolls.
  for (int i = 0; i < count; i++) cw = Larger(cw, TextWidth(PC_MenuBackupLabel(i)));
  // The 4 extra lines are the separator's line and the three hint lines.
  const PanelLayout p = StartPanel(width, height, cw, (lines + 4) * 10 + 27, title);

  int line = 0;
  if (count == 0) {
    p.Centred(p.LineY(line++), "(NO BACKUPS YET)", kPager);
  }
  for (int i = first; i < first + visible; i++, line++) {
    const int y = p.LineY(line);
    const bool sel = i == selected;
    if (sel) p.Bar(y);
    p.Left(y, PC_MenuBackupLabel(i), sel ? kSelected : kNormal);
    // "(*)" is 17 base pixels wide, so placing it at 25 * s from the right border leaves the usual
    // 8 * s margin after it.
    if (PC_MenuBackupIsCurrent(i)) p.Text(p.x0 + p.pw - 25 * p.s, y, "(*)", kGood);
  }
  if (paged) {
    char pager[32];
    // The pager shows the selected entry's position in the whole list, not a page number.
    std::snprintf(pager, sizeof pager, "( %d / %d )", selected + 1, count);
    p.Centred(p.LineY(line++), pager, kPager);
  }
  if (*status) p.Centred(p.LineY(line++), status, StatusColour(status));
  const int y = p.LineY(line);
  p.Separator(y);
  // The separator sits on line y itself, and the hints take the three lines after it.
  for (int i = 0; i < 3; i++) p.Centred(y + 10 * p.s * (i + 1), hints[i], kHint);
}

void DrawInspect(int width, int height) {
  const char* back = PC_ButtonLabelStyle() == 1 ? "A: BACK" : "~: BACK";
  char lines[3][48];
  const char* title = PC_MenuInspectTitle();
  // 41 is the width of the seven-character back hint.
  int cw = Larger(41, TextWidth(title));
  for (int i = 0; i < 3; i++) {
    const char* caption = PC_MenuInspectSlot(i);
    std::snprintf(lines[i], sizeof lines[i], "SLOT %d   %s", i + 1, caption ? caption : "EMPTY");
    cw = Larger(cw, TextWidth(lines[i]));
  }
  // 77 is 5 lines * 10 + 27: three slots, the separator's line and the back hint.
  const PanelLayout p = StartPanel(width, height, cw, 77, title);
  for (int i = 0; i < 3; i++) p.Left(p.LineY(i), lines[i], PC_MenuInspectSlot(i) ? kNormal : kEmptySlot);
  p.Separator(p.LineY(3));
  p.Centred(p.LineY(4), back, kHint);
}

void DrawConfirm(int width, int height) {
  const int n = PC_MenuConfirmOptionCount();
  const char* detail = PC_MenuConfirmDetail();
  // d is 0 or 1 and moves the separator and options down by one line when a detail text is
  // present.
  const int d = detail && *detail ? 1 : 0;
  const char* title = PC_MenuTitle();
  const char* question = PC_MenuConfirmText();
  int cw = Larger(TextWidth(title), TextWidth(question));
  if (d) cw = Larger(cw, TextWidth(detail));
  for (int i = 0; i < n; i++) cw = Larger(cw, TextWidth(PC_MenuConfirmOption(i)));
  // The lines are the question, the optional detail, the separator's line and the n options.
  const PanelLayout p = StartPanel(width, height, cw, (n + 2 + d) * 10 + 27, title);

  p.Centred(p.LineY(0), question, PC_MenuConfirmTextIsWarning() ? kWarning : kQuestion);
  if (d) p.Centred(p.LineY(1), detail, PC_MenuConfirmDetailIsWarning() ? kWarning : kHint);
  p.Separator(p.LineY(1 + d));
  for (int i = 0; i < n; i++) {
    const int y = p.LineY(2 + d + i);
    const bool sel = i == PC_MenuConfirmCursor();
    if (sel) p.Bar(y);
    p.Centred(y, PC_MenuConfirmOption(i), sel ? kSelected : kNormal);
  }
}

}  // namespace

int PC_MenuScale(int width) {
  const int w = 16 + WidestRow();
  int k = (width - 8) / w;  // the largest k with k x w < width - 7
  if (k < 1) k = 1;
  // The scale is capped at one step per 320 pixels of picture width and is never below 1. For
  // example, with w = 200 and width 1280, k = 6 and fit = 4, giving 4; at width 640, k = 3 and fit
  // = 2, giving 2.
  int fit = width / 320;
  if (fit < 1) fit = 1;
  return k < fit ? k : fit;
}

void PC_MenuPanel(int width, int height, int x, int y, int w, int h) {
  PC_OsdFillRect(width, height, x, y, w, h, kPanelFill.r, kPanelFill.g, kPanelFill.b, kPanelAlpha);
  // These are the top and bottom edges, each one pixel high and drawn at the panel's full width.
  PC_OsdBorderLine(width, height, x, y, w, kBorderAlpha);
  PC_OsdBorderLine(width, height, x, y + h - 1, w, kBorderAlpha);
  // The side columns go over the top and bottom lines' ends: the corners are blended twice.
  PC_OsdFillRect(width, height, x, y, 1, h, kBorder.r, kBorder.g, kBorder.b, kBorderAlpha);
  PC_OsdFillRect(width, height, x + w - 1, y, 1, h, kBorder.r, kBorder.g, kBorder.b, kBorderAlpha);
}

void PC_MenuDraw(int width, int height) {
  // Page 0 and any value not listed here draw the OPTIONS page.
  switch (PC_MenuPage()) {
    case 1: DrawSaves(width, height); break;
    case 2: DrawConfirm(width, height); break;
    case 3: DrawInspect(width, height); break;
    default: DrawOptions(width, height); break;
  }
}

}  // namespace KS_EDITION_NS
