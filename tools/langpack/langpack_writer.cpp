/*
 * Builds the pieces of a language pack. Each ...Section function packs its records into a payload
 * written low byte first and tags it with a section type and id. EncodeStrings joins the sections
 * behind a header, and Manifest renders the JSON text. ParseGlyphText turns the '.'/'#' text form
 * into Glyph rows, which GlyphSection or CharmapSection then pack, and Unescape decodes
 * command-line texts. WritePack then puts strings.bin and manifest.json into the folder together.
 * The parser and the packers must agree on the row sizes that ShapeOf and GlyphSection fix.
 */
#include "tools/langpack/langpack_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>
#include <sstream>

#include "host/platform/file_ops.h"
#include "host/platform/output_file.h"
#include "pc/lang/strings_format.h"

namespace kslang {

namespace {

// Appends the low 16 bits of v, low byte first, and drops any higher bits: 0x12345 writes 0x45
// then 0x23.
void PutU16(Bytes* b, std::uint32_t v) {
  b->push_back(static_cast<std::uint8_t>(v));
  b->push_back(static_cast<std::uint8_t>(v >> 8));
}
// The low half goes first, so 0x11223344 is written as 44 33 22 11.
void PutU32(Bytes* b, std::uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}
void PutU64(Bytes* b, std::uint64_t v) {
  PutU32(b, static_cast<std::uint32_t>(v));
  PutU32(b, static_cast<std::uint32_t>(v >> 32));
}
// Appends the raw bytes only, with no length or terminator; callers write the length themselves.
void PutText(Bytes* b, const std::string& t) { b->insert(b->end(), t.begin(), t.end()); }
// Exactly `n` row bytes: the glyph's, cut or padded with blank rows.
void PutRows(Bytes* b, const Bytes& rows, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) b->push_back(i < rows.size() ? rows[i] : 0);
}

// Height and width of one glyph in the text form; ParseGlyphText checks every row against it.
struct GlyphShape {
  int rows;
  int width;  // pixels a row
};
// Krom and font16 glyphs are 15 rows of 16 pixels. Every other type, charmap included, is 9 rows
// of 8.
GlyphShape ShapeOf(std::uint32_t type) {
  return type == ks::kLangKrom || type == ks::kLangFont16 ? GlyphShape{15, 16} : GlyphShape{9, 8};
}

// Accepts a quoted character ('A' gives its byte value, 65), a hex number after U+ or 0x, or a
// decimal number. The whole text must be used and the value must fit 32 bits, so "12x" or a bare
// "U+" fails. Exceptions from stoul on bad or overflowing text become false.
bool ParseCode(const std::string& word, std::uint32_t* code) {
  if (word.size() == 3 && word[0] == '\'' && word[2] == '\'') {
    *code = static_cast<unsigned char>(word[1]);
    return true;
  }
  std::string digits = word;
  int base = 10;
  if (word.rfind("U+", 0) == 0 || word.rfind("0x", 0) == 0) {
    digits = word.substr(2);
    base = 16;
  }
  if (digits.empty()) return false;
  try {
    std::size_t used = 0;
    const unsigned long v = std::stoul(digits, &used, base);
    if (used != digits.size() || v > 0xFFFFFFFFul) return false;
    *code = static_cast<std::uint32_t>(v);
    return true;
  } catch (...) {
    return false;
  }
}

// A row is exactly `width` characters, each '.' or '#'. Any other line is read as a code line.
bool IsRow(const std::string& line, int width) {
  return static_cast<int>(line.size()) == width &&
         std::all_of(line.begin(), line.end(), [](char c) { return c == '.' || c == '#'; });
}

}  // namespace

Section FixedSection(std::uint32_t id, const Bytes& table) { return {ks::kLangFixed, id, table}; }

// The payload is the record count, then for each record a 16-bit index, a 16-bit text length and
// the text bytes. Only the low 16 bits of a longer length are kept, so callers hold texts to
// 0xFFFF bytes.
Section PtrSection(std::uint32_t id, const std::vector<PtrRecord>& records) {
  Section s{ks::kLangPtr, id, {}};
  PutU32(&s.payload, static_cast<std::uint32_t>(records.size()));
  for (const PtrRecord& r : records) {
    PutU16(&s.payload, r.index);
    PutU16(&s.payload, static_cast<std::uint32_t>(r.text.size()));
    PutText(&s.payload, r.text);
  }
  return s;
}

