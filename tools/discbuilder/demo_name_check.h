// The demo's name tables read where each edition's game prints them: every
// name of the data file (items, spells, classes, characters, unit types,
// the member list's names and the depot's, the string table's names) is
// printed by the edition's own printers and panels into the boxes its
// screens open, read back glyph by glyph and compared with the word it
// stands for; a name that reads otherwise, or whose glyphs reach its box's
// frame, is a fault naming the table, the entry and the box. The lists the
// town screens print (town menus, town names, the tavern's and the dojo's
// lists) are measured in their boxes too, and every unit type the demo
// defines must name its class. ks-mkdisc --demo runs it with the text
// check (demo_text_check.h).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ksdisc {

// A name put in place of a demo table's entry, for the check's tests: the
// record ("gItemNames", "gStringTable", ...), the entry and the bytes it
// holds, as the edition reads them.
struct PlantedName {
  std::string id;
  int entry;
  std::string bytes;
};

// Empty when every name of the edition's demo (1 USA/Asia, 2 Japan), with
// `planted` put in, reads as its word where the game prints it and ends
// inside its box's frame; else the first fault.
std::string CheckDemoNames(int edition, const std::vector<PlantedName>& planted = {});

// One line as an edition draws it: what it reads as (each glyph as the
// character it shows, '?' for one that shows none, a space for a blank),
// where its last glyph that is not blank ends and where its box's frame
// begins, in pixels from the box's left edge.
struct DrawnLine {
  std::string text;
  int right = 0;
  int frame = 0;
};

// A box as a screen opens it: its text place and width, as OpenTextBox
// takes them, and the x its printer starts at.
struct NameBox {
  int textX, width, printX;
};

// A list a town screen prints, in its box.
struct NameList {
  std::string name;
  NameBox box;
  std::string text;
};

}  // namespace ksdisc

// One edition's side (demo_names_edition.cpp): its tables filled as its
// start-up fills them, and its own printers, panels and list builders asked.
// DemoLoadNameRecord puts a data-file record into the edition's table of that
// id, as the start-up does (the string table pointed at its texts).
// DemoPrintLines prints a text with PrintWindowText from the box's printer x,
// a line each; DemoItemNameLine an item's full-width name as PrintItemName
// prints it into a box. DemoStatusItems gives the status window's three item
// rows for a unit's items, in the window's order, each read after its slot
// letter; DemoStatusNameLine the window's name line of a unit of a character
// and a tag (its type's name); DemoPanelNameLine the name line of a unit's
// small panel (name, type name, level). DemoMemberList is the member list of
// members 1..12 and the depot as the shop and the dojo build and print it;
// DemoMemberItemLines a member's five item lines with prices. The boxes names
// are printed in: the spell list's, the class offer's, the item picker's and
// the shop's chosen item's; DemoNameLists the town screens' lists with
// theirs. DemoTypeClass is the advancement class (gClassAdvancementNames
// entry) whose change gives a member unit type `type`, as the roster's class
// table and the dojo's advancement table make it; 0 for a base class or a
// type no advancement gives. DemoGlyphRowText is what glyph row `row` of the running game shows,
// each cell as the character it draws (the campaign test reads the windows
// with it).
#define KS_DECLARE_DEMO_NAME_SIDE(ns)                                                                 \
  namespace ns {                                                                                      \
  void DemoLoadNameRecord(const std::string& id, const std::vector<std::uint8_t>& bytes);             \
  std::vector<ksdisc::DrawnLine> DemoPrintLines(const ksdisc::NameBox& box, const std::string& text); \
  ksdisc::DrawnLine DemoItemNameLine(const ksdisc::NameBox& box, int item);                           \
  std::vector<ksdisc::DrawnLine> DemoStatusItems(int first, int second, int third);                   \
  ksdisc::DrawnLine DemoStatusNameLine(int character, int tag);                                       \
  ksdisc::DrawnLine DemoPanelNameLine(int character, int tag, int level);                             \
  std::vector<ksdisc::DrawnLine> DemoMemberList();                                                    \
  std::vector<ksdisc::DrawnLine> DemoMemberItemLines(const int items[5]);                             \
  ksdisc::NameBox DemoSpellListBox();                                                                 \
  ksdisc::NameBox DemoClassBox();                                                                     \
  ksdisc::NameBox DemoItemPickerBox();                                                                \
  ksdisc::NameBox DemoChosenItemBox();                                                                \
  std::vector<ksdisc::NameList> DemoNameLists();                                                      \
  int DemoTypeClass(int type);                                                                        \
  std::string DemoGlyphRowText(int row);                                                              \
  }

KS_DECLARE_DEMO_NAME_SIDE(us)
KS_DECLARE_DEMO_NAME_SIDE(jp)
#undef KS_DECLARE_DEMO_NAME_SIDE
