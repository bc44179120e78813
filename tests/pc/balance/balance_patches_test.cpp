// The balance patches: built once whatever the mode, written while Tactical
// Mode is on, put back byte for byte when it goes off; the marker, the texts
// through a language pack, and the dumps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/balance/spell_dump.h"
#include "host/balance/tactical_mode.h"
#include "host/lang/langpack.h"
#include "host/start/vsync.h"
#include "logic/combat/levels.h"
#include "logic/stage/battle_maps.h"
#include "logic/text/text_tables.h"
#include "logic/units/save_file.h"
#include "logic/units/spell_list.h"
#include "logic/units/spells.h"
#include "logic/units/strike.h"
#include "logic/units/unit_types.h"
#include "pc/balance/balance_patches.h"
#include "pc/lang/langpack_state.h"
#include "tests/pc/lang/lang_pack_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_support.h"
#include "tools/langpack/langpack_writer.h"

#define TacticalBalance KS_EDITION_NAME(TacticalBalance)
#define TacticalTexts KS_EDITION_NAME(TacticalTexts)
#define TacticalStart KS_EDITION_NAME(TacticalStart)
#define TacticalSpellDump KS_EDITION_NAME(TacticalSpellDump)

namespace KS_EDITION_NS {
namespace {

using kstest::ScopedEnv;

constexpr int kEntries = kJapanese ? 81 : 89;
const char* const kNewName = kJapanese ? "\x8F\xC4\x82\xAB\x90\x73\x82\xAD\x82\xB7\x8C\xF5\x90\xFC" : "Searing Beam";

// Every byte of every patched table.
std::vector<std::string> Tables() {
  std::size_t n = 0;
  const BalanceTable* t = BalanceTargetTables(&n);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < n; ++i) out.emplace_back(static_cast<const char*>(t[i].bytes), t[i].size);
  return out;
}

void ExpectTables(const std::vector<std::string>& want) {
  std::size_t n = 0;
  const BalanceTable* t = BalanceTargetTables(&n);
  const std::vector<std::string> now = Tables();
  ASSERT_EQ(now.size(), want.size());
  for (std::size_t i = 0; i < n; ++i) EXPECT_TRUE(now[i] == want[i]) << t[i].name << " differs";
}

// A name record with bytes behind its end, and descriptions of our own, so
// that a restore has something to get wrong.
void FillTexts() {
  const char record[SPELL_NAME_SIZE] = "Old26\0tail bytes!!!";
  std::memcpy(gSpellNames[26], record, sizeof record);
  static const std::string kSpellTexts[SPELL_NAME_COUNT];
  for (int s = 0; s < SPELL_NAME_COUNT; ++s) gSpellDescriptions[static_cast<std::size_t>(s)] = kSpellTexts[s].c_str();
  for (int i = 0; i < ITEM_NAME_SJIS_COUNT; ++i) {
    gItemDescriptions[static_cast<std::size_t>(i)] = kSpellTexts[i % SPELL_NAME_COUNT].c_str();
    gItemDescriptions2[static_cast<std::size_t>(i)] = kSpellTexts[(i + 1) % SPELL_NAME_COUNT].c_str();
  }
  // Unit types come from the data file; give the patched rows their start values.
  for (int type : {26, 31, 32}) UnitTypeRows[type].moveType = 1;
  for (int type : {50, 55, 56}) UnitTypeRows[type].moveType = 4;
  for (int type : {28, 29, 34, 35, 52, 53, 58, 59}) UnitTypeRows[type].magicClass = 3;
}

// A language pack in `dir` whose only section translates these literals.
void WritePack(const std::string& dir, const std::vector<kslang::LiteralRecord>& literals) {
  kstest::WriteFile(dir + "/manifest.json", langtest::UsaManifest(1, "Tactical test"));
  kstest::WriteFile(dir + "/strings.bin", langtest::Str(kslang::EncodeStrings({kslang::LiteralSection(literals)})));
}

void Apply(int mode) {
  gTacticalMode = mode;
  PC_ApplyBalance();
}

TEST(TacticalBalance, FirstCallWithTheModeOffBuildsTheWholeListAndChangesNoTable) {
  FillTexts();
  const std::vector<std::string> before = Tables();
  gCardHeaderImage[HEADER_TACTICAL_BYTE] = 0x55;
  ::testing::internal::CaptureStderr();
  Apply(0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(gBalanceBuilt, 1);
  EXPECT_EQ(gBalancePatchCount, kEntries);
  EXPECT_EQ(gBalanceApplied, 0);
  EXPECT_EQ(gCardHeaderImage[HEADER_TACTICAL_BYTE], 0);
  ExpectTables(before);
  // The saved bytes are the start-up values, for entries of every width.
  struct Saved {
    int entry;  // zero-based
    u64 value;
  } saved[] = {{0, 1}, {14, 1}, {15, 10}, {21, 1}, {24, 163}, {29, 26}, {51, 0}, {54, 16}};
  for (const Saved& s : saved) {
    u64 v = 0;
    std::memcpy(&v, gBalancePatches[s.entry].saved, gBalancePatches[s.entry].size);
    EXPECT_EQ(v, s.value) << "entry " << s.entry;
  }
  // Built once: a later call adds nothing.
  Apply(1);
  Apply(0);
  EXPECT_EQ(gBalancePatchCount, kEntries);
}

TEST(TacticalBalance, OnWritesTheTacticalValuesAndOffPutsBackEveryByte) {
  FillTexts();
  const std::vector<std::string> before = Tables();
  Apply(1);
  EXPECT_EQ(gBalanceApplied, 1);
  EXPECT_EQ(gCardHeaderImage[HEADER_TACTICAL_BYTE], 'T');
  struct Field {
    const char* what;
    int now, tactical;
  } fields[] = {
      {"type 31 move", UnitTypeRows[31].moveType, 5},
      {"type 56 move", UnitTypeRows[56].moveType, 6},
      {"type 59 magic class", UnitTypeRows[59].magicClass, 2},
      {"MP factor 2", MpFactor[2], 2},
      {"bonus 45", EquipmentBonus[45], 13},
      {"spell 13 level to learn", SpellLevelTable[13], 12},
      {"spell 26 level to learn", SpellLevelTable[26], 21},
      {"spell 26 range", SpellRecords[26].range, 5},
      {"spell 26 level", SpellRecords[26].level, 13},
      {"spell 26 main effect", SpellEffectTable[26].main, 224},
      {"spell 26 defeat effect", SpellEffectTable[26].defeat, 129},
      {"member 10 path B slot 3", SpellLearnTable[10][1][3], 13},
      {"member 11 path A slot 7", SpellLearnTable[11][0][7], 26},
      {"spell 29 range", SpellRecords[29].range, 6},
      {"spell 32 area kind", SpellRecords[32].areaKind, 2},
      {"spell 32 cost", SpellRecords[32].mpCost, 35},
      {"spell 32 hit sound", HitSound[32], 0x38F},
      {"spell 32 target effect", SpellEffectTable[32].target, 112},
      {"spell 11 level", SpellRecords[11].level, 9},
      {"map 29 experience row", ExpBaseTable[29], 18},
  };
  for (const Field& f : fields) EXPECT_EQ(f.now, f.tactical) << f.what;
  // The name is copied with its end; the record's bytes behind it stay.
  EXPECT_EQ(std::memcmp(gSpellNames[26], kNewName, std::strlen(kNewName) + 1), 0);
  EXPECT_EQ(std::memcmp(gSpellNames[26] + 15, "s!!!", 4), 0);
  EXPECT_STREQ(gSpellDescriptions[13], kJapanese ? "\x8D\x55\x8C\x82\x96\x82\x96\x40\x81\x40\x8E\xCB\x92\xF6\x82\x4F\x81\x40"
                                                   "\x94\xCD\x88\xCD\x82\x52\x81\x40\x8F\xC1\x94\xEF\x82\x6C\x82\x6F\x82\x57"
                                                 : "Attack magic  Rng:0  Fld:3  MP:8");
  if (!kJapanese) {
    EXPECT_STREQ(gSpellDescriptions[29], "Protect Magic  Rng:6  F:0  MP:12");
  }

  // A field the game changed meanwhile gets its start value back too.
  SpellRecords[26].range = 77;
  Apply(0);
  EXPECT_EQ(gBalanceApplied, 0);
  EXPECT_EQ(gCardHeaderImage[HEADER_TACTICAL_BYTE], 0);
  ExpectTables(before);
  Apply(1);
  Apply(0);
  ExpectTables(before);
}

TEST(TacticalBalance, ACallThatFindsTheModeInForceOnlyRewritesTheMarker) {
  ScopedEnv dump("KS_BALANCE_DUMP", "0");
  ::testing::internal::CaptureStderr();
  Apply(1);
  EXPECT_NE(::testing::internal::GetCapturedStderr(), "") << "the first apply dumps";
  SpellRecords[32].mpCost = 1;
  gCardHeaderImage[HEADER_TACTICAL_BYTE] = 0;
  ::testing::internal::CaptureStderr();
  Apply(1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "no second dump";
  EXPECT_EQ(SpellRecords[32].mpCost, 1) << "nothing rewritten";
  EXPECT_EQ(gCardHeaderImage[HEADER_TACTICAL_BYTE], 'T');

  Apply(0);
  const std::vector<std::string> off = Tables();
  SpellRecords[32].mpCost = 99;
  gCardHeaderImage[HEADER_TACTICAL_BYTE] = 'T';
  Apply(0);
  EXPECT_EQ(SpellRecords[32].mpCost, 99) << "nothing restored twice";
  EXPECT_EQ(gCardHeaderImage[HEADER_TACTICAL_BYTE], 0);
}

TEST(TacticalBalance, DumpFollowsAnApplyWhileItsVariableIsSetAtThatTime) {
  Apply(0);
  ScopedEnv dump("KS_BALANCE_DUMP", "");
  ::testing::internal::CaptureStderr();
  Apply(1);
  const std::string out = ::testing::internal::GetCapturedStderr();
  char patches[2][128];
  for (int i = 0; i < 2; ++i)
    std::snprintf(patches[i], sizeof patches[i], "[baldump] patch#%d addr=%p size=1 tac=%d orig=%d cur=%d\n",
                  i ? 23 : 21, i ? static_cast<void*>(&SpellRecords[26].mpCost) : &SpellRecords[26].field,
                  i ? 10 : 1, i ? 10 : 1, i ? 10 : 1);
  EXPECT_EQ(out, std::string("[baldump] nPatch=") + (kJapanese ? "81" : "89") +
                     "  26(f=1 p=13 mp=10) 27(f=3 mp=6) 28(f=3 p=15 mp=6) 30(f=3 p=14 mp=14)\n"
                     "[baldump] 32(area=2 tgt=4 rng=0 fld=3 mp=35 | objMain=60 objTgt=112 objDef=143 eff=7)\n" +
                     patches[0] + patches[1]);
  // Looked up at each apply: gone, the next apply is silent.
  Apply(0);
  unsetenv("KS_BALANCE_DUMP");
  ::testing::internal::CaptureStderr();
  Apply(1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Items 88..96 in the Japanese edition show the description of the spell
// each casts, under both names of its one table; in the USA/Asia edition
// both tables show the list's texts, and item 94 names the new spell.
TEST(TacticalTexts, ItemDescriptionsOfEachEdition) {
  static const std::string kTexts[9] = {"d63", "d64", "d65", "d66", "d67", "d68", "d69", "d70", "d71"};
  for (int k = 0; k < 9; ++k) {
    gItemSpell[88 + k] = static_cast<u8>(63 + k);
    gSpellDescriptions[static_cast<std::size_t>(63 + k)] = kTexts[k].c_str();
  }
  Apply(1);
  if (kJapanese) {
    for (int k = 0; k < 9; ++k) {
      EXPECT_EQ(gItemDescriptions[static_cast<std::size_t>(88 + k)], kTexts[k].c_str()) << k;
      // The shop's and item screen's name for the table reads the same.
      EXPECT_EQ(gItemDescriptions2[static_cast<std::size_t>(88 + k)], kTexts[k].c_str()) << k;
    }
    EXPECT_STREQ(gItemDescriptions[8], "") << "items 8..11 keep theirs";
    return;
  }
  EXPECT_EQ(gItemDescriptions[94], gItemDescriptions2[94]) << "one text for both tables";
  EXPECT_STREQ(gItemDescriptions[94], (std::string("Casts ") + kNewName).c_str());
  struct Item {
    int item;
    std::size_t length;
  } items[] = {{88, 15}, {89, 18}, {90, 18}, {91, 19}, {92, 19}, {93, 20}, {95, 18}, {96, 20}};
  for (const Item& i : items) {
    const char* text = gItemDescriptions2[static_cast<std::size_t>(i.item)];
    EXPECT_EQ(std::strncmp(text, "Casts ", 6), 0) << text;
    EXPECT_EQ(std::strlen(text), i.length) << text;
  }
  EXPECT_STREQ(gItemDescriptions[10], "Mega light attack");
  EXPECT_STREQ(gItemDescriptions2[11], "Huge rings of fire");
}

// A language pack translates the list's texts; a name that does not fit its
// 21-byte record is refused and the spell keeps its own.
TEST(TacticalTexts, PackTranslationsAndANameTooLongForItsRecord) {
  if (kJapanese) GTEST_SKIP() << "the Japanese edition has no language packs";
  struct Case {
    std::string name;
    int entries;
    const char* message;
  } cases[] = {
      {std::string(20, 'N'), 89, ""},
      {std::string(21, 'N'), 88,
       "[balance] string patch 22 B exceeds the 21 B record -- skipped (rebuild the language pack)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    langtest::PackFolder pack;
    pack.Load({kslang::LiteralSection({{"Searing Beam", c.name}, {"Attack magic  Rng:0  Fld:3  MP:8", "Magie d'attaque"}})});
    // A list of its own for each pack: the texts are chosen when it is built.
    gBalanceBuilt = gBalancePatchCount = gBalanceApplied = 0;
    std::memcpy(gSpellNames[26], "Old26", 6);
    ::testing::internal::CaptureStderr();
    Apply(1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
    EXPECT_EQ(gBalancePatchCount, c.entries);
    EXPECT_STREQ(gSpellNames[26], c.entries == 89 ? c.name.c_str() : "Old26");
    EXPECT_STREQ(gSpellDescriptions[13], "Magie d'attaque");
    Apply(0);
    EXPECT_STREQ(gSpellNames[26], "Old26");
  }
}

// The first VSync loads the language pack and then sets the mode: the list
// is built from the pack's texts.
TEST(TacticalStart, FirstVSyncSetsTheModeAfterTheLanguagePack) {
  kstest::TempDir dir;
  WritePack(dir.path(), {{"Searing Beam", "Rayon ardent"}});
  ScopedEnv pack("KS_LANGPACK", dir.path().c_str());
  ScopedEnv mode("KS_TACTICAL", "1");
  kstest::FakeClock clock(1000);
  ::testing::internal::CaptureStderr();
  VSync(0);
  const std::string out = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("PC_Balance: Tactical Mode ON at startup\n"), std::string::npos) << out;
  EXPECT_EQ(gTacticalMode, 1);
  EXPECT_STREQ(gSpellNames[26], kJapanese ? kNewName : "Rayon ardent");
  ::testing::internal::CaptureStderr();
  VSync(0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("PC_Balance"), std::string::npos) << "once";
}

TEST(TacticalStart, ModeFromTheFirstCharacterOfTheVariable) {
  struct Case {
    const char* value;  // null: unset
    s32 mode;
  } cases[] = {{"1", 1}, {"10", 1}, {"0", 0}, {"yes", 0}, {"", 0}, {nullptr, 0}, {"1", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    ScopedEnv mode("KS_TACTICAL", c.value);
    ::testing::internal::CaptureStderr();
    PC_InitTacticalMode();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("PC_Balance: Tactical Mode ") + (c.mode ? "ON" : "OFF") + " at startup\n");
    EXPECT_EQ(gTacticalMode, c.mode);
    EXPECT_EQ(gBalanceApplied, c.mode);
    EXPECT_EQ(gCardHeaderImage[HEADER_TACTICAL_BYTE], c.mode ? 'T' : 0);
  }
}

TEST(TacticalSpellDump, ZeroStillSwitchesItOnAndItStaysOnOnceLookedUp) {
  const u8 spells[10] = {3, 0, 7};
  const u8 later[10] = {0, 7};
  setenv("KS_SPELL_DUMP", "0", 1);
  ::testing::internal::CaptureStderr();
  PC_SpellDump(4, 2, 17, 1, 10, 0, spells);
  unsetenv("KS_SPELL_DUMP");
  PC_SpellDump(12, 5, 1, 0, 0, 0, later);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[spelldump] name=4 class=2 lvl=17 pathB=1 advFirst=10 advSecond=0 n=2 spells=[3 0 7 0 0 0 0 0 0 0 ]\n"
            "[spelldump] name=12 class=5 lvl=1 pathB=0 advFirst=0 advSecond=0 n=1 spells=[0 7 0 0 0 0 0 0 0 0 ]\n");
}

TEST(TacticalSpellDump, UnsetAtTheFirstCallItStaysOff) {
  const u8 spells[10] = {1};
  unsetenv("KS_SPELL_DUMP");
  ::testing::internal::CaptureStderr();
  PC_SpellDump(1, 0, 1, 0, 0, 0, spells);
  setenv("KS_SPELL_DUMP", "1", 1);
  PC_SpellDump(1, 0, 1, 0, 0, 0, spells);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace KS_EDITION_NS