// The id carries the sector LBA. The payload is the file size as 32 bits, then the file's bytes
// unchanged.
Section TextFileSection(std::uint32_t lba, const Bytes& file) {
  Section s{ks::kLangTextFile, lba, {}};
  PutU32(&s.payload, static_cast<std::uint32_t>(file.size()));
  s.payload.insert(s.payload.end(), file.begin(), file.end());
  return s;
}

Section GlyphSection(std::uint32_t type, std::vector<Glyph> glyphs) {
  // stable_sort keeps glyphs with equal codes in their input order.
  std::stable_sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
  // Font rows are 9 bytes (9 rows of 8 pixels); font16 and krom rows are 30 (15 rows of 2 bytes).
  // PutRows pads shorter row data with zeros and cuts longer data.
  const std::size_t rowBytes = type == ks::kLangFont ? 9 : 30;
  Section s{type, 0, {}};
  PutU32(&s.payload, static_cast<std::uint32_t>(glyphs.size()));
  for (const Glyph& g : glyphs) {
    // Krom codes take 16 bits, so a code above 0xFFFF loses its high bits. Font and font16 codes
    // take 32.
    if (type == ks::kLangKrom)
      PutU16(&s.payload, g.code);
    else
      PutU32(&s.payload, g.code);
    PutRows(&s.payload, g.rows, rowBytes);
  }
  return s;
}

// Records keep their input order. Code and slot are stored as one byte each, so a code of 0x141 is
// stored as 0x41; 9 row bytes follow.
Section CharmapSection(const std::vector<Glyph>& records) {
  Section s{ks::kLangCharmap, 0, {}};
  PutU32(&s.payload, static_cast<std::uint32_t>(records.size()));
  for (const Glyph& g : records) {
    s.payload.push_back(static_cast<std::uint8_t>(g.code));
    s.payload.push_back(static_cast<std::uint8_t>(g.slot));
    PutRows(&s.payload, g.rows, 9);
  }
  return s;
}

Section LiteralSection(const std::vector<LiteralRecord>& records) {
  Section s{ks::kLangLiterals, 0, {}};
  PutU32(&s.payload, static_cast<std::uint32_t>(records.size()));
  for (const LiteralRecord& r : records) {
    // Only the 64-bit key of the game's text is stored. The replacement follows with a 16-bit
    // length.
    PutU64(&s.payload, ks::LangLiteralKey(r.text.c_str()));
    PutU16(&s.payload, static_cast<std::uint32_t>(r.replacement.size()));
    PutText(&s.payload, r.replacement);
  }
  return s;
}

Section CuesSection(const Bytes& payload) { return {ks::kLangCues, 0, payload}; }

Bytes EncodeStrings(const std::vector<Section>& sections) {
  // The header is the magic bytes, a zero version byte and a 32-bit section count. Each section
  // then writes its type, id and payload size as 32 bits, then its payload, in the order given.
  Bytes out(ks::kLangMagic, ks::kLangMagic + sizeof ks::kLangMagic);
  out.push_back(0);  // format version
  PutU32(&out, static_cast<std::uint32_t>(sections.size()));
  for (const Section& s : sections) {
    PutU32(&out, s.type);
    PutU32(&out, s.id);
    PutU32(&out, static_cast<std::uint32_t>(s.payload.size()));
    out.insert(out.end(), s.payload.begin(), s.payload.end());
  }
  return out;
}

// Values are pasted in without escaping. mklang's main refuses '"' and '\' in them before calling.
std::string Manifest(const std::string& game, int format, const std::string& name, const std::string& version) {
  std::string m = "{\n  \"game\": \"" + game + "\",\n  \"format\": " + std::to_string(format);
  if (!name.empty()) m += ",\n  \"name\": \"" + name + "\"";
  if (!version.empty()) m += ",\n  \"version\": \"" + version + "\"";
  return m + "\n}\n";
}

