#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "logic/text/messages.h"

namespace KS_EDITION_NS {
namespace {

// The stored form of a plain text: every byte complemented (so "\r\n"
// becomes the stored line end 0xF2 0xF5).
std::vector<u8> Stored(const std::string& plain) {
  std::vector<u8> out;
  for (char c : plain) out.push_back(static_cast<u8>(~static_cast<u8>(c)));
  return out;
}

const char kUntouched[] = "untouched";

struct Decoded {
  std::vector<char> text;
  MessageTable table;
};

Decoded DecodeAll(const std::string& plain, std::size_t textSize = MESSAGE_TEXT_SIZE) {
  Decoded d;
  d.text.assign(textSize + 64, '\x5A');  // a guard behind the buffer
  for (const char*& e : d.table.entry) e = kUntouched;
  const std::vector<u8> stored = Stored(plain);
  DecodeMessageFile(stored.data(), stored.size(), d.text.data(), textSize, &d.table);
  return d;
}

struct FileCase {
  const char* name;
  std::string plain;
  std::vector<std::string> entries;  // entries 1.. as expected; entries after them untouched
};

TEST(KS_EDITION_NAME(MessageFile), EntriesFromSeparatorsCommentsAndEnd) {
  const std::vector<FileCase> cases = {
      {"letters then END", "\r\nA\r\n\r\nB\r\n\r\nEND\r\n", {"A\n", "B\n", ""}},
      {"END with more letters", "\r\nA\r\nENDING here\r\nB\r\n", {"A\n"}},
      {"two empty lines leave an empty message", "\r\nA\r\n\r\n\r\nC\r\nEND\r\n", {"A\n", "", "C\n"}},
      {"comments vanish inside a message", "\r\nA\r\n\x81\x94 note\r\n\x82\x94x\r\nB\r\nEND\r\n", {"A\nB\n"}},
      {"text before the first separator has no entry", "lost\r\n\r\nA\r\nEND\r\n", {"A\n"}},
      {"two lines of one message", "\r\nHELLO\r\nWORLD\r\n\r\nEND\r\n", {"HELLO\nWORLD\n", ""}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = DecodeAll(c.plain);
    for (std::size_t i = 0; i < c.entries.size(); ++i) EXPECT_STREQ(d.table.entry[i + 1], c.entries[i].c_str()) << i + 1;
    EXPECT_EQ(d.table.entry[c.entries.size() + 1], kUntouched);
    EXPECT_EQ(d.table.entry[0], kUntouched);  // a load never writes entry 0
  }
}

TEST(KS_EDITION_NAME(MessageFile), LongLinesAndTheDataEndBreakTheFile) {
  struct Case {
    const char* name;
    std::string plain;
    bool broken;
  };
  const std::vector<Case> cases = {
      {"997 bytes", "\r\nA\r\n\r\n" + std::string(997, 'x') + "\r\nEND\r\n", false},
      {"998 bytes", "\r\nA\r\n\r\n" + std::string(998, 'x') + "\r\nEND\r\n", true},
      {"no END: the data's end is a missing line end", "\r\nA\r\n\r\nB\r\n", true},
      {"a lead byte as the data's last byte", "\r\nA\r\n\x9F", true},
      {"empty data", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = DecodeAll(c.plain);
    if (c.broken) {
      for (int e = 1; e < MESSAGE_ENTRIES; ++e) {
        EXPECT_STREQ(d.table.entry[e], "") << e;
        EXPECT_EQ(d.table.entry[e], d.table.entry[1]);
      }
    } else {
      EXPECT_STREQ(d.table.entry[1], "A\n");
      EXPECT_EQ(std::strlen(d.table.entry[2]), 998u);
    }
  }
}

TEST(KS_EDITION_NAME(MessageFile), LineDecoding) {
  char out[MESSAGE_LINE_MAX];
  // A stored lead byte takes the stored CR with it; the LF then is text.
  const std::vector<u8> lead = {0x60, 0xF2, 0xF5, static_cast<u8>(~'X'), 0xF2, 0xF5};
  EXPECT_EQ(DecodeMessageLine(lead.data(), lead.size(), out), 6);
  EXPECT_EQ(std::string(out), std::string("\x9F\r\nX\n"));
  // Cut at 1000 plain bytes: at least 1002, the line still terminated.
  const std::vector<u8> longLine = Stored(std::string(1200, 'y'));
  EXPECT_GT(DecodeMessageLine(longLine.data(), longLine.size(), out), MESSAGE_LINE_BROKEN);
  EXPECT_EQ(std::strlen(out), 1001u);
  // A lead byte before the line's zero is copied alone.
  char dest[8] = {};
  EXPECT_EQ(CopyMessageLine("A\x82", dest), 2);
  EXPECT_EQ(CopyMessageLine("\x82\x60Z", dest), 3);
}

TEST(KS_EDITION_NAME(MessageFile), TheHundredthMessageIsEmpty) {
  std::string plain;
  for (int i = 1; i <= 100; ++i) plain += "\r\nM" + std::to_string(i) + "\r\n";
  plain += "lost\r\nEND\r\n";
  const Decoded d = DecodeAll(plain);
  EXPECT_STREQ(d.table.entry[1], "M1\n");
  EXPECT_STREQ(d.table.entry[99], "M99\n");
  EXPECT_STREQ(d.table.entry[100], "");
}

TEST(KS_EDITION_NAME(MessageFile), TextNeverPassesItsBuffer) {
  // 64 KiB of text against the 10,928-byte buffer.
  std::string plain;
  for (int i = 0; i < 60; ++i) plain += "\r\n" + std::string(900, static_cast<char>('A' + i % 26)) + "\r\n";
  plain += "END\r\n";
  testing::internal::CaptureStderr();
  const Decoded d = DecodeAll(plain);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("LoadMessageFile: "), std::string::npos);
  for (std::size_t i = MESSAGE_TEXT_SIZE; i < d.text.size(); ++i) ASSERT_EQ(d.text[i], '\x5A') << i;
  // The messages that fit are whole; the last entry opened is terminated.
  EXPECT_EQ(std::string(d.table.entry[1]), std::string(900, 'A') + "\n");
  EXPECT_EQ(std::string(d.table.entry[12]), std::string(900, 'L') + "\n");
  EXPECT_STREQ(d.table.entry[13], "");
  EXPECT_EQ(d.table.entry[14], kUntouched);
}

}  // namespace
}  // namespace KS_EDITION_NS
