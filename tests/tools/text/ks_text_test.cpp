// ks-text: its three commands in their fixed formats, either edition.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Standard output alone; the status in *status.
std::string RunText(const std::string& args, int* status) {
  return kstest::RunTool("tools/text/ks-text", args, status);
}

TEST(KsText, MessageEntriesEscaped) {
  kstest::TempDir dir;
  const std::string path = dir / "msg.bin";
  // Entries sit between blank lines, that is CRLF pairs. The output escapes the quote and the
  // backslash, prints each CRLF as \n, shows byte 0x60 as a backtick and byte 0x82 as \x82, and
  // the last entry prints empty.
  const std::string plain = "\r\nSay \"hi\"\\\r\n\r\n\x82\x60\r\n\r\nEND\r\n";
  std::string stored;
  // Every byte is stored complemented, e.g. '\r' (0x0D) is written as 0xF2, so the tool must
  // invert each byte before it splits the entries.
  for (char c : plain) stored += static_cast<char>(~static_cast<unsigned char>(c));
  std::ofstream(path, std::ios::binary) << stored;
  for (const char* edition : {"us", "jp"}) {
    SCOPED_TRACE(edition);
    int status = -1;
    const std::string out = RunText(std::string("message --edition ") + edition + " " + path, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "entry 1: \"Say \\\"hi\\\"\\\\\\n\"\nentry 2: \"\\x82`\\n\"\nentry 3: \"\"\n");
  }
  int status = 0;
  // A file that cannot be read must give a nonzero status; the exact value is not fixed here.
  RunText("message " + (dir / "missing.bin"), &status);
  EXPECT_NE(status, 0);
}

TEST(KsText, PrintListsGlyphs) {
  int status = -1;
  // Three characters give only two glyph lines. The slots run 68, 69 and vx moves by 2 per glyph,
  // 568 then 570.
  EXPECT_EQ(RunText("print --layout 1 --columns 2 220 0 'AB#'", &status),
            "glyph slot=68 vx=568 vy=3\nglyph slot=69 vx=570 vy=3\n");
  EXPECT_EQ(status, 0);
  const std::string words = RunText("print --colour 1 --words 0 10 -", &status);
  EXPECT_EQ(words, "glyph slot=12 vx=513 vy=13 words=0000,0000,0000,0000,0000,0000,0000,0000,"
                   "8780,0078,0000,0000,0000,0000,0000,0000,0000,0000\n");
  // print does not accept --edition jp and refuses it with status 2.
  RunText("print --edition jp 0 0 A", &status);
  EXPECT_EQ(status, 2);
}

// Joins hex codes with single spaces: first, then n copies of code, then last when it is not
// empty. Cells("9C", "9D", 2, "") gives "9C 9D 9D", and with an empty first, Cells("", "9D", 2,
// "9E") gives "9D 9D 9E" with no leading space.
std::string Cells(const char* first, const char* code, int n, const char* last) {
  std::string s = first;
  for (int i = 0; i < n; ++i) s += std::string(s.empty() ? "" : " ") + code;
  return s + (*last ? std::string(" ") + last : "");
}

TEST(KsText, BoxListsSpritesRowsAndPositions) {
  int status = -1;
  // The 320-wide box splits into sprite 717 of width 240 and sprite 718 of width 80. Their cell
  // rows hold 30 and 10 codes (240/8 and 80/8), and position 61 sits at x = 5 + 240 = 245.
  EXPECT_EQ(RunText("box 60 0 100 320 18 5 90 0 2", &status),
            "sprite 717 u=0 v=100 w=240 h=18 page=8\n"
            "row 200: " + Cells("9C", "9D", 29, "") + "\n"
            "row 201: " + Cells("A1", "A2", 29, "") + "\n"
            "sprite 718 u=0 v=100 w=80 h=18 page=9\n"
            "row 203: " + Cells("", "9D", 9, "9E") + "\n"
            "row 204: " + Cells("", "A2", 9, "A3") + "\n"
            "pos 60 x=5 y=90\npos 61 x=245 y=90\n");
  EXPECT_EQ(status, 0);
  // A split of window 70 is refused.
  EXPECT_EQ(RunText("box 70 0 0 320 18 5 5 0 0", &status), "");
  EXPECT_NE(status, 0);
}

// The first line that holds `needle`, or "".
std::string LineWith(const std::string& out, const std::string& needle) {
  // When the match is on the first line, rfind returns npos and npos + 1 wraps to 0. When it is on
  // the last line with no newline after it, find returns npos and substr runs to the end.
  std::size_t at = out.find(needle);
  if (at == std::string::npos) return "";
  const std::size_t start = out.rfind('\n', at) + 1;
  return out.substr(start, out.find('\n', at) - start);
}

