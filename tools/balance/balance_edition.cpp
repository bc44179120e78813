// The edition side of ks-balance: each word on the edition's own tables.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "host/balance/spell_dump.h"
#include "host/balance/tactical_mode.h"
#include "logic/combat/levels.h"
#include "logic/stage/battle_maps.h"
#include "logic/text/text_tables.h"
#include "logic/units/save_file.h"
#include "logic/units/spell_list.h"
#include "logic/units/spells.h"
#include "logic/units/strike.h"
#include "pc/balance/balance_patches.h"
#include "tools/balance/balance_tool.h"
#include "tools/common/escaped_text.h"

namespace KS_EDITION_NS {

namespace {

// FNV-1a, 64 bits, over every patched table in turn.
u64 TablesImage() {
  // The FNV-1a 64-bit offset basis. Each byte is XORed in, then multiplied by the FNV prime, and
  // the hash carries on from one table to the next, so table order matters.
  u64 h = 0xcbf29ce484222325ull;
  std::size_t count = 0;
  // The patched tables and their count come from the balance patch code; a pointer table hashes
  // the pointer values it holds.
  const BalanceTable* tables = BalanceTargetTables(&count);
  for (std::size_t t = 0; t < count; ++t) {
    const u8* bytes = static_cast<const u8*>(tables[t].bytes);
    for (std::size_t i = 0; i < tables[t].size; ++i) {
      h ^= bytes[i];
      h *= 0x100000001b3ull;
    }
  }
  return h;
}

std::string Quoted(const char* text) { return "\"" + kstools::Escaped(text, kstools::kHexLineFeeds) + "\""; }

void Spell(int s) {
  // s is not checked here; the command line limits it to 0..71.
  const SpellRecord& r = SpellRecords[static_cast<std::size_t>(s)];
  const SpellEffectRecord& e = SpellEffectTable[static_cast<std::size_t>(s)];
  std::printf("spell %d record %d %d %d %d %d %d effects %d %d %d %d %d sound 0x%04X\n", s, r.areaKind, r.targetKind,
              r.range, r.field, r.level, r.mpCost, e.main, e.target, e.defeat, e.amount, e.category,
              static_cast<unsigned>(static_cast<u16>(HitSound[static_cast<std::size_t>(s)])));
}

void Run(const ksbalance::Word& w) {
  const std::vector<int>& a = w.args;
  // Reads argument i as a table index; main has already checked each argument against the word's
  // largest value.
  const auto at = [&](int i) { return static_cast<std::size_t>(a[static_cast<std::size_t>(i)]); };
  if (w.name == "on" || w.name == "off") {
    gTacticalMode = w.name == "on" ? 1 : 0;
    // Sets the mode, then reapplies the patches, so a later marker or image word shows the
    // switched tables.
    PC_ApplyBalance();
  } else if (w.name == "marker") {
    std::printf("marker %d applied %d entries %d\n", gCardHeaderImage[HEADER_TACTICAL_BYTE], gBalanceApplied,
                gBalancePatchCount);
  } else if (w.name == "image") {
    std::printf("image %016" PRIx64 "\n", TablesImage());
  } else if (w.name == "spell") {
    Spell(a[0]);
  } else if (w.name == "learn") {
    std::printf("learn %d %d %d %d\n", a[0], a[1], a[2], SpellLearnTable[at(0)][at(1)][at(2)]);
  } else if (w.name == "level") {
    std::printf("level %d %d\n", a[0], SpellLevelTable[at(0)]);
  } else if (w.name == "bonus") {
    std::printf("bonus %d %d\n", a[0], EquipmentBonus[at(0)]);
  } else if (w.name == "mpfactor") {
    std::printf("mpfactor %d %d\n", a[0], MpFactor[at(0)]);
  } else if (w.name == "expbase") {
    std::printf("expbase %d %d\n", a[0], ExpBaseTable[at(0)]);
  } else if (w.name == "desc") {
    std::printf("desc %d %s\n", a[0], Quoted(gSpellDescriptions[at(0)]).c_str());
  } else if (w.name == "item") {
    std::printf("item %d %s %s\n", a[0], Quoted(gItemDescriptions[at(0)]).c_str(),
                Quoted(gItemDescriptions2[at(0)]).c_str());
  } else if (w.name == "name") {
    // The name field need not end in a zero byte: exactly SPELL_NAME_SIZE bytes are copied into a
    // zeroed buffer one byte longer, so the text always ends.
    char name[SPELL_NAME_SIZE + 1] = {};
    std::memcpy(name, gSpellNames[at(0)], SPELL_NAME_SIZE);
    std::printf("name %d %s\n", a[0], Quoted(name).c_str());
  } else if (w.name == "spelldump") {
    u8 spells[10];
    // Arguments 6..15 are the ten spell bytes; main checked each to 0..255, so the narrowing keeps
    // the value.
    for (int i = 0; i < 10; ++i) spells[i] = static_cast<u8>(a[static_cast<std::size_t>(6 + i)]);
    PC_SpellDump(a[0], a[1], a[2], a[3], a[4], a[5], spells);
  }
}

}  // namespace

// Every word runs in order and the status is always 0; bad words were refused by main before any
// of them ran.
int RunBalanceTool(const std::vector<ksbalance::Word>& words) {
  for (const ksbalance::Word& w : words) {
    Run(w);
    // Flushed after each word, so the output seen so far is complete up to that word.
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace KS_EDITION_NS