// Reads line by line and skips blank lines and ';' lines. A code line opens a new glyph; each row
// line after it adds bits with the leftmost pixel highest. A 16-wide row gives two bytes, high
// byte first, so '#.......#.......' gives 0x80 0x80. A new code line, or the end of the text,
// fails unless the open glyph has exactly shape.rows rows. Glyphs parsed before a failure stay in
// *out.
bool ParseGlyphText(const std::string& text, std::uint32_t type, std::vector<Glyph>* out, std::string* err) {
  const GlyphShape shape = ShapeOf(type);
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // Points at out->back() and is taken again after every push_back.
  Glyph* open = nullptr;
  int rowsRead = 0;
  auto fail = [&](const std::string& why) {
    *err = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    // Drops a trailing CR so that files with CRLF line ends parse the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (IsRow(line, shape.width)) {
      // A row is rejected before the first code line and once the open glyph already has all its
      // rows.
      if (!open || rowsRead == shape.rows) return fail("a glyph row outside a glyph");
      std::uint32_t bits = 0;
      for (int i = 0; i < shape.width; ++i)
        if (line[static_cast<std::size_t>(i)] == '#') bits |= 1u << (shape.width - 1 - i);
      if (shape.width == 16) open->rows.push_back(static_cast<std::uint8_t>(bits >> 8));
      open->rows.push_back(static_cast<std::uint8_t>(bits));
      ++rowsRead;
      continue;
    }
    if (open && rowsRead != shape.rows) return fail("the glyph before has " + std::to_string(rowsRead) + " rows");
    std::istringstream words(line);
    std::string codeWord, slotWord, extra;
    words >> codeWord >> slotWord >> extra;
    Glyph g;
    if (!ParseCode(codeWord, &g.code))
      return fail("not a code or a row of " + std::to_string(shape.width) + " '.'/'#'");
    // A charmap line needs a code and a slot and nothing more. Other types take exactly one word.
    if (type == ks::kLangCharmap) {
      if (slotWord.empty() || !ParseCode(slotWord, &g.slot) || !extra.empty()) return fail("expected CODE SLOT");
    } else if (!slotWord.empty()) {
      return fail("expected one code");
    }
    out->push_back(g);
    open = &out->back();
    rowsRead = 0;
  }
  if (open && rowsRead != shape.rows) return fail("the last glyph has " + std::to_string(rowsRead) + " rows");
  return true;
}

bool Unescape(const std::string& text, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out->push_back(text[i]);
      continue;
    }
    if (++i == text.size()) return false;
    if (text[i] == 'n') {
      out->push_back('\n');
    } else if (text[i] == '\\') {
      out->push_back('\\');
    } else if (text[i] == 'x' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out->push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

// Makes or checks the folder, then opens strings.bin and manifest.json in that order; each open
// refuses paths among `inputs`. If the manifest cannot be opened, the strings output is committed
// with false. A failed or short write only clears ok, and OutputCommitSet gets both outputs with
// that flag.
int WritePack(const std::string& dir, const std::string& manifest, const Bytes& strings, std::string* err,
              const std::vector<std::string>& inputs) {
  char why[512];
  bool refused = false;
  if (!platform::OutputFolder(dir.c_str(), why, sizeof why, &refused)) {
    *err = why;
    // 2 when the platform layer refused the folder, 1 for other failures.
    return refused ? 2 : 1;
  }
  // C-string views of `inputs`, valid for the whole call because `inputs` outlives it.
  std::vector<const char*> given;
  for (const std::string& p : inputs) given.push_back(p.c_str());
  // The manifest names the pack: it goes in last, so no reader takes new
  // strings beside an old manifest or the other way round.
  const std::string paths[2] = {dir + "/strings.bin", dir + "/manifest.json"};
  const std::pair<const void*, std::size_t> data[2] = {{strings.data(), strings.size()},
                                                       {manifest.data(), manifest.size()}};
  platform::OutputFile out[2];
  bool ok = true;
  for (int i = 0; i < 2; ++i) {
    if (!platform::OutputOpen(&out[i], paths[i].c_str(), given.data(), given.size())) {
      *err = out[i].error;
      const int status = out[i].refused ? 2 : 1;
      if (i == 1) platform::OutputCommit(&out[0], false);
      return status;
    }
    // Empty data skips the write call. Otherwise the write must return the full byte count.
    ok = ok && (data[i].second == 0 || platform::FileWrite(out[i].file, data[i].first, data[i].second) ==
                                           static_cast<long>(data[i].second));
  }
  // A kNotReplaced result is reported with out[0]'s error and refusal flag.
  if (platform::OutputCommitSet(out, 2, ok) == platform::kNotReplaced) {
    *err = out[0].error;
    return out[0].refused ? 2 : 1;
  }
  return 0;
}

}  // namespace kslang
