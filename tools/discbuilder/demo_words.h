// The demo's words as each edition's disc carries them, and the boxes that
// show them: the Japanese disc has the full-width forms, and a speech line
// is broken at spaces to the speech box of the edition, as the game's own
// messages carry their line breaks. Synthetic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ksdisc {

// The boxes demo texts are shown in. Columns and lines count characters of
// the edition's printer (8 pixels a one-byte character, 12 a two-byte
// one) inside the box's frame; 0 is not measured.
enum class DemoBox {
  kSpeech,     // the text window in a portrait, camp or town box, beside the speaker's face (at the top box's
               // left, the bottom box's right; a line may show in either): pages of 3 lines
  kQuestion,   // a scene's question: its answers, a line each
  kNotice,     // a scene's one-line notice
  kCaption,    // the first scene's place caption
  kDaysCaption,  // the caption of the last scene
  kStageName,  // a battle's name (message 0), in the intro's box and the system menu's condition box
  kTown,       // the shop's prompts, printed into its message box beside the shopkeeper's face: held to the
               // speech box's columns and lead
  kWord,       // a string-table entry, shown in many boxes: only its glyphs are checked
  kSubtitle,   // a movie subtitle cue, drawn by the subtitle drawer into its own box
  kMenu,       // a list's rows (the town menu, the tavern's guests): each names its line
  kDescription,  // a spell's or item's line in the pickers' description box
  kShopDescription,  // an item's description in the shop's message box, beside the shopkeeper
  kItemScreenDescription,  // the same box's description in the camp's item screen, from its left
  kCommandMenu,     // the battle's command and action menus: a word a row (the Japanese two characters a row)
  kMoveCaption,     // the battle's "Move" caption
  kCommandMessage,  // the command menu's one-line message (Examine found nothing)
  kTerrainLabel,    // the battle's terrain label, one line
  // The words of the shop's and item screen's own boxes, a row each, held to
  // the characters the edition's printer draws before the box's right-hand
  // frame piece and to the box's lines:
  kShopMenu,        // the shop menu (window 56)
  kShopCategories,  // the category box when buying or selling (window 57)
  kItemCategories,  // the item screen's category box (window 57, a line fewer)
  kShopYesNo,       // the yes/no box (window 55)
  kDojoList,        // the dojo's lists (its main list, the guidance topics, the trial offer): a list's rows at the
                    // printer's wrap of 10
};

struct DemoBoxSize {
  int columns, lines;
  int lead = 0;  // columns at each line's start that a face covers: they print blank
  // The printer itself breaks a line after `columns` characters: a line of
  // exactly that many with a break after it prints an empty line.
  bool wraps = false;
  // The printer's wrap breaks the rows (the Japanese battle menus print their
  // words two characters a row without line breaks): each row must hold a
  // whole word of `columns` characters, or the words after it start mid-row.
  bool rowsAtWrap = false;
};
DemoBoxSize DemoBoxSizeOf(DemoBox box, int edition);
// Whether a box's texts are a list's rows (each names its line: a blank row
// is a fault).
bool DemoBoxIsList(DemoBox box);
const char* DemoBoxName(DemoBox box);
// The box named as ks-mkdisc's --extra-text names it; false for none.
bool ParseDemoBox(const std::string& name, DemoBox* box);

// An ASCII text in an edition's form (1 USA/Asia as it is, 2 Japan: each
// character's full-width form; one without one stays a one-byte character,
// which that edition's printers do not draw, so the text check names it).
// A "#N" string-table reference stays one-byte, as both printers read it;
// "##" becomes one full-width "#". A character written in more than one
// byte (Shift-JIS, or UTF-8 when the whole text is that) stays as written.
std::string EditionWords(const std::string& ascii, int edition);

// Whether `text` is UTF-8 holding a character of more than one byte (else
// its bytes above 0x7F are taken as Shift-JIS).
bool IsUtf8Text(const std::string& text);
// The bytes of the character written at `at`: a UTF-8 sequence when `utf8`,
// else a Shift-JIS pair or one byte.
std::size_t CharacterBytes(const std::string& text, std::size_t at, bool utf8);
// The UTF-8 character at `at` as a message names it ("'０' (U+FF10)"); empty
// when none begins there.
std::string Utf8Name(const std::string& text, std::size_t at);
// Breaks the lines of a text after spaces so that none holds more than
// `columns` characters, a line's last space left at its end (where it fits;
// it prints blank) so that the text takes as long to print as unbroken; a
// word longer than a line stays whole (the text check names it).
std::string FitLines(const std::string& text, int columns);
// A speech text for an edition's speech box, still in ASCII: broken to the
// columns clear of both boxes' faces, each line started the lead's spaces in.
std::string SpeechLines(const std::string& text, int edition);
// A message file of speech lines for an edition: each message in the
// edition's form, broken to its speech box; the messages numbered (from 1)
// in `ownBoxes` (a question's answers, a notice, a battle's name) are shown
// in boxes of their own and kept as they are.
std::vector<std::uint8_t> SpeechMessageFile(const std::vector<std::string>& messages, int edition,
                                            const std::vector<int>& ownBoxes = {});

}  // namespace ksdisc
