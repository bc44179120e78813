// The demo's readable words for the town side: the place names, town menu
// words and tavern words of the string table, the townsfolk's and the
// tavern guests' sentences, and the shop's prompts and menu words. All made
// up. Every row is short enough for the smallest box that shows it (20
// one-byte or 12 full-width characters a row, two rows a page) and uses
// only letters, digits, spaces and . , ! ? ' - (the Japanese edition's
// full-width forms: letters, digits, spaces and -).
#pragma once

#include <string>

#include "tools/discbuilder/demo_words.h"

namespace ksdisc {

// String-table entry `entry` when it is one of the town side's words (place
// names 33..62 and 68..75, the town menu 63..67, the dojo's lists 76..78,
// the tavern 79..87) for an edition (1 USA/Asia, 2 Japan); false for other
// entries.
bool DemoTownWord(int entry, int edition, std::string* out);

// The name of the towns of town row `row` (0..9, the row that picks their
// pictures and people), in capitals: the string-table name the Japanese
// town-name box shows for that row.
std::string DemoTownRowName(int row);

// A townsperson's words for line n of the town message file: `pages` pages
// each ended by the edition's page code ("$W"; the Japanese edition's bare
// "F" signals without a page of its own, so its codes follow one page).
std::string DemoTownSpeech(int edition, int line, int pages, int pagesJp);

// Line n of the shop's message file: prompts and the words of its menus.
std::string DemoShopWords(int edition, int line);
// Whether line n of the shop's message file is the words of a menu or a
// yes/no box (printed in those windows) rather than a prompt of the message
// box, whose lines start clear of the shopkeeper's face.
bool DemoShopLineIsWords(int line);
// The box line n of the shop's message file is shown in: its menu's, its
// category box's (the item screen's for line 48), its yes/no box's; the
// message box (DemoBox::kTown) for a prompt.
DemoBox DemoShopLineBox(int line);

// Line n of the tavern's message file: what its guests say.
std::string DemoTavernSpeech(int edition, int line);

// The Japanese printers' form of plain text: full-width letters, digits,
// spaces and '-', the rest left out; line feeds stay.
std::string DemoWideText(const std::string& ascii);

}  // namespace ksdisc
