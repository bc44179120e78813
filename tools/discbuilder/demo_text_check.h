// The demo's texts measured against the boxes that show them and the glyphs
// of each edition's fonts, before ks-mkdisc --demo writes anything: a line
// that runs past its box, more lines than the box shows, or a character the
// edition cannot draw (the one-byte font's solid block, a two-byte code
// without a glyph, a subtitle's hollow box) stops it, naming the text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/discbuilder/demo_words.h"

namespace ksdisc {

struct DemoText {
  std::string name;  // what a failure names: "disc file 351, message 2"
  DemoBox box;
  std::string text;  // as the edition's game reads it, lines split by "\n"
  int cue[4] = {0, 0, 0, 0};  // a subtitle's box: x, y, w, h in 320 x 240 units
  int cueLastFrame = 0;       // the last movie frame a subtitle shows over (0: not known)
};

// Every text of an edition's demo (1 USA/Asia, 2 Japan): the message files
// of the scenes, battles and town screens (the dojo's among them), the
// captions, the string table, the lists the game's menus print from it and
// the movie subtitles, as the demo disc, data file and cue folder carry them.
std::vector<DemoText> DemoTexts(int edition);
// Empty when the text reads as words where the edition prints it: every
// line fits its box (a speech line between the top box's face and the
// bottom box's: it starts clear of the one and ends before the other),
// every character has a glyph there, every "#N" names a string-table entry
// that is not empty (a "#" with no digit after it is entry 0 to the
// printers, not a "#": refused), no line's words begin with a space, no line shows a
// message number ("645:1", what stands for a missing message) and no row of
// a list is blank; else what is wrong, naming the text, its line and the
// character (or the "#N").
std::string CheckDemoText(const DemoText& text, int edition);
// Whether a text shows a message number: a file's three digits, a colon
// and a line's digits ("645:1"), in one-byte or full-width characters.
bool ShowsMessageNumber(const std::string& text);
// Every text of `edition` and `extra` (each already in the edition's form),
// then the pictures' lettering against the screens' windows
// (demo_window_check.h); false with the first fault in *err.
bool CheckDemoTexts(int edition, const std::vector<DemoText>& extra, std::string* err);

}  // namespace ksdisc

// One edition's side of the check (demo_glyphs_edition.cpp): the text
// window's columns; the size of the shop's word boxes (DemoBox::kShopMenu
// and after: the characters its printer draws in each before the frame, the
// lines the screen gives it); whether the window printers draw a one-byte
// or two-byte code; whether the subtitle drawer has a glyph for a code
// point; the first of a cue's lines whose drawing on a width x height
// picture leaves ink outside the cue's box (0: none); a message file's
// texts as the game decodes them; the lists the edition's town and tavern
// screens print and, apart (their printer wraps at 10), the dojo's
// (string-table references or the screen's own words), each with its name;
// the battle's menus, captions, message and terrain
// labels in their boxes.
namespace us {
int DemoSpeechColumns();
ksdisc::DemoBoxSize DemoShopWordsSize(ksdisc::DemoBox box);
bool DemoWindowGlyph(unsigned code);
bool DemoSubtitleGlyph(unsigned code);
int DemoCueOverflow(const int box[4], const std::vector<std::string>& lines, int width, int height);
std::vector<std::string> DemoDecodeMessages(const std::vector<std::uint8_t>& file);
std::vector<std::pair<std::string, std::string>> DemoMenus();
std::vector<std::pair<std::string, std::string>> DemoDojoLists();
std::vector<ksdisc::DemoText> DemoBattleTexts();
}  // namespace us
namespace jp {
int DemoSpeechColumns();
ksdisc::DemoBoxSize DemoShopWordsSize(ksdisc::DemoBox box);
bool DemoWindowGlyph(unsigned code);
bool DemoSubtitleGlyph(unsigned code);
int DemoCueOverflow(const int box[4], const std::vector<std::string>& lines, int width, int height);
std::vector<std::string> DemoDecodeMessages(const std::vector<std::uint8_t>& file);
std::vector<std::pair<std::string, std::string>> DemoMenus();
std::vector<std::pair<std::string, std::string>> DemoDojoLists();
std::vector<ksdisc::DemoText> DemoBattleTexts();
}  // namespace jp
