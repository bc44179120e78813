/*
 * Resolves named spawner fields for an object kind by scanning the effect families' field tables
 * in a fixed order. A row applies when the kind lies within its firstKind..lastKind range.
 * SetEffectField first finds the row, building a message that lists the kind's accepted names when
 * the lookup fails. It then checks that the value fits the row's byte width and that the row lies
 * inside the object record. Only then does it write through the row's setter.
 */
#include "tools/fx/effect_fields.h"


namespace KS_EDITION_NS {

namespace {

const EffectFieldTable* const kTables[] = {&kGroundworkFields, &kUnitGlowFields, &kLightBandFields,
                                           &kBoltOrbFields,    &kParticleFields, &kFigureFields};

// The accepted range is -2^(8b-1) .. 2^(8b)-1. One byte accepts -128..255, and four bytes accept
// -2^31..2^32-1.
bool Fits(long long v, int bytes) {
  // Either signedness of the width: -1 and 0xFFFF both fit two bytes.
  const long long low = -(1LL << (8 * bytes - 1)), high = (1LL << (8 * bytes)) - 1;
  return v >= low && v <= high;
}

}  // namespace

const EffectField* FindEffectField(u16 kind, const std::string& name) {
  // Returns the first matching row in table order, so a later row with the same name and an
  // overlapping kind range is never reached.
  for (const EffectFieldTable* t : kTables)
    for (std::size_t i = 0; i < t->count; ++i) {
      const EffectField& f = t->rows[i];
      if (kind >= f.firstKind && kind <= f.lastKind && name == f.name) return &f;
    }
  return nullptr;
}

std::string EffectFieldNames(u16 kind) {
  std::string names;
  for (const EffectFieldTable* t : kTables)
    for (std::size_t i = 0; i < t->count; ++i) {
      const EffectField& f = t->rows[i];
      if (kind < f.firstKind || kind > f.lastKind) continue;
      if (!names.empty()) names += ' ';
      names += f.name;
    }
  return names;
}

bool SetEffectField(GameObject* o, u16 kind, const std::string& name, long long value, std::string* error) {
  const EffectField* f = FindEffectField(kind, name);
  if (!f) {
    const std::string known = EffectFieldNames(kind);
    *error = "kind " + std::to_string(kind) + " has no field '" + name + "'" +
             (known.empty() ? " (it takes none)" : " (it takes: " + known + ")");
    return false;
  }
  // A row whose offset and width run past the end of the GameObject record is refused, whatever
  // the value.
  if (!Fits(value, f->bytes) || f->offset + f->bytes > sizeof(GameObject)) {
    *error = "field '" + name + "' does not hold " + std::to_string(value);
    return false;
  }
  f->set(o, value);
  return true;
}

}  // namespace KS_EDITION_NS
