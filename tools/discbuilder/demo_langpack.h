// The synthetic demo's language pack, langpacks/synthetic: the title menu's
// words (string-table entry 76), a glyph of the pack's font, a charmap glyph,
// a literal, one-byte item names and, when the demo disc carries the map-8
// message file, a dialogue file at its first sector.
#pragma once

#include <string>

namespace ksdisc {

inline constexpr const char* kDemoLangPackName = "synthetic";

// The title menu's words as the pack shows them.
extern const char* const kDemoLangTitleMenu;

// Writes <dir>/langpacks/synthetic/. False with *err on failure.
bool WriteDemoLangPack(const std::string& dir, std::string* err);

}  // namespace ksdisc
