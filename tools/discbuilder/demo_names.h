// Synthetic contents of the demo data files' name tables and per-type
// tables: placeholders that say what they stand for ("ITEM07", "CLASS03"),
// so the screens show which entry they print. Each table is written in the
// form its edition's printers read (one-byte text, full-width Shift-JIS, or
// the Japanese name records' font codes), so each prints as its word.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ksdisc {

// Fills `bytes` (already sized to the record) for the records this file
// knows, for an edition (1 USA/Asia, 2 Japan); false for any other record.
bool DemoNameRecord(const std::string& id, int edition, std::vector<std::uint8_t>* bytes);

// The portrait (a picture id of the sprite banks, whose synthetic pictures
// are the banded squares every id has) of enemy unit type `type` (61..143):
// 437, 440, ... 683, past the party's ids; 0 for another type.
int DemoEnemyPortrait(int type);

// The word entry `entry` of name table `id` stands for, in ASCII, as the
// edition's screens should show it ("" for an entry without a name):
// gItemNames and gItemNamesSjis "ITEM07", gSpellNames "SPELL03",
// gUnitTypeNames "TYPE61" (an advanced class's tag its class's word),
// gClassAdvancementNames "CLASS05";
// gCharacterNames the characters' names, the first twelve the members';
// gShopMemberNames (USA/Asia) the members' names and "Depot" at 13; and
// the string table's names: 1..12 the members', 13 the Japanese depot's
// (the USA/Asia edition's 13 and 14 are menu words), 15..31 the classes'
// (class k at 14 + k). A member's name is "NAME01" in the USA/Asia edition;
// the Japanese member list shows four characters of a name, so its names
// are "NM01".
std::string DemoNameWord(const std::string& id, int entry, int edition);

// The tag (gUnitTypeNames entry) of the unit types that advancement class
// `k` (1..17, a gClassAdvancementNames entry) makes of a member; 0 for
// another class. The entries 44..60 the tags name read as their classes
// ("CLASS05"), so an advanced member's panels name the class the dojo
// offered; no rule of the game singles out these tags.
int DemoClassTag(int k);

// The full-width Shift-JIS form of an ASCII word: capitals, small letters,
// digits and the punctuation of the first row; a character without a form
// is left out.
std::string DemoWideWord(const std::string& ascii);

}  // namespace ksdisc
