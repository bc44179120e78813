// Language-pack writing: the sections of strings.bin, the manifest, the
// glyph text form, and the pack folder. Shared by ks-mklang, the demo disc
// builder, the tests and the fuzz seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kslang {

using Bytes = std::vector<std::uint8_t>;

struct Section {
  std::uint32_t type = 0;
  std::uint32_t id = 0;
  Bytes payload;
};

// One glyph of a font, font16 or krom section, or one charmap record (`slot`
// used). Rows: 9 bytes for the 8 x 9 forms, 30 for the 16 x 15 forms.
struct Glyph {
  std::uint32_t code = 0;
  std::uint32_t slot = 0;
  Bytes rows;
};

struct PtrRecord {
  std::uint16_t index;
  std::string text;
};

struct LiteralRecord {
  std::string text;         // the game's string (its key is computed here)
  std::string replacement;  // what the pack shows instead
};

Section FixedSection(std::uint32_t id, const Bytes& table);
Section PtrSection(std::uint32_t id, const std::vector<PtrRecord>& records);
Section TextFileSection(std::uint32_t lba, const Bytes& file);
// Font, font16 and krom glyphs are written sorted by code, as the loader's
// search needs; `type` is one of the three.
Section GlyphSection(std::uint32_t type, std::vector<Glyph> glyphs);
Section CharmapSection(const std::vector<Glyph>& records);
Section LiteralSection(const std::vector<LiteralRecord>& records);
Section CuesSection(const Bytes& payload);

// strings.bin: the header and the sections in the order given.
Bytes EncodeStrings(const std::vector<Section>& sections);
// manifest.json with the keys given (name and version left out when empty).
std::string Manifest(const std::string& game, int format, const std::string& name, const std::string& version);

// The glyph text form (docs/language-packs.md) of a font (type 4), charmap
// (5), krom (6) or font16 (9) section. False with *err naming the line.
bool ParseGlyphText(const std::string& text, std::uint32_t type, std::vector<Glyph>* out, std::string* err);

// "\n", "\\" and "\xHH" in a command-line text; false on a bad escape.
bool Unescape(const std::string& text, std::string* out);

// Writes <dir>/manifest.json and <dir>/strings.bin, making the folder: both
// or neither, never over one of `inputs` (host/platform/output_file.h). 0,
// or a tool's status with *err set: 2 when an output is refused, else 1.
int WritePack(const std::string& dir, const std::string& manifest, const Bytes& strings, std::string* err,
              const std::vector<std::string>& inputs = {});

}  // namespace kslang
