#include "tools/discbuilder/demo_langpack.h"

#include <cstdio>
#include <string>

#include "pc/lang/strings_format.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/disc_builder.h"
#include "tools/langpack/langpack_writer.h"

namespace ksdisc {

// '~' is drawn by the charmap's glyph, the accented capital by the pack font.
const char* const kDemoLangTitleMenu = "~ JOUER ~\nCHARGER\nR\xC3\x89GLAGES";

namespace {

constexpr int kMap8MessageRow = 608;  // the map-8 battle's message file

const char* const kPackGlyphs =
    "; E with acute accent\n"
    "U+00C9\n"
    "...##...\n"
    "#####...\n"
    "#.......\n"
    "####....\n"
    "#.......\n"
    "#.......\n"
    "#####...\n"
    "........\n"
    "........\n";

const char* const kCharmap =
    "; a star in place of the tilde, in a blank slot of the built-in font\n"
    "'~' 120\n"
    "...#....\n"
    "...#....\n"
    "#######.\n"
    ".#####..\n"
    "..###...\n"
    ".##.##..\n"
    ".#...#..\n"
    "........\n"
    "........\n";

// A message file in the disc's stored form (every byte complemented, CR LF
// line ends): one message, then the end line.
kslang::Bytes StoredMessage(const std::string& text) {
  const std::string plain = "\r\n" + text + "\r\n\r\nEND\r\n";
  kslang::Bytes out;
  for (char c : plain) out.push_back(static_cast<std::uint8_t>(~static_cast<unsigned char>(c)));
  return out;
}

// The item names as one-byte text ("ITEM07"), which a format-2 pack's
// printers then use; entry 0 is no item.
kslang::Bytes OneByteItemNames() {
  kslang::Bytes table(101 * 17, 0);
  for (int i = 1; i < 101; ++i)
    std::snprintf(reinterpret_cast<char*>(&table[static_cast<std::size_t>(i) * 17]), 17, "ITEM%02d", i);
  return table;
}

}  // namespace

bool WriteDemoLangPack(const std::string& dir, std::string* err) {
  std::vector<kslang::Glyph> font, charmap;
  if (!kslang::ParseGlyphText(kPackGlyphs, ks::kLangFont, &font, err) ||
      !kslang::ParseGlyphText(kCharmap, ks::kLangCharmap, &charmap, err))
    return false;
  std::vector<kslang::Section> sections = {
      kslang::PtrSection(3, {{76, kDemoLangTitleMenu}}),
      kslang::GlyphSection(ks::kLangFont, font),
      kslang::CharmapSection(charmap),
      kslang::LiteralSection({{"  experience points.", "  POINTS D'EXP\xC3\x89RIENCE."}}),
      kslang::FixedSection(1, OneByteItemNames()),
  };
  for (const DemoFile& f : DemoDiscFiles(1))
    if (f.row == kMap8MessageRow)
      sections.push_back(kslang::TextFileSection(f.firstSector, StoredMessage("SYNTHETIC DIALOGUE FROM THE PACK")));
  const std::string pack = dir + "/langpacks/" + kDemoLangPackName;
  const std::string manifest = kslang::Manifest(ks::kLangGameId, 2, "SYNTHETIC test pack", "1");
  if (kslang::WritePack(pack, manifest, kslang::EncodeStrings(sections), err) != 0) return false;
  const std::string label = std::string(kSyntheticLabel) + "\n";
  return WriteWholeFile(pack + "/SYNTHETIC.txt", label.data(), label.size(), err);
}

}  // namespace ksdisc
