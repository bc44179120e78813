// The spawner fields `ks-fx effect --set NAME=V` (and EffectRunOptions::
// fields) may write, by kind. Each effect family lists its rows in its own
// fields_<family>.cpp; docs/effects.md names the same fields per kind.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

struct EffectField {
  u16 firstKind, lastKind;  // the kinds that read it
  const char* name;
  u16 offset;  // in the object record
  u8 bytes;    // 1, 2 or 4; the value is stored in that width
  // Stores the value through the view that names the field, so that the
  // checked builds' view watch sees the write as the game's own would be.
  void (*set)(GameObject* o, long long value);
};

// A row naming `member` of the object view `View` for the kinds first..last.
#define KS_EFFECT_FIELD(first, last, name, View, member)                                        \
  EffectField {                                                                                 \
    first, last, name, static_cast<u16>(offsetof(View, member)), sizeof(View::member),          \
        [](GameObject* o, long long v) {                                                        \
          auto& field = ObjectView<View>(o)->member;                                            \
          field = static_cast<std::remove_reference_t<decltype(field)>>(v);                     \
        }                                                                                       \
  }

struct EffectFieldTable {
  const EffectField* rows;
  std::size_t count;
};

template <std::size_t N>
constexpr EffectFieldTable FieldTable(const EffectField (&rows)[N]) {
  return {rows, N};
}

extern const EffectFieldTable kGroundworkFields;
extern const EffectFieldTable kUnitGlowFields;
extern const EffectFieldTable kLightBandFields;
extern const EffectFieldTable kBoltOrbFields;
extern const EffectFieldTable kParticleFields;
extern const EffectFieldTable kFigureFields;

// The field `name` of `kind`, or null.
const EffectField* FindEffectField(u16 kind, const std::string& name);
// Writes the value into the object; false with a message for an unknown
// name or a value its width cannot hold.
bool SetEffectField(GameObject* o, u16 kind, const std::string& name, long long value, std::string* error);
// Every field name of `kind`, blank-separated (for messages).
std::string EffectFieldNames(u16 kind);

}  // namespace KS_EDITION_NS
