#include "tools/discbuilder/demo_words.h"

#include <cstdio>

#include "base/sjis_text.h"
#include "tools/discbuilder/demo_text_check.h"
#include "tools/discbuilder/message_file.h"

namespace ksdisc {

namespace {

struct BoxRow {
  DemoBox box;
  const char* name;
  DemoBoxSize usa, japan;
};

// Sizes from the boxes the game opens (width in pixels less the text's left
// edge and the frame's right cell, over the character's width; the printer's
// own wrap where it comes first): the notice and question box is 240 wide
// with text from pixel 16 (one-byte) or 12 (two-byte) and a wrap at 25; the
// battle's name in the system menu's box of 320 (Japanese 296) with a wrap
// at 34 (30); the pickers' description box, 288 wide with one line of text
// from pixel 12. The captions' boxes have the ornate frame, whose lines run 10
// pixels inside the box's right and 12 inside its bottom: boxes 184 x 100 and
// 200 x 81 (Japanese 144 x 100 and 136 x 63) with text from (24, 24) and
// (20, 24), lines 3 and 2 pixels apart, 9 (Japanese 15) rows high; so the
// Japanese days caption takes one line of 8. The speech box's columns are
// the text window's own, less those the bottom portrait box's face covers,
// and its lines start right of the top boxes' faces (below); the townsfolk,
// tavern guests and the dojo's master speak in such text windows too, and
// the shop's prompts are held to the same columns and lead (its message box
// prints where the town's top box prints its Japanese lines; its menus'
// words are a list's rows). A list's rows are held to the printer's wrap (20) and,
// in the Japanese edition, to its widest list box's six full-width letters
// (the dojo's trial offer; the demo keeps its own Japanese words to five,
// demo_town_text.h). The shop's message box (window 52) is 312 x 90 with
// the ornate frame, its lines 10 pixels inside the right and 12 inside the
// bottom; an item's description is printed at y 20, lines 17 apart (the
// third's glyphs end at 65 one-byte, 68 two-byte; a fourth's would cross
// the frame), from x 68 in the shop wrapping at 29 one-byte columns (the
// 29th ends at 300) and at x 20 in the item screen wrapping at 35; the
// Japanese printer wraps at 19 in both.
constexpr BoxRow kBoxes[] = {
    {DemoBox::kSpeech, "speech", {0, 0}, {0, 0}},
    {DemoBox::kQuestion, "question", {25, 2}, {18, 2}},
    {DemoBox::kNotice, "notice", {25, 1}, {18, 1}},
    {DemoBox::kCaption, "caption", {18, 3}, {9, 3}},
    {DemoBox::kDaysCaption, "days-caption", {21, 3}, {8, 1}},
    {DemoBox::kStageName, "stage-name", {34, 2}, {22, 2}},
    {DemoBox::kTown, "town", {0, 0}, {0, 0}},
    {DemoBox::kWord, "word", {0, 0}, {0, 0}},
    {DemoBox::kSubtitle, "subtitle", {0, 0}, {0, 0}},
    {DemoBox::kMenu, "menu", {20, 0}, {6, 0}},
    // The Japanese edition's one item table is printed beside the
    // shopkeeper's face too, where its text starts under the face's last
    // pixels: every Japanese description starts a column in.
    {DemoBox::kDescription, "description", {33, 1}, {22, 1, 1}},
    {DemoBox::kShopDescription, "shop-description", {29, 3, 0, true}, {19, 3, 1, true}},
    {DemoBox::kItemScreenDescription, "item-screen-description", {35, 3, 0, true}, {19, 3, 1, true}},
    // The battle's boxes (command_menu.cpp, terrain_window.cpp). The menus:
    // 80 pixels wide (Japanese 48), up to five rows 17 apart from line 11
    // of the 108-pixel box; the words start a word (4 pixels) in, the
    // Japanese 3 words in (the printer's 2 past word 573), two full-width
    // characters a row by the printer's wrap. The "Move" caption: 56 (48)
    // wide, one row. The message: 232 wide (176) with text from pixel 16
    // (12) and the printer's wrap at 25. The terrain label: 112 wide (88)
    // with text from pixel 4 (12).
    {DemoBox::kCommandMenu, "command-menu", {8, 5}, {2, 5, 0, true, true}},
    {DemoBox::kMoveCaption, "move-caption", {5, 1}, {2, 1, 0, true, true}},
    {DemoBox::kCommandMessage, "command-message", {25, 1, 0, true}, {13, 1}},
    {DemoBox::kTerrainLabel, "terrain-label", {12, 1}, {5, 1}},
    // Measured by the edition's printer in the box the screen opens.
    {DemoBox::kShopMenu, "shop-menu", {0, 0}, {0, 0}},
    {DemoBox::kShopCategories, "shop-categories", {0, 0}, {0, 0}},
    {DemoBox::kItemCategories, "item-screen-categories", {0, 0}, {0, 0}},
    {DemoBox::kShopYesNo, "shop-yes-no", {0, 0}, {0, 0}},
    // The dojo prints its lists wrapping at 10 characters (dojo.cpp): a row
    // of ten with a break after it leaves an empty row, and the trial
    // offer's box shows two. The Japanese rows are held to the list boxes'
    // six full-width letters first.
    {DemoBox::kDojoList, "dojo-list", {10, 0, 0, true}, {6, 0}},
};

bool IsShopWordsBox(DemoBox box) {
  return box == DemoBox::kShopMenu || box == DemoBox::kShopCategories || box == DemoBox::kItemCategories ||
         box == DemoBox::kShopYesNo;
}

// A line beside a portrait: the bottom portrait box's window starts at
// screen x 12 and its text 3 words (12 pixels) in, and its face stands from
// screen x 246 on, so a line holds the characters that end before the face:
// 27 one-byte ones, more than the window's 26, and 18 two-byte ones, one
// fewer than the Japanese window's 19 (the last would run under the face).
constexpr int kBottomBoxX = 12, kBottomTextX = 12, kBottomFaceX = 246;

// The top boxes have their face at the left, 47 pixels wide: a scene's box
// at screen x 12 with its face from x 26 and its text 64 pixels in (Japanese
// 60), a town screen's box at x 4 with its face from x 28 and its text 80
// pixels in (Japanese 68). The Japanese text starts at x 72 in both, under
// the face's last pixels, so a line there starts a column in (a full-width
// space): as far right of the face as the bottom box's lines are of its
// frame. The other edition's text starts clear of the face.
struct TopBox {
  int boxX, faceX, textX, textXJapanese;
};
constexpr TopBox kTopBoxes[] = {{12, 26, 64, 60}, {4, 28, 80, 68}};
constexpr int kFaceWidth = 47;

int CharWidth(int edition) { return edition == 2 ? 12 : 8; }

int SpeechColumns(int edition) {
  const int window = edition == 2 ? jp::DemoSpeechColumns() : us::DemoSpeechColumns();
  const int besideFace = (kBottomFaceX - kBottomBoxX - kBottomTextX) / CharWidth(edition);
  return window < besideFace ? window : besideFace;
}

// The columns the top boxes' faces cover at a line's start.
int SpeechLead(int edition) {
  int lead = 0;
  for (const TopBox& b : kTopBoxes) {
    const int covered = b.faceX + kFaceWidth - (b.boxX + (edition == 2 ? b.textXJapanese : b.textX));
    const int columns = covered > 0 ? (covered + CharWidth(edition) - 1) / CharWidth(edition) : 0;
    if (columns > lead) lead = columns;
  }
  return lead;
}

}  // namespace

DemoBoxSize DemoBoxSizeOf(DemoBox box, int edition) {
  if (box == DemoBox::kSpeech) return {SpeechColumns(edition), 0, SpeechLead(edition)};
  // The shop's message box prints where the town screens' top box prints
  // its Japanese lines, beside the shopkeeper's face: the same lead.
  if (box == DemoBox::kTown) return {SpeechColumns(edition), 0, SpeechLead(edition)};
  if (IsShopWordsBox(box)) return edition == 2 ? jp::DemoShopWordsSize(box) : us::DemoShopWordsSize(box);
  for (const BoxRow& r : kBoxes)
    if (r.box == box) return edition == 2 ? r.japan : r.usa;
  return {0, 0};
}

bool DemoBoxIsList(DemoBox box) {
  return box == DemoBox::kMenu || box == DemoBox::kDojoList || box == DemoBox::kCommandMenu || IsShopWordsBox(box);
}

const char* DemoBoxName(DemoBox box) {
  for (const BoxRow& r : kBoxes)
    if (r.box == box) return r.name;
  return "?";
}

bool ParseDemoBox(const std::string& name, DemoBox* box) {
  for (const BoxRow& r : kBoxes)
    if (name == r.name) {
      *box = r.box;
      return true;
    }
  return false;
}

namespace {

// The length of the UTF-8 sequence at `at` (2 to 4 bytes, its code point in
// *code), or 0 when none begins there.
std::size_t Utf8Sequence(const std::string& s, std::size_t at, unsigned* code = nullptr) {
  const unsigned char c = static_cast<unsigned char>(s[at]);
  const std::size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (n == 0 || at + n > s.size()) return 0;
  unsigned value = c & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(s[at + i]);
    if ((b & 0xC0) != 0x80) return 0;
    value = value << 6 | (b & 0x3F);
  }
  // The shortest form only, and no surrogate or value past U+10FFFF.
  if ((n == 3 && value < 0x800) || (n == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
      (value >= 0xD800 && value <= 0xDFFF))
    return 0;
  if (code) *code = value;
  return n;
}

}  // namespace

bool IsUtf8Text(const std::string& text) {
  bool wide = false;
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t n = Utf8Sequence(text, at);
    if (n == 0) return false;
    wide = true;
    at += n;
  }
  return wide;
}

