// The balance patch table and its apply: build once, then write the
// tactical values or put the saved bytes back, whichever the mode asks.
#include "pc/balance/balance_patches.h"

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "host/balance/tactical_mode.h"
#include "host/lang/langpack.h"
#include "host/platform/switches.h"
#include "logic/text/text_tables.h"
#include "logic/units/save_file.h"
#include "logic/units/spells.h"

namespace KS_EDITION_NS {

// A pointer entry keeps the pointer in the 8 bytes of its value, and an
// inline value is written from its low bytes.
static_assert(sizeof(const char*) == 8 && sizeof(u64) == 8, "pointer entries are 8 bytes");
static_assert(std::endian::native == std::endian::little, "the low bytes of a value come first");
static_assert(SAVE_HEADER_SIZE > HEADER_TACTICAL_BYTE);

// Entries 0..gBalancePatchCount-1 are live; the count only grows and no entry is removed.
BalancePatch gBalancePatches[BALANCE_PATCH_LIMIT];
s32 gBalancePatchCount = 0;
// gBalanceBuilt guards the single build; gBalanceApplied is 1 while the tables hold the tactical
// values and 0 while they hold the saved ones.
s32 gBalanceBuilt = 0;
s32 gBalanceApplied = 0;

namespace {

// Returns null once the table is full, so extra patches are dropped without a message.
BalancePatch* NewEntry() {
  if (gBalancePatchCount >= BALANCE_PATCH_LIMIT) return nullptr;
  BalancePatch* p = &gBalancePatches[gBalancePatchCount++];
  *p = {};
  return p;
}

// What the dump writes after an apply.
void DumpBalance() {
  // Prints fixed fields of spells 26..32, then only the entries that target spell 26's field or
  // cost, with the saved first byte and the current byte.
  const SpellRecord& s26 = SpellRecords[26];
  const SpellRecord& s27 = SpellRecords[27];
  const SpellRecord& s28 = SpellRecords[28];
  const SpellRecord& s30 = SpellRecords[30];
  std::fprintf(stderr, "[baldump] nPatch=%d  26(f=%d p=%d mp=%d) 27(f=%d mp=%d) 28(f=%d p=%d mp=%d) 30(f=%d p=%d mp=%d)\n",
               gBalancePatchCount, s26.field, s26.level, s26.mpCost, s27.field, s27.mpCost, s28.field, s28.level,
               s28.mpCost, s30.field, s30.level, s30.mpCost);
  const SpellRecord& s32 = SpellRecords[32];
  const SpellEffectRecord& e32 = SpellEffectTable[32];
  std::fprintf(stderr, "[baldump] 32(area=%d tgt=%d rng=%d fld=%d mp=%d | objMain=%d objTgt=%d objDef=%d eff=%d)\n",
               s32.areaKind, s32.targetKind, s32.range, s32.field, s32.mpCost, e32.main, e32.target, e32.defeat,
               e32.category);
  for (int i = 0; i < gBalancePatchCount; ++i) {
    const BalancePatch& p = gBalancePatches[i];
    if (p.target != &s26.field && p.target != &s26.mpCost) continue;
    std::fprintf(stderr, "[baldump] patch#%d addr=%p size=%u tac=%" PRIu64 " orig=%u cur=%u\n", i, p.target,
                 static_cast<unsigned>(p.size), p.tacticalValue, static_cast<unsigned>(p.saved[0]),
                 static_cast<unsigned>(*static_cast<const u8*>(p.target)));
  }
}

}  // namespace

void AppendBalanceBytes(void* field, std::size_t size, u64 tacticalValue) {
  BalancePatch* p = NewEntry();
  if (!p) return;
  p->target = field;
  // The saved copy is the field's bytes at this call; an apply later writes the low size bytes of
  // tacticalValue.
  p->size = static_cast<u8>(size);
  p->tacticalValue = tacticalValue;
  std::memcpy(p->saved, field, size);
}

void AppendBalanceText(char* record, std::size_t recordSize, const char* text) {
  // Checked first, so a full table costs no strlen and prints no message.
  if (gBalancePatchCount >= BALANCE_PATCH_LIMIT) return;
  // size counts the terminator: "Searing Beam" gives 13, which must not exceed recordSize.
  const std::size_t size = std::strlen(text) + 1;
  if (size > recordSize) {
    std::fprintf(stderr, "[balance] string patch %u B exceeds the %u B record -- skipped (rebuild the language pack)\n",
                 static_cast<unsigned>(size), static_cast<unsigned>(recordSize));
    return;
  }
  BalancePatch* p = NewEntry();
  p->target = record;
  p->size = static_cast<u8>(size);
  // Only the pointer is kept, so the text must still exist when PC_ApplyBalance copies from it.
  p->longValue = text;
  std::memcpy(p->saved, record, size);
}

#if defined(KS_EDITION_US)
void PC_RegisterStringPatch(unsigned item, const char* text) {
  // Item ids at or past ITEM_NAME_SJIS_COUNT are ignored; the text is translated once and the same
  // pointer goes to both tables.
  if (item >= ITEM_NAME_SJIS_COUNT) return;
  text = PC_LangLiteral(text);
  AppendBalancePatch(gItemDescriptions[item], text);
  AppendBalancePatch(gItemDescriptions2[item], text);
}
#endif

// Compares gTacticalMode with gBalanceApplied and writes the tables only when the two differ.
// Header byte 68 is set on every call, so a file created afterwards carries the current mode.
void PC_ApplyBalance() {
  if (!gBalanceBuilt) {
    // Set before the build, so the build is never repeated, even if it recorded nothing.
    gBalanceBuilt = 1;
    BuildBalanceList();
  }
  if (!gTacticalMode) {
    if (gBalanceApplied) {
      for (int i = 0; i < gBalancePatchCount; ++i) {
        const BalancePatch& p = gBalancePatches[i];
        // Each saved copy was taken at build time, before any apply, so duplicate targets all get
        // their start-up bytes back.
        std::memcpy(p.target, p.saved, p.size);
      }
      gBalanceApplied = 0;
    }
    gCardHeaderImage[HEADER_TACTICAL_BYTE] = 0;
    return;
  }
  if (!gBalanceApplied) {
    for (int i = 0; i < gBalancePatchCount; ++i) {
      const BalancePatch& p = gBalancePatches[i];
      // Text entries copy the string with its terminator; numeric entries copy the low bytes of
      // tacticalValue.
      std::memcpy(p.target, p.longValue ? p.longValue : &p.tacticalValue, p.size);
    }
    gBalanceApplied = 1;
    if (ks::EnvValue("KS_BALANCE_DUMP")) DumpBalance();  // looked up on every apply
  }
  gCardHeaderImage[HEADER_TACTICAL_BYTE] = TACTICAL_MARKER;
}

}  // namespace KS_EDITION_NS
