// Tactical Mode's balance patches: a fixed list of game-table fields that
// take other values while the mode is on. The list is built once, from the
// tables as start-up left them; each apply then writes the tactical values
// or puts the saved bytes back, and sets the save marker of the card header.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int BALANCE_PATCH_LIMIT = 160;
inline constexpr int BALANCE_SAVED_BYTES = 24;
inline constexpr u8 TACTICAL_MARKER = 'T';

// One patched field. Entries are made only by the typed appends below, so
// `size` never passes the field it names: 1, 2, 4 or 8 for a number or a
// pointer, the text and its end for a text copied into a name record.
struct BalancePatch {
  void* target;
  u8 size;
  u64 tacticalValue;      // its low `size` bytes are written...
  const void* longValue;  // ...unless this is set (a text copy)
  u8 saved[BALANCE_SAVED_BYTES];  // the field's first `size` bytes when the entry was built
};

extern BalancePatch gBalancePatches[BALANCE_PATCH_LIMIT];
extern s32 gBalancePatchCount;
extern s32 gBalanceBuilt;
extern s32 gBalanceApplied;

// Appends one entry on `field` (a number or a text pointer) with the value
// it takes in Tactical Mode; an entry that finds the table full is dropped.
void AppendBalanceBytes(void* field, std::size_t size, u64 tacticalValue);
template <typename T>
void AppendBalancePatch(T& field, T tacticalValue) {
  static_assert(std::is_arithmetic_v<T> || std::is_pointer_v<T>, "numbers and text pointers only");
  static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
  static_assert(sizeof(T) <= sizeof(u64));
  u64 bits = 0;
  std::memcpy(&bits, &tacticalValue, sizeof(T));
  AppendBalanceBytes(&field, sizeof(T), bits);
}

// Appends a copy of `text` and its end into a name record; a text that does
// not fit the record is refused with a message and nothing is appended.
void AppendBalanceText(char* record, std::size_t recordSize, const char* text);
template <std::size_t N>
void AppendBalanceText(char (&record)[N], const char* text) {
  static_assert(N <= BALANCE_SAVED_BYTES, "the saved bytes must hold the whole record");
  AppendBalanceText(record, N, text);
}

// The list of the entries, in their order (balance_list.cpp).
void BuildBalanceList();

// The whole tables the list patches (pointer tables as their pointers), for
// the checks that every byte comes back.
struct BalanceTable {
  const char* name;
  const void* bytes;
  std::size_t size;
};
const BalanceTable* BalanceTargetTables(std::size_t* count);

#if defined(KS_EDITION_US)
// Points item `item`'s descriptions in both description tables at `text`
// (through the language pack) while Tactical Mode is on: two entries, or
// fewer when the table fills. An item outside the tables appends nothing.
void PC_RegisterStringPatch(unsigned item, const char* text);
#endif

}  // namespace KS_EDITION_NS
