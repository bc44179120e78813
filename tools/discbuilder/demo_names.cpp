#include "tools/discbuilder/demo_names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ksdisc {

namespace {

// Fixed-width records of one-byte text: "<prefix><nn>" in every entry but 0.
void OneByteNames(std::vector<std::uint8_t>* bytes, std::size_t width, const char* prefix) {
  const std::size_t count = bytes->size() / width;
  for (std::size_t i = 1; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02zu", prefix, i);
    std::memcpy(bytes->data() + i * width, name, std::min(std::strlen(name), width - 1));
  }
}

// The same in full-width Shift-JIS letters and digits (16 bytes of text).
void FullWidthNames(std::vector<std::uint8_t>* bytes, std::size_t width, const char* prefix) {
  const std::size_t count = bytes->size() / width;
  for (std::size_t i = 1; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02zu", prefix, i);
    std::uint8_t* out = bytes->data() + i * width;
    for (std::size_t c = 0; name[c] && 2 * c + 1 < width - 1; ++c) {
      const char ch = name[c];
      out[2 * c] = 0x82;
      out[2 * c + 1] = static_cast<std::uint8_t>(ch >= '0' && ch <= '9' ? 0x4F + (ch - '0') : 0x60 + (ch - 'A'));
    }
  }
}

// The full-width item names as the game stores them: every record's 16 text
// bytes filled with full-width spaces behind the name (entry 0 all spaces).
void PaddedItemNames(std::vector<std::uint8_t>* bytes, std::size_t width) {
  FullWidthNames(bytes, width, "ITEM");
  const std::size_t count = bytes->size() / width;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* out = bytes->data() + i * width;
    for (std::size_t c = 0; c + 1 < width - 1; c += 2)
      if (out[c] == 0) out[c] = 0x81, out[c + 1] = 0x40;
  }
}

// The shop's member names: "ＭＥＭ０１".. by member id, "Ｄｅｐｏｔ" at 13.
void ShopMemberNames(std::vector<std::uint8_t>* bytes, std::size_t width) {
  FullWidthNames(bytes, width, "MEM");
  const std::size_t depot = 13 * width;
  static const std::uint8_t kDepot[] = {0x82, 0x63, 0x82, 0x85, 0x82, 0x90, 0x82, 0x8F, 0x82, 0x94};
  if (depot + width > bytes->size()) return;
  std::fill(bytes->begin() + static_cast<std::ptrdiff_t>(depot), bytes->begin() + static_cast<std::ptrdiff_t>(depot + width), 0);
  std::copy(std::begin(kDepot), std::end(kDepot), bytes->begin() + static_cast<std::ptrdiff_t>(depot));
}

// Japanese name records are kana codes ended by 0xFF; codes below 154 are
// the glyph codes themselves, so "<prefix><nn>" is written in the font's
// capitals (68 + letter) and digits (2 + digit).
void KanaNames(std::vector<std::uint8_t>* bytes, std::size_t width, const char* prefix) {
  const std::size_t count = bytes->size() / width;
  for (std::size_t i = 1; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02zu", prefix, i);
    std::uint8_t* out = bytes->data() + i * width;
    std::size_t c = 0;
    for (; name[c] && c + 1 < width; ++c)
      out[c] = static_cast<std::uint8_t>(name[c] >= '0' && name[c] <= '9' ? 2 + (name[c] - '0') : 68 + (name[c] - 'A'));
    out[c] = 0xFF;
  }
}

}  // namespace

bool DemoNameRecord(const std::string& id, int edition, std::vector<std::uint8_t>* bytes) {
  if (id == "gItemNames") {
    OneByteNames(bytes, 13, "ITEM");
  } else if (id == "gItemNamesSjis") {
    PaddedItemNames(bytes, 17);
  } else if (id == "gShopMemberNames") {
    ShopMemberNames(bytes, 13);
  } else if (id == "gClassAdvancementNames") {
    if (edition == 2) FullWidthNames(bytes, 17, "CLASS");
    else OneByteNames(bytes, 17, "CLASS");
  } else if (id == "gCharacterNames") {
    if (edition == 2) KanaNames(bytes, 7, "NAME");
    else OneByteNames(bytes, 7, "NAME");
  } else if (id == "gUnitTypeNames") {
    if (edition == 2) KanaNames(bytes, 11, "TYPE");
    else OneByteNames(bytes, 11, "TYPE");
  } else if (id == "gSpellNames") {
    if (edition == 2) FullWidthNames(bytes, 21, "SPELL");
    else OneByteNames(bytes, 21, "SPELL");
  } else if (id == "gItemStatBonus") {
    // Synthetic: item n adds n mod 7.
    for (std::size_t item = 1; item < bytes->size(); ++item) (*bytes)[item] = static_cast<std::uint8_t>(item % 7);
  } else if (id == "gItemSpell") {
    // Synthetic: items 80 and up cast spells 1, 2, ... in battle; the others cannot be used there.
    for (std::size_t item = 80; item < bytes->size(); ++item) (*bytes)[item] = static_cast<std::uint8_t>(item - 79);
  } else if (id == "UnitPortraitTable") {
    // The party's unit types 1..60 show their member's base portrait
    // (7n - 6 for member n); the other types keep portrait 0.
    for (std::size_t type = 1; type <= 60 && 2 * type + 1 < bytes->size(); ++type) {
      const int member = static_cast<int>((type - 1) % 12) + 1;
      const int portrait = 7 * member - 6;
      (*bytes)[2 * type] = static_cast<std::uint8_t>(portrait & 0xff);
      (*bytes)[2 * type + 1] = static_cast<std::uint8_t>(portrait >> 8);
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace ksdisc
