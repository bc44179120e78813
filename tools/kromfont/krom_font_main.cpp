// ks-kromfont FONT.bdf OUT.cpp: writes the built-in kanji glyph table from a
// 16-dot JIS X 0208 BDF font. Each 16 x 16 cell becomes 16 x 15: a blank
// bottom (or else top) row is dropped; a glyph inked on both has its two
// bottom rows merged. A font that is not exactly so (a glyph with more or
// fewer bitmap rows than its box, without its own box, without its ENDCHAR,
// a second glyph for one code, a row with more than its hex digits or with
// ink past its box's width) is refused with its line, never guessed at.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/platform/output_file.h"
#include "host/start/krom_layout.h"
#include "tools/common/cli_args.h"
#include "tools/common/input_file.h"

namespace {

using Cell = std::vector<unsigned>;  // 16 rows of 16 bits, bit 15 leftmost

// A 16-dot font of the whole character set takes a few megabytes.
constexpr std::int64_t kMaxFontBytes = std::int64_t{64} << 20;

// The next word of `s` as a whole number from `low` to `high`; false with
// *err naming the line when it is not one.
bool Field(std::istringstream& s, const char* what, int low, int high, int lineNo, int* out, std::string* err) {
  std::string word;
  s >> word;
  if (kstools::ParseInt(word.c_str(), low, high, out)) return true;
  *err = "line " + std::to_string(lineNo) + ": " + what + " '" + word + "' is not a whole number from " +
         std::to_string(low) + " to " + std::to_string(high);
  return false;
}

// Bounds that keep every shift within a cell's 16-bit rows: larger values
// are no 16-dot font's.
constexpr int kMaxAscent = 64;
constexpr int kCellDots = 16;

// False with *err set; *refused when the file was not read (status 2: a
// FIFO, a device, a file past the bound).
bool ReadBdf(const char* path, int* ascent, std::map<int, Cell>* glyphs, std::string* err, bool* refused) {
  kstools::Input file = kstools::OpenInput(path, kMaxFontBytes);
  std::vector<std::uint8_t> bytes;
  if (!file.file || !kstools::ReadAll(file, &bytes)) {
    *err = std::string("cannot open ") + path + (file.reason.empty() ? "" : ": " + file.reason);
    *refused = file.status == kstools::InputStatus::Refused;
    return false;
  }
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  int encoding = -1, w = 0, h = 0, xoff = 0, yoff = 0, lineNo = 0;
  // The glyph being read: the line of its STARTCHAR (0 outside one), whether
  // it has its box, and whether its bitmap's rows are all read (ENDCHAR must
  // come next).
  int glyphLine = 0;
  bool hasBox = false, bitmapDone = false;
  Cell cell;
  std::map<int, int> encodingLine;  // where each glyph's encoding was first given
  auto fail = [&](const std::string& what) {
    *err = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  const auto noEnd = [&] { return "the glyph of line " + std::to_string(glyphLine) + " has no ENDCHAR"; };
  *ascent = 14;
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream s(line);
    std::string key;
    s >> key;
    if (bitmapDone && key != "ENDCHAR") {
      // A row past the box's height, or the glyph goes on without its end.
      if (!key.empty() && key.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos)
        return fail("more bitmap rows than the box's height " + std::to_string(h));
      return fail(noEnd());
    }
    if (key == "STARTCHAR") {
      if (glyphLine) return fail(noEnd());
      glyphLine = lineNo;
      encoding = -1;
      hasBox = false;
    } else if (key == "ENDFONT") {
      if (glyphLine) return fail(noEnd());
    } else if (key == "ENDCHAR") {
      if (!glyphLine) return fail("ENDCHAR outside a glyph");
      if (!bitmapDone) return fail("the glyph of line " + std::to_string(glyphLine) + " has no BITMAP");
      if (encoding >= 0) (*glyphs)[encoding] = cell;
      glyphLine = 0;
      bitmapDone = false;
    } else if (key == "FONT_ASCENT") {
      if (!Field(s, "FONT_ASCENT", -kMaxAscent, kMaxAscent, lineNo, ascent, err)) return false;
    } else if (key == "ENCODING") {
      if (!Field(s, "ENCODING", -1, INT_MAX, lineNo, &encoding, err)) return false;
      // One glyph a code: a second would silently take the first one's place.
      const auto [it, first] = encodingLine.emplace(encoding, lineNo);
      if (encoding >= 0 && !first)
        return fail("a second glyph for ENCODING " + std::to_string(encoding) + " (the first at line " +
                    std::to_string(it->second) + ")");
    } else if (key == "BBX") {
      if (!Field(s, "the width", 0, kCellDots, lineNo, &w, err) ||
          !Field(s, "the height", 0, kCellDots, lineNo, &h, err) ||
          !Field(s, "the x offset", -kCellDots, kCellDots, lineNo, &xoff, err) ||
          !Field(s, "the y offset", -kMaxAscent, kMaxAscent, lineNo, &yoff, err))
        return false;
      hasBox = true;
    } else if (key == "BITMAP") {
      if (!glyphLine) return fail("BITMAP outside a glyph");
      // Another glyph's box would put these rows in the wrong place.
      if (!hasBox) return fail("the glyph of line " + std::to_string(glyphLine) + " has no BBX");
      cell.assign(16, 0);
      const int top = *ascent - (h + yoff);
      for (int r = 0; r < h; ++r) {
        if (!std::getline(in, line)) return fail(noEnd());
        ++lineNo;
        const std::size_t end = line.find_first_of("\r\n \t");
        const int digits = static_cast<int>(end == std::string::npos ? line.size() : end);
        // A row of a 16-dot cell is at most four hex digits, and nothing
        // else but blanks: a word after them is no part of a row.
        if (digits < 1 || digits > kCellDots / 4 ||
            line.find_first_not_of("0123456789abcdefABCDEF") < static_cast<std::size_t>(digits) ||
            line.find_first_not_of("\r\n \t", static_cast<std::size_t>(digits)) != std::string::npos) {
          if (line.rfind("ENDCHAR", 0) == 0) return fail("fewer bitmap rows than the box's height " + std::to_string(h));
          *err = "line " + std::to_string(lineNo) + ": the bitmap row '" + line.substr(0, 32) +
                 "' is not 1 to 4 hex digits";
          return false;
        }
        const unsigned bits = static_cast<unsigned>(std::strtoul(line.substr(0, digits).c_str(), nullptr, 16));
        // Left-align the row's bits to 16 columns, then shift by the box offset.
        unsigned row = bits << (16 - digits * 4);
        // The row's bytes pad it past the box: ink there is no glyph's.
        if (row & (0xffffu >> w)) {
          *err = "line " + std::to_string(lineNo) + ": the bitmap row '" + line.substr(0, digits) +
                 "' has ink outside the box's width " + std::to_string(w);
          return false;
        }
        row = xoff >= 0 ? row >> xoff : row << -xoff;
        const int y = top + r;
        if (y >= 0 && y < 16) cell[y] = row & 0xffff;
      }
      bitmapDone = true;
    }
  }
  if (glyphLine) {
    ++lineNo;  // the end of the file
    return fail(noEnd());
  }
  return true;
}

std::vector<unsigned> To15Rows(const Cell& c) {
  std::vector<unsigned> rows;
  if (c[15] == 0) {
    rows.assign(c.begin(), c.begin() + 15);
  } else if (c[0] == 0) {
    rows.assign(c.begin() + 1, c.end());
  } else {
    rows.assign(c.begin(), c.begin() + 14);
    rows.push_back(c[14] | c[15]);
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: ks-kromfont FONT.bdf OUT.cpp\n");
    return 2;
  }
  int ascent = 0;
  std::map<int, Cell> glyphs;
  std::string err;
  bool refused = false;
  if (!ReadBdf(argv[1], &ascent, &glyphs, &err, &refused)) {
    fprintf(stderr, "ks-kromfont: %s\n", err.c_str());
    return refused ? 2 : 1;
  }
  std::vector<int> codeOf(krom::kJapaneseGlyphs, -1);
  for (int row = 1; row <= 94; ++row) {
    for (int cell = 1; cell <= 94; ++cell) {
      const int i = krom::IndexOf(row, cell);
      if (i >= 0) codeOf[i] = ((row + 0x20) << 8) | (cell + 0x20);
    }
  }
  std::ostringstream out;
  out << "// Generated by ks-kromfont from the 16-dot JIS X 0208 font; do not edit.\n"
      << "#include \"host/start/krom_layout.h\"\n\n"
      << "const std::uint8_t kKromGlyphs[krom::kJapaneseGlyphs][krom::kGlyphBytes] = {\n";
  int missing = 0;
  for (int i = 0; i < krom::kJapaneseGlyphs; ++i) {
    auto it = glyphs.find(codeOf[i]);
    if (codeOf[i] < 0 || it == glyphs.end()) {
      fprintf(stderr, "ks-kromfont: the font has no glyph for JIS 0x%04X (index %d)\n", codeOf[i], i);
      missing++;
      continue;
    }
    out << "    {";
    char byte[16];
    for (unsigned r : To15Rows(it->second)) {
      snprintf(byte, sizeof byte, "%u,%u,", (r >> 8) & 0xff, r & 0xff);
      out << byte;
    }
    out << "},\n";
  }
  out << "};\n";
  if (missing) return 1;
  const std::string text = out.str();
  const char* inputs[] = {argv[1]};
  platform::OutputFile file;
  const int status = platform::WriteOutputFile(&file, argv[2], text.data(), text.size(), inputs, 1);
  if (status != 0) fprintf(stderr, "ks-kromfont: %s\n", file.error);
  return status;
}
