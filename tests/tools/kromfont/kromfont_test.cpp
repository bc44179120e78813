// ks-kromfont refuses a font whose values do not fit a 16-dot cell's bit
// widths or whose glyphs are not whole (rows past the box, no box of their
// own, no ENDCHAR, a code given twice, a row with more than its digits or
// with ink past its box), naming the line, and an input that is
// no regular file, with the reason and status 2; it writes nothing then.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

TEST(KromFontTool, RefusesValuesPastItsBitWidthsAndInputsThatAreNoFile) {
  kstest::TempDir dir;
  const std::string tool = kstest::BuildDir() + "/tools/kromfont/ks-kromfont ";
  const std::string glyph = "STARTCHAR c\nENCODING 8481\n";
  const std::string fifo = dir / "fifo.bdf";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const struct {
    const char* what;
    std::string font;  // empty: the FIFO
    int status;
    std::string says;
  } cases[] = {
      {"an x offset past the cell", glyph + "BBX 16 16 40 0\nBITMAP\n", 1,
       "line 3: the x offset '40' is not a whole number from -16 to 16"},
      {"a box wider than the cell", glyph + "BBX 33 16 0 0\nBITMAP\n", 1,
       "line 3: the width '33' is not a whole number from 0 to 16"},
      {"a bitmap row of 12 digits", glyph + "BBX 16 1 0 0\nBITMAP\nFFFFFFFFFFFF\n", 1,
       "line 5: the bitmap row 'FFFFFFFFFFFF' is not 1 to 4 hex digits"},
      // A row is its hex digits alone, and inks only its box's width (the
      // rest pads it to whole bytes).
      {"a bitmap row with a word after it", glyph + "BBX 16 1 0 0\nBITMAP\nFFFF junk\nENDCHAR\n", 1,
       "line 5: the bitmap row 'FFFF junk' is not 1 to 4 hex digits"},
      {"ink past the box's width", glyph + "BBX 10 1 0 0\nBITMAP\nFFE0\nENDCHAR\n", 1,
       "line 5: the bitmap row 'FFE0' has ink outside the box's width 10"},
      {"ink in a box of no width", glyph + "BBX 0 1 0 0\nBITMAP\n80\nENDCHAR\n", 1,
       "line 5: the bitmap row '80' has ink outside the box's width 0"},
      {"an ascent past any int", "FONT_ASCENT 2147483647\n" + glyph, 1,
       "line 1: FONT_ASCENT '2147483647' is not a whole number from -64 to 64"},
      {"an ascent that is no number", "FONT_ASCENT x\n", 1, "line 1: FONT_ASCENT 'x'"},
      {"a FIFO", "", 2, "cannot open " + fifo + ": not a regular file"},
      // A glyph is exactly its box's rows between BITMAP and ENDCHAR, with a
      // box of its own and a code no other glyph has.
      {"a bitmap row past the box's height", glyph + "BBX 16 1 0 0\nBITMAP\nFFFF\n8001\nENDCHAR\n", 1,
       "line 6: more bitmap rows than the box's height 1"},
      {"a second glyph for one code",
       glyph + "BBX 16 1 0 0\nBITMAP\nFFFF\nENDCHAR\n" + glyph + "BBX 16 1 0 0\nBITMAP\n0001\nENDCHAR\n", 1,
       "line 8: a second glyph for ENCODING 8481 (the first at line 2)"},
      {"a glyph without its ENDCHAR", glyph + "BBX 16 1 0 0\nBITMAP\nFFFF\nSTARTCHAR d\nENCODING 8482\n", 1,
       "line 6: the glyph of line 1 has no ENDCHAR"},
      {"a font ending inside a glyph", glyph + "BBX 16 1 0 0\nBITMAP\nFFFF\n", 1,
       "line 6: the glyph of line 1 has no ENDCHAR"},
      {"a glyph without BBX after one with it",
       glyph + "BBX 16 1 0 0\nBITMAP\nFFFF\nENDCHAR\nSTARTCHAR d\nENCODING 8482\nBITMAP\nFFFF\nENDCHAR\n", 1,
       "line 9: the glyph of line 7 has no BBX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string font = c.font.empty() ? fifo : dir / "font.bdf", out = dir / "out.cpp";
    if (!c.font.empty()) kstest::WriteFile(font, c.font);
    std::string text;
    EXPECT_EQ(kstest::RunCommand("timeout 60 " + tool + font + " " + out + " 2>&1", &text), c.status) << text;
    EXPECT_NE(text.find("ks-kromfont: " + c.says), std::string::npos) << text;
    EXPECT_FALSE(kstest::FileExists(out));
  }
}

}  // namespace
