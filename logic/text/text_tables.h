// The game's name tables that screens print: item names (short one-byte and
// full-width), class-advancement names, item descriptions and the string
// table that "#n" in a printed text refers to. The name records are initial
// data of each edition; a language pack may replace them.
#pragma once

#include <array>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int ITEM_NAME_COUNT = 139;
inline constexpr int ITEM_NAME_SIZE = 13;
inline constexpr int ITEM_NAME_SJIS_COUNT = 101;
inline constexpr int ITEM_NAME_SJIS_SIZE = 17;
inline constexpr int CLASS_NAME_COUNT = 18;  // entry 0 empty
inline constexpr int CLASS_NAME_SIZE = 17;
inline constexpr int STRING_TABLE_SIZE = 101;  // entries 0..99, and 100 the empty text
inline constexpr int STRING_TEXT_ENTRIES = 100;
inline constexpr int STRING_TEXT_SIZE = 64;  // one stored entry, zero-padded
inline constexpr int CHARACTER_NAME_COUNT = 35;
inline constexpr int CHARACTER_NAME_SIZE = 7;
inline constexpr int SPELL_NAME_COUNT = 72;
inline constexpr int SPELL_NAME_SIZE = 21;
inline constexpr int UNIT_TYPE_NAME_COUNT = 86;
inline constexpr int UNIT_TYPE_NAME_SIZE = 11;
inline constexpr int ITEM_STAT_BONUS_COUNT = 104;
inline constexpr int ITEM_SPELL_COUNT = 101;

extern char gItemNames[ITEM_NAME_COUNT][ITEM_NAME_SIZE];
// 16 bytes of full-width text (one-byte text while a language pack replaced them).
extern char gItemNamesSjis[ITEM_NAME_SJIS_COUNT][ITEM_NAME_SJIS_SIZE];
extern char gClassAdvancementNames[CLASS_NAME_COUNT][CLASS_NAME_SIZE];
// Spell and item names by spell id (initial data).
extern char gSpellNames[SPELL_NAME_COUNT][SPELL_NAME_SIZE];
// Names by characterId and by unitTag (initial data; a language pack may
// replace them). Japanese names are kana codes ended by 0xFF.
extern char gCharacterNames[CHARACTER_NAME_COUNT][CHARACTER_NAME_SIZE];
extern char gUnitTypeNames[UNIT_TYPE_NAME_COUNT][UNIT_TYPE_NAME_SIZE];
// Per item id (initial data): the statistic bonus an equipped item gives,
// and the spell an item casts in battle (0: not usable in battle).
extern s8 gItemStatBonus[ITEM_STAT_BONUS_COUNT];
extern u8 gItemSpell[ITEM_SPELL_COUNT];
// The spell of an item; 0 for an item outside the table.
int ItemSpellOf(int item);
// Spell descriptions and one-line item descriptions, which the pickers'
// description box shows: entries point at their texts of the initial data
// (gSpellDescriptionText, gItemDescriptionText, fixed-width records; an
// empty record, or no record, is the empty text); a language pack may point
// them elsewhere.
extern std::array<const char*, SPELL_NAME_COUNT> gSpellDescriptions;
extern std::array<const char*, ITEM_NAME_SJIS_COUNT> gItemDescriptions;
inline constexpr int DESCRIPTION_TEXT_SIZE = 64;  // one stored description, zero-padded
extern char gSpellDescriptionText[SPELL_NAME_COUNT][DESCRIPTION_TEXT_SIZE];
extern char gItemDescriptionText[ITEM_NAME_SJIS_COUNT][DESCRIPTION_TEXT_SIZE];
// Item descriptions with line breaks, which the shop's and the item
// screen's message box shows. The USA/Asia edition keeps them apart from the
// one-line texts: entries point at their texts of the initial data
// (gItemDescription2Text, wider records, as the box shows up to three lines
// of 35 characters; an empty record, or no record, is the empty text). The
// Japanese edition has one item-description table: there both names are it.
#if defined(KS_EDITION_JP)
inline constexpr std::array<const char*, ITEM_NAME_SJIS_COUNT>& gItemDescriptions2 = gItemDescriptions;
#else
extern std::array<const char*, ITEM_NAME_SJIS_COUNT> gItemDescriptions2;
inline constexpr int DESCRIPTION2_TEXT_SIZE = 128;
extern char gItemDescription2Text[ITEM_NAME_SJIS_COUNT][DESCRIPTION2_TEXT_SIZE];
#endif
// Names and menu words behind "#n": entries 0..99 point at their texts of
// the initial data (gStringTableText, fixed-width records; an empty record
// is the empty text), entry 100 is the empty text. A language pack may point
// them elsewhere.
extern std::array<const char*, STRING_TABLE_SIZE> gStringTable;
extern char gStringTableText[STRING_TEXT_ENTRIES][STRING_TEXT_SIZE];
// Points gStringTable at the loaded texts (each record ended within its width).
void SetUpStringTable();
// Points gSpellDescriptions, gItemDescriptions and (USA/Asia)
// gItemDescriptions2 at the loaded texts that are not empty (each ended
// within its width); the others stay as they are.
void SetUpDescriptions();

}  // namespace KS_EDITION_NS
