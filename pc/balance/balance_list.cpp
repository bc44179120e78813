// The list of balance patches, in build order: the numbers first, then the
// texts that describe them (the new name of spell 26, item and spell
// descriptions). Every text passes through the language pack, once, when the
// list is built.
#include "pc/balance/balance_patches.h"

#include "host/lang/langpack.h"
#include "logic/combat/levels.h"
#include "logic/stage/battle_maps.h"
#include "logic/text/text_tables.h"
#include "logic/units/spell_list.h"
#include "logic/units/spells.h"
#include "logic/units/strike.h"
#include "logic/units/unit_types.h"

namespace KS_EDITION_NS {

namespace {

// Numeric patches on one-byte fields go through here; the s16 and s32 fields name their type so
// the entry is recorded at the field's width.
void Byte(u8& field, u8 value) { AppendBalancePatch(field, value); }

// Only records patches: nothing is written until PC_ApplyBalance applies the list, so each entry
// saves the field's value as it stood at build time.
void Numbers() {
  // Types 26, 31 and 32 get move type 5, and types 50, 55 and 56 get move type 6. Since types
  // 1..60 are member + 12 x class index, 26 = 2 + 24 and 50 = 2 + 48 are both member 2, 31/55 are
  // member 7 and 32/56 are member 8.
  for (int type : {26, 31, 32}) Byte(UnitTypeRows[type].moveType, 5);
  for (int type : {50, 55, 56}) Byte(UnitTypeRows[type].moveType, 6);
  // Magic class 2 goes to members 4, 5, 10 and 11 at class indexes 2 and 4 (28 = 4 + 24, 53 = 5 +
  // 48), the four members with spell lists.
  for (int type : {28, 29, 34, 35, 52, 53, 58, 59}) Byte(UnitTypeRows[type].magicClass, 2);
  Byte(MpFactor[2], 2);
  Byte(EquipmentBonus[44], 12);
  Byte(EquipmentBonus[45], 13);
  Byte(SpellRecords[13].level, 8);
  Byte(SpellRecords[13].mpCost, 8);
  // At level 12, spell 13 falls in BuildSpellList's 11..20 band, so it also needs the member's
  // first class change.
  Byte(SpellLevelTable[13], 12);
  // Spell 26 becomes a range-5 attack spell with the effects of spell 41.
  Byte(SpellRecords[26].range, 5);
  Byte(SpellRecords[26].field, 1);
  Byte(SpellRecords[26].level, 13);
  Byte(SpellRecords[26].mpCost, 10);
  // The effect kinds are s16 fields, so these three entries are two bytes wide.
  AppendBalancePatch<s16>(SpellEffectTable[26].main, 224);
  AppendBalancePatch<s16>(SpellEffectTable[26].target, 128);
  AppendBalancePatch<s16>(SpellEffectTable[26].defeat, 129);
  // Level 21 is above 20, so BuildSpellList keeps spell 26 only after both class changes.
  Byte(SpellLevelTable[26], 21);
}

// Spells 13 and 26 trade places in the learnable lists, then the rest of the
// numbers.
void MoreNumbers() {
  // Path B slot 3, spell 26 in the start-up lists of members 4, 5, 10 and 11, becomes 13.
  for (int member : {4, 5, 10, 11}) AppendBalancePatch<s32>(SpellLearnTable[member][1][3], 13);
  // Path A slot 7 of members 4 and 11, spell 13 in their 6..15 list, becomes 26. Members 5 and 10
  // have the 16..25 list, so only their path B changes.
  for (int member : {4, 11}) AppendBalancePatch<s32>(SpellLearnTable[member][0][7], 26);
  Byte(SpellRecords[27].field, 3);
  Byte(SpellRecords[27].mpCost, 6);
  Byte(SpellRecords[28].field, 3);
  Byte(SpellRecords[28].mpCost, 6);
  Byte(SpellRecords[29].range, 6);
  Byte(SpellRecords[29].mpCost, 12);
  Byte(SpellRecords[30].field, 3);
  Byte(SpellRecords[30].level, 14);
  Byte(SpellRecords[30].mpCost, 14);
  Byte(SpellRecords[31].field, 3);
  Byte(SpellRecords[31].mpCost, 12);
  // Spell 32 turns into an area spell on the caster's side with a sound of its own.
  Byte(SpellRecords[32].areaKind, 2);
  Byte(SpellRecords[32].targetKind, 4);
  Byte(SpellRecords[32].range, 0);
  Byte(SpellRecords[32].field, 3);
  Byte(SpellRecords[32].mpCost, 35);
  // HitSound holds s16 words, so this entry is two bytes wide.
  AppendBalancePatch<s16>(HitSound[32], 0x38F);
  AppendBalancePatch<s16>(SpellEffectTable[32].target, 112);
  Byte(SpellRecords[11].level, 9);
  Byte(ExpBaseTable[29], 18);
}

// Views a Shift-JIS byte array as the char text the string patches take; the bytes stay as they
// are.
const char* Text(const u8* shiftJis) { return reinterpret_cast<const char*>(shiftJis); }

// The new name of spell 26 (Japanese: Shift-JIS, 14 bytes).
constexpr u8 kJpSpell26Name[] = {0x8F, 0xC4, 0x82, 0xAB, 0x90, 0x73, 0x82, 0xAD, 0x82, 0xB7, 0x8C, 0xF5, 0x90, 0xFC, 0};
// Both sizes count the terminator, which AppendBalanceText copies too. A name longer than its
// gSpellNames record is skipped with a message, not cut short.
static_assert(sizeof kJpSpell26Name == 15);
constexpr char kSpell26Name[] = "Searing Beam";
static_assert(sizeof kSpell26Name == 13);

// PC_LangLiteral runs once, here at build time. The edition picks the Japanese bytes or the
// English name.
void SpellName() {
  AppendBalanceText(gSpellNames[26], PC_LangLiteral(kJapanese ? Text(kJpSpell26Name) : kSpell26Name));
}

// In the US edition each text goes to PC_RegisterStringPatch, which translates it and patches both
// description tables. Item ids at or past ITEM_NAME_SJIS_COUNT are dropped there.
void ItemDescriptions() {
#if defined(KS_EDITION_US)
  // Items 88..96 cast spells 63..71 (item 94 the spell that shares spell 26's
  // new effects, so its new name); items 8..11 are attack magic items.
  PC_RegisterStringPatch(88, "Casts Frost Orb");
  PC_RegisterStringPatch(89, "Casts Ember Shower");
  PC_RegisterStringPatch(8, "Burn enemies in field");
  PC_RegisterStringPatch(90, "Casts Gentle Light");
  PC_RegisterStringPatch(9, "Crushes foes in rings");
  PC_RegisterStringPatch(91, "Casts Stone Bulwark");
  PC_RegisterStringPatch(10, "Mega light attack");
  PC_RegisterStringPatch(92, "Casts Thunder Spear");
  PC_RegisterStringPatch(93, "Casts Spring of Life");
  PC_RegisterStringPatch(94, "Casts Searing Beam");
  PC_RegisterStringPatch(11, "Huge rings of fire");
  PC_RegisterStringPatch(95, "Casts Rolling Rock");
  PC_RegisterStringPatch(96, "Casts Meteor Tempest");
#else
  // One item-description table: items 88..96 show the description of the
  // spell each casts, as the list finds it now; both entries of an item name
  // the same slot, as both table names are that table.
  for (int item = 88; item <= 96; ++item) {
    // ItemSpellOf gives the spell the item casts; an id at or past SPELL_NAME_COUNT is never used
    // as an index.
    const int spell = ItemSpellOf(item);
    const char* text = spell < SPELL_NAME_COUNT ? gSpellDescriptions[spell] : "";
    // Both tables here are one table, so each item gets two entries for one record. An apply
    // writes the same text twice, and a restore puts back the same saved bytes twice.
    AppendBalancePatch(gItemDescriptions[item], text);
    AppendBalancePatch(gItemDescriptions2[item], text);
  }
#endif
}

// The figures are the tactical range, field and cost.
constexpr u8 kJpDesc13[] = {0x8D, 0x55, 0x8C, 0x82, 0x96, 0x82, 0x96, 0x40, 0x81, 0x40, 0x8E, 0xCB, 0x92,
                            0xF6, 0x82, 0x4F, 0x81, 0x40, 0x94, 0xCD, 0x88, 0xCD, 0x82, 0x52, 0x81, 0x40,
                            0x8F, 0xC1, 0x94, 0xEF, 0x82, 0x6C, 0x82, 0x6F, 0x82, 0x57, 0};
constexpr u8 kJpDesc26[] = {0x8D, 0x55, 0x8C, 0x82, 0x96, 0x82, 0x96, 0x40, 0x81, 0x40, 0x8E, 0xCB, 0x92,
                            0xF6, 0x82, 0x54, 0x81, 0x40, 0x94, 0xCD, 0x88, 0xCD, 0x82, 0x50, 0x81, 0x40,
                            0x8F, 0xC1, 0x94, 0xEF, 0x82, 0x6C, 0x82, 0x6F, 0x82, 0x50, 0x82, 0x4F, 0};
constexpr u8 kJpDesc27[] = {0x8F, 0xF3, 0x91, 0xD4, 0x89, 0xF1, 0x95, 0x9C, 0x81, 0x40, 0x8E, 0xCB, 0x92,
                            0xF6, 0x82, 0x4F, 0x81, 0x40, 0x94, 0xCD, 0x88, 0xCD, 0x82, 0x52, 0x81, 0x40,
                            0x8F, 0xC1, 0x94, 0xEF, 0x82, 0x6C, 0x82, 0x6F, 0x82, 0x55, 0};
constexpr u8 kJpDesc28[] = {0x89, 0xF1, 0x95, 0x9C, 0x96, 0x82, 0x96, 0x40, 0x81, 0x40, 0x8E, 0xCB, 0x92,
                            0xF6, 0x82, 0x4F, 0x81, 0x40, 0x94, 0xCD, 0x88, 0xCD, 0x82, 0x52, 0x81, 0x40,
                            0x8F, 0xC1, 0x94, 0xEF, 0x82, 0x6C, 0x82, 0x6F, 0x82, 0x55, 0};
constexpr u8 kJpDesc29[] = {0x95, 0xA8, 0x97, 0x9D, 0x8D, 0x55, 0x8C, 0x82, 0x82, 0xF0, 0x96, 0x68, 0x8C, 0xE4, 0x81,
                            0x40, 0x8E, 0xCB, 0x92, 0xF6, 0x82, 0x55, 0x81, 0x40, 0x94, 0xCD, 0x88, 0xCD, 0x82, 0x4F,
                            0x81, 0x40, 0x8F, 0xC1, 0x94, 0xEF, 0x82, 0x6C, 0x82, 0x6F, 0x82, 0x50, 0x82, 0x51, 0};
constexpr u8 kJpDesc30[] = {0x8D, 0x55, 0x8C, 0x82, 0x96, 0x82, 0x96, 0x40, 0x81, 0x40, 0x8E, 0xCB, 0x92,
                            0xF6, 0x82, 0x4F, 0x81, 0x40, 0x94, 0xCD, 0x88, 0xCD, 0x82, 0x52, 0x81, 0x40,
                            0x8F, 0xC1, 0x94, 0xEF, 0x82, 0x6C, 0x82, 0x6F, 0x82, 0x50, 0x82, 0x53, 0};
constexpr u8 kJpDesc31[] = {0x89, 0xF1, 0x95, 0x9C, 0x96, 0x82, 0x96, 0x40, 0x81, 0x40, 0x8E, 0xCB, 0x92,
                            0xF6, 0x82, 0x4F, 0x81, 0x40, 0x94, 0xCD, 0x88, 0xCD, 0x82, 0x52, 0x81, 0x40,
                            0x8F, 0xC1, 0x94, 0xEF, 0x82, 0x6C, 0x82, 0x6F, 0x82, 0x50, 0x82, 0x51, 0};
constexpr u8 kJpDesc32[] = {0x95, 0xA8, 0x97, 0x9D, 0x8D, 0x55, 0x8C, 0x82, 0x82, 0xF0, 0x96, 0x68, 0x8C, 0xE4, 0x81,
                            0x40, 0x8E, 0xCB, 0x92, 0xF6, 0x82, 0x4F, 0x81, 0x40, 0x94, 0xCD, 0x88, 0xCD, 0x82, 0x52,
                            0x81, 0x40, 0x8F, 0xC1, 0x94, 0xEF, 0x82, 0x6C, 0x82, 0x6F, 0x82, 0x52, 0x82, 0x54, 0};

// One row per patched spell description: the English text and the Japanese bytes.
// SpellDescriptions picks one by edition.
struct SpellDescription {
  int spell;
  const char* text;
  const u8* japanese;
};
// The English figures match the patched records. For example, spell 29's range 6 and cost 12 are
// set in MoreNumbers, and spell 26's range 5, field 1 and cost 10 in Numbers.
const SpellDescription kSpellDescriptions[] = {
    {13, "Attack magic  Rng:0  Fld:3  MP:8", kJpDesc13},   {26, "Attack Magic  Rng:5  Fld:1  MP:10", kJpDesc26},
    {27, "Cure Status  Rng:0  Fld:3  MP:6", kJpDesc27},    {28, "Healing Magic  Rng:0  Fld:3  MP:6", kJpDesc28},
    {29, "Protect Magic  Rng:6  F:0  MP:12", kJpDesc29},   {30, "Attack Magic  Rng:0  Fld:3  MP:14", kJpDesc30},
    {31, "Healing Magic  Rng:0  F:3  MP:12", kJpDesc31},   {32, "Protect Magic  Rng:0  Fld:3  MP:35", kJpDesc32},
};

void SpellDescriptions() {
  // One text patch per row, in table order; each text is translated once, at build time.
  for (const SpellDescription& d : kSpellDescriptions)
    AppendBalancePatch(gSpellDescriptions[static_cast<std::size_t>(d.spell)],
                       PC_LangLiteral(kJapanese ? Text(d.japanese) : d.text));
}

}  // namespace

const BalanceTable* BalanceTargetTables(std::size_t* count) {
  // A fixed list of the tables the patches write, each with its address and size in bytes. It is
  // built on the first call, the same array is returned every time, and count receives 12 entries,
  // or 13 in the US edition.
  static const BalanceTable kTables[] = {
      {"UnitTypeRows", UnitTypeRows, sizeof UnitTypeRows},
      {"MpFactor", MpFactor.data(), sizeof MpFactor},
      {"EquipmentBonus", EquipmentBonus.data(), sizeof EquipmentBonus},
      {"SpellRecords", SpellRecords.data(), sizeof SpellRecords},
      {"SpellLevelTable", SpellLevelTable, sizeof SpellLevelTable},
      {"SpellEffectTable", SpellEffectTable.data(), sizeof SpellEffectTable},
      {"gSpellNames", gSpellNames, sizeof gSpellNames},
      {"SpellLearnTable", SpellLearnTable, sizeof SpellLearnTable},
      {"HitSound", HitSound.data(), sizeof HitSound},
      {"ExpBaseTable", ExpBaseTable, sizeof ExpBaseTable},
      {"gItemDescriptions", gItemDescriptions.data(), sizeof gItemDescriptions},
#if defined(KS_EDITION_US)  // the Japanese gItemDescriptions2 is gItemDescriptions
      {"gItemDescriptions2", gItemDescriptions2.data(), sizeof gItemDescriptions2},
#endif
      {"gSpellDescriptions", gSpellDescriptions.data(), sizeof gSpellDescriptions},
  };
  *count = sizeof kTables / sizeof kTables[0];
  return kTables;
}

void BuildBalanceList() {
  // The call order fixes the order of entries in gBalancePatches. Once BALANCE_PATCH_LIMIT is
  // reached, the entries of the later steps are the ones dropped.
  Numbers();
  SpellName();
  MoreNumbers();
  ItemDescriptions();
  SpellDescriptions();
}

}  // namespace KS_EDITION_NS
