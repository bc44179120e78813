/*
 * Prints one line to standard error for a character's ten-entry spell list and the values it was
 * chosen from, but only while KS_SPELL_DUMP is set.
 */
#include "host/balance/spell_dump.h"

#include <cstdio>

#include "host/platform/switches.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kSpellsPerList = 10;

}  // namespace

void PC_SpellDump(int characterId, int category, int level, int pathB, int advFirst, int advSecond,
                  const u8* spells) {
  // The variable is read on the first call only, so setting it later has no effect.
  static const bool on = ks::EnvValue("KS_SPELL_DUMP") != nullptr;
  if (!on) return;
  int n = 0;
  // n counts the nonzero entries, so a zero counts as an empty slot, while the printed list still
  // shows all ten values.
  for (int i = 0; i < kSpellsPerList; ++i) n += spells[i] != 0;
  std::fprintf(stderr, "[spelldump] name=%d class=%d lvl=%d pathB=%d advFirst=%d advSecond=%d n=%d spells=[",
               characterId, category, level, pathB, advFirst, advSecond, n);
  for (int i = 0; i < kSpellsPerList; ++i) std::fprintf(stderr, "%d ", spells[i]);
  std::fprintf(stderr, "]\n");
}

}  // namespace KS_EDITION_NS