std::size_t CharacterBytes(const std::string& text, std::size_t at, bool utf8) {
  if (utf8) {
    const std::size_t n = Utf8Sequence(text, at);
    return n ? n : 1;
  }
  return kssjis::IsLead(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

std::string Utf8Name(const std::string& text, std::size_t at) {
  unsigned code = 0;
  const std::size_t n = Utf8Sequence(text, at, &code);
  if (n == 0) return "";
  char name[32];
  std::snprintf(name, sizeof name, " (U+%04X)", code);
  return "'" + text.substr(at, n) + "'" + name;
}

std::string EditionWords(const std::string& ascii, int edition) {
  if (edition != 2) return ascii;
  const bool utf8 = IsUtf8Text(ascii);
  std::string out;
  for (std::size_t at = 0; at < ascii.size(); ++at) {
    if (const std::size_t n = CharacterBytes(ascii, at, utf8); n > 1) {
      out.append(ascii, at, n);
      at += n - 1;
      continue;
    }
    const char c = ascii[at];
    // A string-table entry's number stays as the Japanese printer reads it:
    // a one-byte "#" and its one-byte digits. "##", one "#" in the other
    // edition, is the full-width one the Japanese printer draws.
    if (c == '#' && !(at + 1 < ascii.size() && ascii[at + 1] == '#')) {
      out += c;
      while (at + 1 < ascii.size() && ascii[at + 1] >= '0' && ascii[at + 1] <= '9') out += ascii[++at];
      continue;
    }
    if (c == '#') ++at;
    const int code = kssjis::FullWidthCode(c);
    if (code == 0) {
      out += c;
      continue;
    }
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xff);
  }
  return out;
}

std::string FitLines(const std::string& text, int columns) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Words with the space after each: a broken line keeps its space, so a
    // sentence prints in as many characters broken as whole (the window
    // charges a character for a space, nothing for a line break).
    std::string line;
    for (std::size_t from = start; from < end;) {
      std::size_t space = text.find(' ', from);
      if (space == std::string::npos || space > end) space = end;
      const std::string word = text.substr(from, space - from);
      if (!line.empty() && static_cast<int>(line.size() + word.size()) > columns) {
        out += line + "\n";
        line.clear();
      }
      line += word;
      // The space stays where it fits; a line it would pass ends here.
      if (space < end && static_cast<int>(line.size()) < columns) line += ' ';
      from = space + 1;
    }
    out += line;
    if (end == text.size()) break;
    out += "\n";
    start = end + 1;
  }
  return out;
}

std::string SpeechLines(const std::string& text, int edition) {
  const DemoBoxSize size = DemoBoxSizeOf(DemoBox::kSpeech, edition);
  const std::string lead(static_cast<std::size_t>(size.lead), ' ');
  std::string out = lead;
  for (char c : FitLines(text, size.columns - size.lead)) out += c == '\n' ? "\n" + lead : std::string(1, c);
  return out;
}

std::vector<std::uint8_t> SpeechMessageFile(const std::vector<std::string>& messages, int edition,
                                            const std::vector<int>& ownBoxes) {
  std::vector<std::string> lines;
  for (std::size_t m = 0; m < messages.size(); ++m) {
    bool own = false;
    for (int n : ownBoxes) own = own || n == static_cast<int>(m + 1);
    lines.push_back(EditionWords(own ? messages[m] : SpeechLines(messages[m], edition), edition));
  }
  return BuildMessageFile(lines);
}

}  // namespace ksdisc
