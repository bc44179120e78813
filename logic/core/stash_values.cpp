/*
 * Keeps small sets of values in static slots: flag 0 copies the caller's values in, and any other
 * flag copies the stored ones back. Each function has its own slots, which hold one save each, so
 * a new save overwrites the last.
 */
#include "logic/core/stash_values.h"

namespace KS_EDITION_NS {

s16 gStashOne;
s16 gStashTwo[2];
u16 gStashThreeA;
s16 gStashThreeB;
u16 gStashThreeC;
s16 gStashTwoB[2];

namespace {

template <class T>
void Stash(T* value, T* place, int flag) {
  if (flag == 0)
    *place = *value;
  else
    *value = *place;
}

}  // namespace

void StashOneValue(s16* p, int flag) { Stash(p, &gStashOne, flag); }

void StashTwoValues(s16* p, s16* q, int flag) {
  Stash(p, &gStashTwo[0], flag);
  Stash(q, &gStashTwo[1], flag);
}

void StashThreeValues(u16* p, s16* q, u16* r, int flag) {
  Stash(p, &gStashThreeA, flag);
  Stash(q, &gStashThreeB, flag);
  Stash(r, &gStashThreeC, flag);
}

void StashTwoValuesB(s16* p, s16* q, int flag) {
  Stash(p, &gStashTwoB[0], flag);
  Stash(q, &gStashTwoB[1], flag);
}

}  // namespace KS_EDITION_NS
