// ks-mklang and its writer: sections in argument order, the literal key, and
// the glyph text form.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pc/lang/strings_format.h"
#include "tests/support/test_support.h"
#include "tools/langpack/langpack_writer.h"

namespace {

std::string MkLang(const std::string& args, int* status) {
  std::string out;
  *status = kstest::RunCommand(kstest::BuildDir() + "/tools/langpack/ks-mklang " + args, &out);
  return out;
}

// The most significant byte is read first, from offset at + 3 down to at, so bytes 06 00 00 00
// give 6.
std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

TEST(MkLang, WritesSectionsInArgumentOrder) {
  kstest::TempDir dir;
  kstest::WriteFile(dir / "names.bin", std::string(245, 'n'));
  kstest::WriteFile(dir / "msg.bin", "dialogue");
  // Each '#' is a set bit, leftmost first: "..####.." is 0x3C and ".#....#." is 0x42. The nine
  // rows become 3C 42 7E 40 3C 00 00 00 08, as the type 4 payload below expects.
  kstest::WriteFile(dir / "font.txt",
                    "; e acute\nU+00E9\n..####..\n.#....#.\n.######.\n.#......\n..####..\n"
                    "........\n........\n........\n....#...\n");
  kstest::WriteFile(dir / "raw.bin", "xyz");
  int status = 0;
  const std::string out =
      MkLang(dir.path() + "/pack --name Demo --version 3 --format 1 --fixed 0:" + dir.path() +
                 "/names.bin --ptr 3:76:'Start: a\\nb' --text-file 1234:" + dir.path() + "/msg.bin --font " +
                 dir.path() + "/font.txt --literal 'Quit=Sortir' --raw 77:5:" + dir.path() + "/raw.bin",
             &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(kstest::ReadFile(dir / "pack/manifest.json"),
            "{\n  \"game\": \"kestrune-usa\",\n  \"format\": 1,\n  \"name\": \"Demo\",\n  \"version\": \"3\"\n}\n");
  const std::string bin = kstest::ReadFile(dir / "pack/strings.bin");
  ASSERT_GE(bin.size(), 12u);
  // The file opens with an 8-byte magic and then a little-endian section count at offset 8; the
  // sections start at offset 12.
  EXPECT_EQ(bin.substr(0, 8), std::string("KSLANG\x01\0", 8));
  ASSERT_EQ(U32(bin, 8), 6u);
  // The sections follow the order of the options: --fixed (type 1), --ptr (2, id 3), --text-file
  // (3, id 1234), --font (4), --literal (7), and --raw (77, id 5).
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> want = {{1, 0}, {2, 3}, {3, 1234},
                                                                     {4, 0}, {7, 0}, {77, 5}};
  std::size_t at = 12;
  for (const auto& [type, id] : want) {
    ASSERT_LE(at + 12, bin.size());
    EXPECT_EQ(U32(bin, at), type);
    EXPECT_EQ(U32(bin, at + 4), id);
    const std::uint32_t n = U32(bin, at + 8);
    const std::string payload = bin.substr(at + 12, n);
    // The shell's single quotes pass the backslash and n through, and the stored text has a real
    // newline byte in their place.
    if (type == 2) EXPECT_EQ(payload.substr(8), "Start: a\nb");  // count, index 76, length, text
    // The payload is a glyph count of 1, the code 0xE9 as four bytes, and then the nine row bytes.
    if (type == 4) EXPECT_EQ(payload, std::string("\x01\0\0\0\xE9\0\0\0\x3C\x42\x7E\x40\x3C\0\0\0\x08", 17));
    if (type == 77) EXPECT_EQ(payload, "xyz");
    at += 12 + n;
  }
  // Each section's header is 12 bytes, and together the sections must fill the file exactly.
  EXPECT_EQ(at, bin.size());
}

TEST(MkLang, HashAndRefusals) {
  int status = 0;
  // --hash prints 16 hex digits and a newline.
  EXPECT_EQ(MkLang("--hash ''", &status), "cbf29ce484222325\n");
  EXPECT_EQ(MkLang("--hash a", &status), "af63dc4c8601ec8c\n");
  kstest::TempDir dir;
  // Its one glyph has a single row, which is the cause of the "has 1 rows" refusal below.
  kstest::WriteFile(dir / "bad.txt", "U+41\n########\n");
  struct Case {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {"", 2, "usage: ks-mklang"},
      {dir.path() + "/p --ptr 3:x:text", 2, "ks-mklang: bad value for --ptr: 3:x:text"},
      {dir.path() + "/p --fixed 0:" + dir.path() + "/none", 1, "ks-mklang: cannot read"},
      {dir.path() + "/p --fixed x:f", 2, "ks-mklang: bad value for --fixed: x:f"},
      {dir.path() + "/p --bogus 1", 2, "ks-mklang: unknown option --bogus"},
      {dir.path() + "/p --font " + dir.path() + "/bad.txt", 1, "bad.txt: line 2: the last glyph has 1 rows"},
      {dir.path() + "/p --literal 'no equals sign'", 2, "bad value for --literal"},
      {dir.path() + "/p --name 'a\"b'", 2, "--name may not hold"},
  };
  for (const Case& c : cases) {
    const std::string out = MkLang(c.args, &status);
    EXPECT_EQ(status, c.status) << c.args;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

TEST(MkLang, GlyphTextForm) {
  struct Case {
    std::uint32_t type;
    std::string text;
    std::string error;  // "" when accepted
  } cases[] = {
      {ks::kLangCharmap,
       "'~' 150\n#......#\n........\n........\n........\n........\n........\n........\n........\n.......#\n", ""},
      {ks::kLangKrom, "0x8140\n" + std::string(15 * 17, '.'), "line 2: the glyph before has 0 rows"},
      {ks::kLangCharmap, "'~'\n", "line 1: expected CODE SLOT"},
      {ks::kLangFont, "65 66\n", "line 1: expected one code"},
      {ks::kLangFont, "#.......\n", "line 1: a glyph row outside a glyph"},
      {ks::kLangFont, "U+41\n........\nU+42\n", "line 3: the glyph before has 1 rows"},
      {ks::kLangFont, "U+zz\n", "line 1: not a code"},
  };
  for (const Case& c : cases) {
    std::vector<kslang::Glyph> glyphs;
    std::string err;
    // The result must be true exactly when no error is expected; an error is then matched by its
    // prefix.
    EXPECT_EQ(kslang::ParseGlyphText(c.text, c.type, &glyphs, &err), c.error.empty()) << c.text;
    if (!c.error.empty()) EXPECT_EQ(err.rfind(c.error, 0), 0u) << err;
  }
  std::vector<kslang::Glyph> glyphs;
  std::string err, krom = "0x8260\n";
  // A KROM row has 16 columns, so 15 rows give 30 bytes, two per row. The first row,
  // "#..............#", gives 0x80 and then 0x01.
  for (int r = 0; r < 15; ++r) krom += r == 0 ? "#..............#\n" : "................\n";
  ASSERT_TRUE(kslang::ParseGlyphText(krom, ks::kLangKrom, &glyphs, &err)) << err;
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0].code, 0x8260u);
  ASSERT_EQ(glyphs[0].rows.size(), 30u);
  EXPECT_EQ(glyphs[0].rows[0], 0x80);
  EXPECT_EQ(glyphs[0].rows[1], 0x01);
}

}  // namespace
