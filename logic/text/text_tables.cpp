/*
 * Holds the name, description and string tables that screens print, plus the fixed-width text
 * records they are loaded from. Each pointer table starts with every entry at the empty text.
 * SetUpDescriptions points only entries whose records are not empty, while SetUpStringTable points
 * all 100 string entries at their records. Both first end each record within its width.
 */
#include "logic/text/text_tables.h"

#include <array>

namespace KS_EDITION_NS {

char gItemNames[ITEM_NAME_COUNT][ITEM_NAME_SIZE];
char gItemNamesSjis[ITEM_NAME_SJIS_COUNT][ITEM_NAME_SJIS_SIZE];
char gClassAdvancementNames[CLASS_NAME_COUNT][CLASS_NAME_SIZE];
char gSpellNames[SPELL_NAME_COUNT][SPELL_NAME_SIZE];
char gCharacterNames[CHARACTER_NAME_COUNT][CHARACTER_NAME_SIZE];
char gUnitTypeNames[UNIT_TYPE_NAME_COUNT][UNIT_TYPE_NAME_SIZE];
s8 gItemStatBonus[ITEM_STAT_BONUS_COUNT];
u8 gItemSpell[ITEM_SPELL_COUNT];

// Item ids below 0, or at 101 and above, give 0, which means the item casts no spell in battle.
int ItemSpellOf(int item) { return item >= 0 && item < ITEM_SPELL_COUNT ? gItemSpell[item] : 0; }

namespace {

template <std::size_t N>
constexpr std::array<const char*, N> EmptyTexts() {
  std::array<const char*, N> t{};
  for (auto& p : t) p = "";
  return t;
}

// An entry points at its loaded text when that is not empty.
template <std::size_t N, std::size_t W>
void PointAtLoaded(std::array<const char*, N>& table, char (&texts)[N][W]) {
  for (std::size_t i = 0; i < N; ++i) {
    // Overwriting the last byte keeps a record that fills its whole width terminated, so it holds
    // at most W - 1 characters.
    texts[i][W - 1] = '\0';
    // An entry whose record is empty keeps its earlier pointer, which is the empty text from
    // EmptyTexts unless a language pack changed it.
    if (texts[i][0]) table[i] = texts[i];
  }
}

}  // namespace

std::array<const char*, SPELL_NAME_COUNT> gSpellDescriptions = EmptyTexts<SPELL_NAME_COUNT>();
std::array<const char*, ITEM_NAME_SJIS_COUNT> gItemDescriptions = EmptyTexts<ITEM_NAME_SJIS_COUNT>();
#if defined(KS_EDITION_US)
std::array<const char*, ITEM_NAME_SJIS_COUNT> gItemDescriptions2 = EmptyTexts<ITEM_NAME_SJIS_COUNT>();
char gItemDescription2Text[ITEM_NAME_SJIS_COUNT][DESCRIPTION2_TEXT_SIZE];
#endif
std::array<const char*, STRING_TABLE_SIZE> gStringTable = EmptyTexts<STRING_TABLE_SIZE>();
char gStringTableText[STRING_TEXT_ENTRIES][STRING_TEXT_SIZE];

char gSpellDescriptionText[SPELL_NAME_COUNT][DESCRIPTION_TEXT_SIZE];
char gItemDescriptionText[ITEM_NAME_SJIS_COUNT][DESCRIPTION_TEXT_SIZE];

void SetUpDescriptions() {
  PointAtLoaded(gSpellDescriptions, gSpellDescriptionText);
  PointAtLoaded(gItemDescriptions, gItemDescriptionText);
#if defined(KS_EDITION_US)
  PointAtLoaded(gItemDescriptions2, gItemDescription2Text);
#endif
}

void SetUpStringTable() {
  for (int i = 0; i < STRING_TEXT_ENTRIES; ++i) {
    gStringTableText[i][STRING_TEXT_SIZE - 1] = '\0';
    gStringTable[static_cast<std::size_t>(i)] = gStringTableText[i];
  }
  // Entry 100 has no record. Printing clamps any "#n" number of 101 or more to this entry, so such
  // a number prints nothing.
  gStringTable[STRING_TEXT_ENTRIES] = "";
}

}  // namespace KS_EDITION_NS
