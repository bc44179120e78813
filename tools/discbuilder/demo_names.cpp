#include "tools/discbuilder/demo_names.h"

#include <algorithm>
#include <cstdio>

#include "base/sjis_text.h"

namespace ksdisc {

namespace {

std::string Numbered(const char* prefix, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%02d", prefix, n);
  return text;
}

// A member's or character's name, as short as the Japanese member list's
// four characters.
std::string CharacterWord(int n, int edition) { return Numbered(edition == 2 ? "NM" : "NAME", n); }

void PutBytes(std::vector<std::uint8_t>* bytes, std::size_t at, std::size_t room, const std::string& text) {
  std::copy_n(text.begin(), std::min(text.size(), room), bytes->begin() + static_cast<std::ptrdiff_t>(at));
}

// Records of `width` bytes, the word of each entry ended by a 0 (or cut at
// the record's last byte): one-byte text as it is, or its full-width form.
void TextNames(std::vector<std::uint8_t>* bytes, std::size_t width, const std::string& id, int edition, bool wide) {
  for (std::size_t i = 0; i < bytes->size() / width; ++i) {
    const std::string word = DemoNameWord(id, static_cast<int>(i), edition);
    PutBytes(bytes, i * width, (width - 1) & ~std::size_t{wide ? 1u : 0u}, wide ? DemoWideWord(word) : word);
  }
}

// Japanese name records are font codes ended by 0xFF; codes below 154 are
// the glyph codes themselves, so a word is written in the font's capitals
// (68 + letter) and digits (2 + digit).
void KanaNames(std::vector<std::uint8_t>* bytes, std::size_t width, const std::string& id) {
  for (std::size_t i = 1; i < bytes->size() / width; ++i) {
    const std::string word = DemoNameWord(id, static_cast<int>(i), 2);
    std::uint8_t* out = bytes->data() + i * width;
    std::size_t c = 0;
    for (; c < word.size() && c + 1 < width; ++c)
      out[c] = static_cast<std::uint8_t>(word[c] >= '0' && word[c] <= '9' ? 2 + (word[c] - '0') : 68 + (word[c] - 'A'));
    out[c] = 0xFF;
  }
}

// The full-width item names as the game stores them: every record's 16 text
// bytes filled with full-width spaces behind the name (entry 0 all spaces).
void PaddedItemNames(std::vector<std::uint8_t>* bytes, std::size_t width, int edition) {
  TextNames(bytes, width, "gItemNamesSjis", edition, true);
  const std::size_t count = bytes->size() / width;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* out = bytes->data() + i * width;
    for (std::size_t c = 0; c + 1 < width - 1; c += 2)
      if (out[c] == 0) out[c] = 0x81, out[c + 1] = 0x40;
  }
}

constexpr int kFirstClassTag = 44;  // class k's tag is 43 + k
constexpr int kClassCount = 17;

}  // namespace

int DemoClassTag(int k) { return k >= 1 && k <= kClassCount ? kFirstClassTag - 1 + k : 0; }

std::string DemoWideWord(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    const int code = c >= 'a' && c <= 'z' ? 0x8281 + (c - 'a') : kssjis::FullWidthCode(c);
    if (code == 0) continue;
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xff);
  }
  return out;
}

std::string DemoNameWord(const std::string& id, int entry, int edition) {
  if (entry < 1) return "";
  if (id == "gItemNames" || id == "gItemNamesSjis") return Numbered("ITEM", entry);
  if (id == "gSpellNames") return Numbered("SPELL", entry);
  if (id == "gUnitTypeNames") {
    const int k = entry - kFirstClassTag + 1;
    return DemoClassTag(k) == entry ? Numbered("CLASS", k) : Numbered("TYPE", entry);
  }
  if (id == "gClassAdvancementNames") return Numbered("CLASS", entry);
  if (id == "gCharacterNames") return CharacterWord(entry, edition);
  if (id == "gShopMemberNames") return entry == 13 ? "Depot" : entry < 13 ? CharacterWord(entry, edition) : "";
  if (id == "gStringTable") {
    if (entry <= 12) return CharacterWord(entry, edition);
    // The Japanese 13 names the depot in the member list (four characters).
    if (entry == 13) return edition == 2 ? "CART" : "YES";
    if (entry == 14) return "NO";
    if (entry <= 31) return Numbered("CLASS", entry - 14);
  }
  return "";
}

int DemoEnemyPortrait(int type) { return type >= 61 && type <= 143 ? 437 + 3 * (type - 61) : 0; }

bool DemoNameRecord(const std::string& id, int edition, std::vector<std::uint8_t>* bytes) {
  const bool jp = edition == 2;
  if (id == "gItemNames") {
    if (jp) KanaNames(bytes, 13, id);
    else TextNames(bytes, 13, id, edition, false);
  } else if (id == "gItemNamesSjis") {
    PaddedItemNames(bytes, 17, edition);
  } else if (id == "gShopMemberNames") {
    TextNames(bytes, 13, id, edition, true);
  } else if (id == "gClassAdvancementNames" || id == "gSpellNames") {
    TextNames(bytes, id == "gSpellNames" ? 21 : 17, id, edition, jp);
  } else if (id == "gCharacterNames" || id == "gUnitTypeNames") {
    const std::size_t width = id == "gCharacterNames" ? 7 : 11;
    if (jp) KanaNames(bytes, width, id);
    else TextNames(bytes, width, id, edition, false);
  } else if (id == "gItemStatBonus") {
    // Synthetic: item n adds n mod 7.
    for (std::size_t item = 1; item < bytes->size(); ++item) (*bytes)[item] = static_cast<std::uint8_t>(item % 7);
  } else if (id == "gItemSpell") {
    // Synthetic: items 80 and up cast spells 1, 2, ... in battle; the others cannot be used there.
    for (std::size_t item = 80; item < bytes->size(); ++item) (*bytes)[item] = static_cast<std::uint8_t>(item - 79);
  } else if (id == "UnitPortraitTable") {
    // The party's unit types 1..60 show their member's base portrait
    // (7n - 6 for member n); the enemy types 61..143 one of the pictures
    // past the party's (DemoEnemyPortrait).
    for (std::size_t type = 1; 2 * type + 1 < bytes->size(); ++type) {
      const int member = static_cast<int>((type - 1) % 12) + 1;
      const int portrait = type <= 60 ? 7 * member - 6 : DemoEnemyPortrait(static_cast<int>(type));
      (*bytes)[2 * type] = static_cast<std::uint8_t>(portrait & 0xff);
      (*bytes)[2 * type + 1] = static_cast<std::uint8_t>(portrait >> 8);
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace ksdisc