TEST(KsText, TypeFollowsTheWindowFrameByFrame) {
  int status = -1;
  const std::string slow = RunText("type --speed 0 --fps 60 ABCDEFGHIJ", &status);
  EXPECT_EQ(status, 0);
  // At speed 0 and 60 fps, one character is printed every 4 frames: (41 - 5) / 9 = 4.
  EXPECT_EQ(LineWith(slow, "printed 1 "), "frame 5 step 2 column 1 line 0 printed 1 signal 0");
  EXPECT_EQ(LineWith(slow, "printed 10 "), "frame 41 step 2 column 10 line 0 printed 10 signal 0");
  EXPECT_EQ(LineWith(slow, "step 5"), "frame 45 step 5 column 10 line 0 printed 10 signal 1");
  EXPECT_EQ(LineWith(slow, "frame 600 "), "frame 600 step 5 column 10 line 0 printed 10 signal 1")
      << "without a press the end waits";
  const std::string thirty = RunText("type --fps 30 ABCDEFGHIJ", &status);
  // At 30 fps with the default speed, the gap is 2 frames: (21 - 3) / 9 = 2.
  EXPECT_EQ(LineWith(thirty, "printed 1 ").substr(0, 8), "frame 3 ");
  EXPECT_EQ(LineWith(thirty, "printed 10 ").substr(0, 9), "frame 21 ");
  // A cross press on frame 3 prints all ten characters at once.
  EXPECT_EQ(LineWith(RunText("type --press 3:cross ABCDEFGHIJ", &status), "printed 10 ").substr(0, 8), "frame 3 ");
  // Two lines, a press to end, and the close.
  EXPECT_EQ(RunText("type --speed 2 --press 4:circle 'A\\nB'", &status),
            "frame 1 step 1 column 0 line 0 printed 0 signal 0\n"
            "frame 2 step 2 column 1 line 1 printed 2 signal 0\n"
            "frame 3 step 5 column 1 line 1 printed 2 signal 1\n"
            "frame 4 step 6 column 1 line 1 printed 2 signal 1\n"
            "closed frame 5\n");
  // A square press and a rate of 50 fps are both refused with status 2.
  RunText("type --press 3:square AB", &status);
  EXPECT_EQ(status, 2);
  RunText("type --fps 50 AB", &status);
  EXPECT_EQ(status, 2);
}

TEST(KsText, GaugeAndPanelPrintTheirCells) {
  int status = -1;
  // A full health gauge is C7 followed by nine BF cells; exp 699 gives nine D0 cells and a final
  // CF.
  EXPECT_EQ(RunText("gauge health 999", &status), "cells C7 BF BF BF BF BF BF BF BF BF\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RunText("gauge exp 699", &status), "cells D0 D0 D0 D0 D0 D0 D0 D0 D0 CF\n");
  RunText("gauge mana 5", &status);
  EXPECT_EQ(status, 2);
  for (const char* edition : {"us", "jp"}) {
    SCOPED_TRACE(edition);
    const std::string out = RunText(std::string("panel --edition ") + edition + " --variant 2 45 1200 5000 12", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(LineWith(out, "row 89:"),
              "row 89: 9F 01 01 02 63 01 4B 53 C7 C7 C7 C7 C7 BF BF BF BF BF 01 06 07 65 03 04 02 02");
    EXPECT_NE(LineWith(out, "row 87:"), "");
    // The jp panel puts an extra 59 cell between the level's 4F and the 03 04 that follow.
    EXPECT_NE(LineWith(out, "row 88:").find(std::string(" 4F") + (std::string(edition) == "jp" ? " 59" : "") + " 03 04"),
              std::string::npos)
        << "the level after its letter";
  }
}

TEST(KsText, PopupEasesAndEnds) {
  int status = -1;
  const std::string out = RunText("popup 40 50 100 40 50", &status);
  EXPECT_EQ(status, 0);
  // The shown value climbs from 42 on frame 1 to 50 by frame 11, the bar reaches 39 on frame 5,
  // and no spawn 51 appears without --damage.
  EXPECT_EQ(LineWith(out, "frame 1 "), "frame 1 shown 42 bar 34");
  EXPECT_EQ(LineWith(out, "shown 50").substr(0, 9), "frame 11 ");
  EXPECT_EQ(LineWith(out, "bar 39").substr(0, 8), "frame 5 ");
  EXPECT_EQ(LineWith(out, "end"), "end frame 40");
  EXPECT_EQ(out.find("spawn 51"), std::string::npos);
  const std::string hit = RunText("popup 40 20 100 40 20 --damage 20", &status);
  // With --damage 20, spawn 51 is the second line, right after frame 1.
  EXPECT_EQ(hit.substr(0, hit.find('\n', hit.find('\n') + 1)), "frame 1 shown 35 bar 28\nspawn 51");
}

// A number past the field it goes into is refused, never cut to the field's
// width: a speed byte of 256 would type as speed 0, a damage of 65556 as 20.
TEST(KsText, NumbersPastTheirFieldsGetTheUsage) {
  // Each number is one past a field: 32768 is one above the largest signed 16-bit value. Cut to
  // width, 4294967297 would become 1 and 4294967296 would become 0.
  for (const char* args : {"type --speed 256 A", "type --speed -1 A", "panel 45 1200 5000 256", "panel 45 32768 5000 12",
                           "popup 40 50 -1 40 50", "popup 40 50 100 40 65536", "popup 40 20 100 40 20 --damage 65556",
                           "gauge health 4294967297", "print 4294967296 0 A"}) {
    std::string out;
    EXPECT_EQ(kstest::RunCommand(kstest::BuildDir() + "/tools/text/ks-text " + args, &out), 2) << args;
    EXPECT_NE(out.find("usage:"), std::string::npos) << args << ": " << out;
  }
}

}  // namespace

