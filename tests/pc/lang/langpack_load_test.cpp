// Language-pack loading: the pack folder, the manifest, strings.bin and its
// sections, and the pack list.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/platform/platform.h"
#include "tests/pc/lang/lang_pack_fixture.h"
#include "tests/support/held_bytes.h"

// The suite names pass through KS_EDITION_NAME before gtest sees them; the tests below use only
// the short names.
#define LangPackDir KS_EDITION_NAME(LangPackDir)
#define LangManifest KS_EDITION_NAME(LangManifest)
#define LangStrings KS_EDITION_NAME(LangStrings)
#define LangSections KS_EDITION_NAME(LangSections)
#define LangPackList KS_EDITION_NAME(LangPackList)

namespace KS_EDITION_NS {
namespace {

using kstest::ScopedEnv;
using langtest::PackFolder;
using langtest::Str;
using langtest::UsaManifest;

// A printf format with one %s, filled by Printf with the refused KS_LANG value so the expected
// stderr line matches byte for byte.
const std::string kPlain = "[lang] KS_LANG must be a plain name (got \"%s\")\n";

// Formats one string into a 2048-byte buffer; snprintf cuts anything longer, which the short names
// tested here never reach.
std::string Printf(const std::string& format, const std::string& value) {
  char out[2048];
  std::snprintf(out, sizeof out, format.c_str(), value.c_str());
  return out;
}

// A nonempty KS_LANGPACK is taken as the folder itself; an empty one falls back to
// KS_DEPLOY_DIR/langpacks/KS_LANG, as row two gives /srv/langpacks/fr. An empty KS_LANG finds no
// folder and prints nothing. A name with either slash, or one starting with a dot (so "." and ".."
// too), is refused with kPlain.
TEST(LangPackDir, PlainNamesOnlyAndNothingCutShort) {
  // A slash plus 399 'd' is exactly 400 characters and is accepted; the row with one more 'd'
  // (401) is refused, so the limit includes 400.
  const std::string deploy400 = "/" + std::string(399, 'd');
  // Accepted at exactly 64 characters; name64 + "x", 65 characters, is refused with the length
  // message.
  const std::string name64(64, 'n');
  struct Case {
    const char* langpack;  // null: unset
    std::string lang, deploy;
    std::string folder;  // "" when refused
    std::string message;
  } cases[] = {
      {"/packs/mine", "fr", "/srv", "/packs/mine", ""},
      {"", "fr", "/srv", "/srv/langpacks/fr", ""},
      {nullptr, "", "/srv", "", ""},
      {nullptr, "a/b", "/srv", "", Printf(kPlain, "a/b")},
      {nullptr, "a\\b", "/srv", "", Printf(kPlain, "a\\b")},
      {nullptr, ".", "/srv", "", Printf(kPlain, ".")},
      {nullptr, "..", "/srv", "", Printf(kPlain, "..")},
      {nullptr, ".hidden", "/srv", "", Printf(kPlain, ".hidden")},
      {nullptr, name64, "/srv", "/srv/langpacks/" + name64, ""},
      {nullptr, name64 + "x", "/srv", "", "[lang] KS_LANG is longer than 64 characters -- no pack\n"},
      {nullptr, "fr", deploy400, deploy400 + "/langpacks/fr", ""},
      {nullptr, "fr", deploy400 + "d", "", "[lang] deploy directory is longer than 400 characters -- no pack\n"},
  };
  // All three variables are set for this iteration only, so each row starts from its own
  // environment, not the previous row's.
  for (const Case& c : cases) {
    ScopedEnv pack("KS_LANGPACK", c.langpack);
    ScopedEnv lang("KS_LANG", c.lang.c_str());
    ScopedEnv deploy("KS_DEPLOY_DIR", c.deploy.c_str());
    // path is compared only when a folder was found; its 512 bytes are the room the last check
    // below overflows.
    char path[512] = {};
    ::testing::internal::CaptureStderr();
    const int found = PC_LangPackDir(path);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(found, c.folder.empty() ? 0 : 1) << c.lang;
    if (found) EXPECT_EQ(path, c.folder);
    EXPECT_EQ(said, c.message) << c.lang;
  }
  // 512 characters plus the terminator cannot fit the 512-byte path, so KS_LANGPACK is refused
  // rather than cut short; the message names 511 as the longest accepted.
  const std::string tooLong(512, 'p');
  ScopedEnv pack("KS_LANGPACK", tooLong.c_str());
  char path[512];
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(PC_LangPackDir(path), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[lang] KS_LANGPACK is longer than 511 characters -- no pack\n");
}

// Each manifest is read twice: once with outputs and messages, and once with null outputs and the
// last argument 1, which must give the same verdict and print nothing.
TEST(LangManifest, AcceptedAndRefused) {
  kstest::TempDir dir;
  const std::string f = dir.path();
  // A game value of 64 characters reads as "?" in the refusal, the same line as a manifest with no
  // game at all.
  const std::string game64(64, 'g');
  struct Case {
    const char* manifest;  // null: no file
    int ok;
    s32 format;
    std::string name, message;
  } cases[] = {
      {nullptr, 0, 0, "",
       "[lang] " + f + ": no manifest.json -- not a language pack (or built by a pre-manifest tool; rebuild it)\n"},
      {R"({"game": "other", "format": 1})", 0, 0, "",
       "[lang] " + f + ": pack is for game \"other\", this build is \"kestrune-usa\" -- refused\n"},
      {R"({"format": 1})", 0, 0, "",
       "[lang] " + f + ": pack is for game \"?\", this build is \"kestrune-usa\" -- refused\n"},
      {nullptr, 0, 0, "", ""},  // the 64-character game, filled in below
      {R"({"game": "kestrune-usa", "name": "X"})", 0, 0, "",
       "[lang] " + f + ": pack format v0, this build reads v2 -- refused (update the port, or rebuild the pack)\n"},
      {R"({"game": "kestrune-usa", "format" 2})", 0, 0, "",
       "[lang] " + f + ": pack format v0, this build reads v2 -- refused (update the port, or rebuild the pack)\n"},
      {R"({"game": "kestrune-usa", "format": 3})", 0, 0, "",
       "[lang] " + f + ": pack format v3, this build reads v2 -- refused (update the port, or rebuild the pack)\n"},
      {R"({"game": "kestrune-usa", "format": -4, "name": "Neg"})", 1, -4, "Neg", "[lang] pack \"Neg\"\n"},
      {R"({"game": "kestrune-usa", "format":  +2x, "name": "Fr", "version": "1.2"})", 1, 2, "Fr",
       "[lang] pack \"Fr\" v1.2\n"},
      {R"({"game": "kestrune-usa", "format": 0, "version": ""})", 1, 0, "", "[lang] pack \"(unnamed)\"\n"},
  };
  // The 64-character row is filled in here because the Case's manifest pointer refers to long64's
  // buffer, which must stay alive through the loop. Other rows show that a missing colon reads as
  // format v0, "+2x" reads as 2, a negative format is accepted, a missing name prints "(unnamed)"
  // and an empty version is left off the line.
  const std::string long64 = R"({"game": ")" + game64 + R"(", "format": 1})";
  cases[3] = {long64.c_str(), 0, 0, "",
              "[lang] " + f + ": pack is for game \"?\", this build is \"kestrune-usa\" -- refused\n"};
  for (const Case& c : cases) {
    // Removing the file first means a row with no manifest really has none, not the previous
    // row's.
    std::remove((f + "/manifest.json").c_str());
    if (c.manifest) kstest::WriteFile(f + "/manifest.json", c.manifest);
    // Sentinels: on success both must be overwritten with the manifest's values; on refusal they
    // are not checked.
    s32 format = 99;
    char name[64] = "untouched";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(PC_LangReadManifest(f.c_str(), &format, name, sizeof name, 0), c.ok) << c.message;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
    if (c.ok) {
      EXPECT_EQ(format, c.format);
      EXPECT_EQ(std::string(name), c.name);
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(PC_LangReadManifest(f.c_str(), nullptr, nullptr, 0, 1), c.ok);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "quiet";
  }
}

// PC_JsonStringField copies the text between the quotes that follow the exact key. size counts the
// terminator, so "abc" fits 4 but "abcd" does not. Escapes are not read: the value ends at the
// first quote, giving a\. "names" does not match "name". A missing colon, a number, an unclosed
// quote or an absent key all return 0.
TEST(LangManifest, StringFieldTakesTheTextBetweenQuotes) {
  struct Case {
    const char* text;
    const char* key;
    int size;
    const char* value;  // null: 0
  } cases[] = {
      {R"({"name" : "abc"})", "name", 4, "abc"},
      {R"({"name": "abcd"})", "name", 4, nullptr},  // too long for its buffer
      {R"({"name": "a\"b"})", "name", 16, "a\\"},   // no escapes
      {R"({"names": "x", "name": "y"})", "name", 16, "y"},
      {R"({"name" "x"})", "name", 16, nullptr},
      {R"({"name": 5})", "name", 16, nullptr},
      {R"({"name": "open)", "name", 16, nullptr},
      {R"({"other": 1})", "name", 16, nullptr},
  };
  for (const Case& c : cases) {
    // out is always 16 zeroed bytes; the size passed may be smaller than the real buffer, which is
    // how the size limit is tested.
    char out[16] = {};
    EXPECT_EQ(PC_JsonStringField(c.text, c.key, out, c.size), c.value ? 1 : 0) << c.text;
    if (c.value) EXPECT_STREQ(out, c.value);
  }
}

// The manifest is accepted, so packPresent stays 1 while each broken strings.bin loads nothing.
// empty12 is the smallest accepted file: eight header bytes whose last is the format (0 here),
// then a four-byte section count of zero. Eleven bytes is too small; a wrong magic byte, including
// a 2 where the 1 belongs, is bad magic; a format byte of 3 is refused by version.
TEST(LangStrings, BrokenFilesLeaveThePackPresentWithNothingLoaded) {
  if (kJapanese) GTEST_SKIP() << "no packs load in the Japanese edition";
  PackFolder pack;
  const std::string bin = pack.path() + "/strings.bin";
  const std::string empty12 = std::string("KSLANG\x01\0", 8) + std::string(4, '\0');
  struct Case {
    std::string strings;
    std::string message;
  } cases[] = {
      {std::string(11, 'K'), "[lang] " + bin + " is too small to be a pack\n"},
      {"KSLANX" + std::string(6, '\0'), "[lang] " + bin + " is not a language pack (bad magic)\n"},
      {std::string("KSLANG\x02\0", 8) + std::string(4, '\0'),
       "[lang] " + bin + " is not a language pack (bad magic)\n"},
      {std::string("KSLANG\x01\x03", 8) + std::string(4, '\0'),
       "[lang] pack format v3, this build reads v0 -- rebuild it with the current lang_build\n"},
      {empty12, ""},
  };
  for (const Case& c : cases) {
    // LoadBytes returns what the load printed; every row first prints the accepted manifest's
    // line.
    EXPECT_EQ(pack.LoadBytes(c.strings), "[lang] pack \"Test pack\"\n" + c.message);
    EXPECT_EQ(gLangPack.packPresent, 1);
    EXPECT_EQ(gLangPack.textFileCount + gLangPack.literalCount + gLangPack.fontCount, 0);
  }
  // With strings.bin gone the pack is still present and only "no pack at" is added.
  std::remove(bin.c_str());
  EXPECT_EQ(pack.Reload(), "[lang] pack \"Test pack\"\n[lang] no pack at " + bin + "\n");
  EXPECT_EQ(gLangPack.packPresent, 1);
  // Over 128 MiB: refused from its size alone (a sparse file).
  kstest::WriteFile(bin, empty12);
  // 134217729 is 128 MiB plus one byte; truncate grows the file sparsely, so no data is written
  // and the refusal comes from the size alone.
  ASSERT_EQ(truncate(bin.c_str(), 134217729), 0);
  EXPECT_EQ(pack.Reload(),
            "[lang] pack \"Test pack\"\n[lang] " + bin + " is 134217729 B -- not plausibly a language pack, refused\n");
  // A refused manifest: not present.
  kstest::WriteFile(pack.path() + "/manifest.json", R"({"game": "kestrune-usa", "format": 9})");
  pack.Reload();
  EXPECT_EQ(gLangPack.packPresent, 0);
}

// A FIFO or a device where a pack file should be would block the start or
// never end: each is refused at once with the message of a missing file.
TEST(LangStrings, FifosAndDevicesAreRefusedLikeMissingFiles) {
  PackFolder pack;
  // An accepted manifest is in place before the cases run, so the strings.bin cases see
  // packPresent 1.
  kstest::WriteFile(pack.path() + "/manifest.json", UsaManifest());
  const std::string manifest = pack.path() + "/manifest.json", bin = pack.path() + "/strings.bin";
  const std::string noManifest =
      "[lang] " + pack.path() + ": no manifest.json -- not a language pack (or built by a pre-manifest tool; rebuild it)\n";
  struct Case {
    const char* name;
    // ASSERT inside the lambda returns only from the lambda, so a failed mkfifo or symlink is
    // reported but the case still runs.
    std::function<void()> make;
    int present;  // the manifest was accepted
    std::string said;
  } cases[] = {
      {"strings.bin a FIFO", [&] { ASSERT_EQ(mkfifo(bin.c_str(), 0644), 0); }, 1,
       "[lang] pack \"Test pack\"\n[lang] no pack at " + bin + "\n"},
      {"strings.bin /dev/zero", [&] { ASSERT_EQ(symlink("/dev/zero", bin.c_str()), 0); }, 1,
       "[lang] pack \"Test pack\"\n[lang] no pack at " + bin + "\n"},
      {"manifest a FIFO", [&] { std::remove(manifest.c_str()); ASSERT_EQ(mkfifo(manifest.c_str(), 0644), 0); }, 0,
       noManifest},
      {"manifest /dev/zero", [&] { std::remove(manifest.c_str()); ASSERT_EQ(symlink("/dev/zero", manifest.c_str()), 0); },
       0, noManifest},
  };
  for (const Case& c : cases) {
    // strings.bin is removed each round so mkfifo and symlink find the path free; the manifest
    // cases remove the manifest themselves.
    std::remove(bin.c_str());
    c.make();
    const std::string said = pack.Reload();
    // In the Japanese edition Reload prints nothing, so the refusal is checked by calling the
    // manifest reader directly.
    if (kJapanese) {
      // No pack loads; the manifest reader, which the pack list uses, refuses the same way.
      EXPECT_EQ(said, "") << c.name;
      ::testing::internal::CaptureStderr();
      EXPECT_EQ(PC_LangReadManifest(pack.path().c_str(), nullptr, nullptr, 0, 0), c.present) << c.name;
      const std::string line = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(line, c.present ? "[lang] pack \"Test pack\"\n" : noManifest) << c.name;
      continue;
    }
    EXPECT_EQ(said, c.said) << c.name;
    EXPECT_EQ(gLangPack.packPresent, c.present) << c.name;
  }
}

// A 128 MiB strings.bin of zeros behind one section header: a pointer
// section that claims four thousand million records of entry 0. Only the
// last text of each entry is kept, and the file itself is not held after the
// walk: what the process holds with it loaded (heap and blocks) exceeds what
// it holds with a pack of one text by less than a MiB, where a copy per
// record held more than a gigabyte.
TEST(LangStrings, ZeroFilledPackOf128MiBKeepsAlmostNothing) {
  if (kJapanese) GTEST_SKIP() << "no packs load in the Japanese edition";
  // Heap bytes plus platform block bytes: the two places the loader could keep memory.
  const auto taken = [] { return kstest::HeapBytes() + static_cast<long long>(platform::BlockBytes()); };
  PackFolder pack;
  // One pointer section of one text gives the baseline against which the huge pack is measured.
  ASSERT_EQ(pack.Load({kslang::PtrSection(3, {{5, "Five"}})}), "[lang] pack \"Test pack\"\n");
  const long long small = taken();
  const std::string bin = pack.path() + "/strings.bin";
  // Magic and format 0, then a section count of 1.
  std::string head = std::string("KSLANG\x01\0", 8) + std::string("\x01\0\0\0", 4);
  // A section header of three words (type, id, payload size) follows the 12-byte file header, so
  // the payload runs from byte 24 to the end of a kLangMaxFileSize file; its first word, the
  // record count, is 0xFFFFFFFF.
  const u32 payload = ks::kLangMaxFileSize - 24;
  const u32 words[] = {ks::kLangPtr, 3, payload, 0xFFFFFFFFu};
  head.append(reinterpret_cast<const char*>(words), sizeof words);
  kstest::WriteFile(bin, head);
  // Exactly kLangMaxFileSize, the largest size accepted; one byte more is refused in the test
  // above.
  ASSERT_EQ(truncate(bin.c_str(), ks::kLangMaxFileSize), 0);  // the zeros: a sparse file
  // Set beforehand so the empty result proves a zero record reached entry 0.
  gStringTable[0] = "before";
  EXPECT_EQ(pack.Reload(), "[lang] pack \"Test pack\"\n");
  // Less than 1 MiB more than the one-text pack, and under 64 bytes held by the loader itself.
  EXPECT_LT(taken() - small, 1 << 20);
  EXPECT_LT(PC_LangHeldBytes(), 64u);
  EXPECT_STREQ(gStringTable[0], "");  // the last record: entry 0, no text
}

// After the first load, entry 5 is cleared and both PC_LangPackLoad and the VSync hook run again;
// neither may print or restore "Five". In the Japanese edition nothing loads at all.
TEST(LangStrings, LoadsOnceAndOnlyInTheUsaEdition) {
  PackFolder pack;
  const std::string said = pack.Load({kslang::PtrSection(3, {{5, "Five"}})});
  if (kJapanese) {
    EXPECT_EQ(said, "");
    EXPECT_STREQ(gStringTable[5], "");
    EXPECT_STREQ(PC_LangPackName(), "");
    return;
  }
  EXPECT_STREQ(gStringTable[5], "Five");
  gStringTable[5] = "";
  ::testing::internal::CaptureStderr();
  PC_LangPackLoad();
  PC_LangPackVSyncHook();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_STREQ(gStringTable[5], "") << "loaded twice";
  EXPECT_STREQ(PC_LangPackName(), "") << "the pack came from KS_LANGPACK";
}

// With KS_LANGPACK unset and KS_LANG naming a deploy folder, the name is the KS_LANG value. The
// lines captured during the PC_LangPackName call show the call itself loads the pack, here one
// with no strings.bin.
TEST(LangStrings, PackNameComesFromKsLang) {
  if (kJapanese) GTEST_SKIP() << "no packs load in the Japanese edition";
  kstest::TempDir deploy;
  kstest::WriteFile(deploy / "langpacks/fr/manifest.json", UsaManifest());
  ScopedEnv d("KS_DEPLOY_DIR", deploy.path().c_str());
  ScopedEnv l("KS_LANG", "fr");
  ScopedEnv p("KS_LANGPACK", nullptr);
  ::testing::internal::CaptureStderr();
  EXPECT_STREQ(PC_LangPackName(), "fr");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[lang] pack \"Test pack\"\n[lang] no pack at " + deploy.path() + "/langpacks/fr/strings.bin\n");
}

// Skips every test in the Japanese edition and gives each test a fresh pack folder.
class LangSections : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kJapanese) GTEST_SKIP() << "no packs load in the Japanese edition";
  }
  PackFolder pack_;
};

TEST_F(LangSections, FixedTables) {
  // names is exactly the size of gItemNamesSjis (1717 B); one byte less is skipped with the size
  // message, so a FIXED section must match its table exactly. Ids 3 and 11 are bad for FIXED, 1
  // and 10 for PTR.
  kslang::Bytes names(sizeof gItemNamesSjis, 'A');
  const std::string bad1 =
      "[lang] gItemNamesSjis: pack has 1716 B, the table is 1717 B -- skipped (rebuild the pack)\n";
  struct Case {
    kslang::Section section;
    std::string message;
    char first;  // gItemNamesSjis[0][0] afterwards
  } cases[] = {
      {kslang::FixedSection(1, names), "", 'A'},
      {kslang::FixedSection(1, kslang::Bytes(names.begin(), names.end() - 1)), bad1, 0},
      {kslang::FixedSection(3, names), "[lang] bad FIXED id 3\n", 0},
      {kslang::FixedSection(11, names), "[lang] bad FIXED id 11\n", 0},
      {kslang::PtrSection(1, {{0, "x"}}), "[lang] bad PTR id 1\n", 0},
      {kslang::PtrSection(10, {{0, "x"}}), "[lang] bad PTR id 10\n", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pack_.Load({c.section}), "[lang] pack \"Test pack\"\n" + c.message);
    // Each Load starts the tables again: a skipped section leaves the first byte 0 even though the
    // row before set 'A'.
    EXPECT_EQ(gItemNamesSjis[0][0], c.first);
  }
  // After a whole copy every record still ends inside itself.
  pack_.Load({kslang::FixedSection(1, names), kslang::FixedSection(0, kslang::Bytes(sizeof gCharacterNames, 'C'))});
  // Every byte sent was a letter, yet each record reads as 16 'A' or 6 'C', so the copy ends each
  // record with a terminator inside its own bytes.
  for (const auto& name : gItemNamesSjis) EXPECT_EQ(std::string(name), std::string(16, 'A'));
  for (const auto& name : gCharacterNames) EXPECT_EQ(std::string(name), std::string(6, 'C'));
  // The terrain text is held whatever its size.
  pack_.Load({kslang::FixedSection(10, kslang::Bytes(7, 'T'))});
  // The terrain text has no table to match, so any size is kept and recorded.
  EXPECT_EQ(gLangPack.terrainTextSize, 7u);
}

TEST_F(LangSections, PointerEntries) {
  // Index 150 is past the table: skipped, yet it counts, so with a count of 3
  // "late" is not read.
  kslang::Section counted = kslang::PtrSection(3, {{0, "zero"}, {150, "past"}, {99, "last"}, {1, "late"}});
  // Sets the record count to 3, so the fourth record, "late", is never read and entry 1 stays
  // empty.
  counted.payload[0] = 3;
  pack_.Load({counted, kslang::PtrSection(4, {{71, "desc"}})});
  EXPECT_STREQ(gStringTable[0], "zero");
  EXPECT_STREQ(gStringTable[99], "last");
  EXPECT_STREQ(gStringTable[1], "");
  // Entry 100 is also empty: the out-of-range index 150 was written nowhere.
  EXPECT_STREQ(gStringTable[100], "");
  EXPECT_STREQ(gSpellDescriptions[71], "desc");
  // The record count ends the section; so does a text that runs past it.
  kslang::Section s = kslang::PtrSection(3, {{2, "two"}, {3, "three"}});
  // A count of 1 stops the walk after "two".
  s.payload[0] = 1;
  pack_.Load({s});
  EXPECT_STREQ(gStringTable[2], "two");
  EXPECT_STREQ(gStringTable[3], "");
  s = kslang::PtrSection(3, {{2, "two"}, {3, "three"}});
  // Dropping the last byte makes "three" run past the section's end, so it is not applied while
  // "two" still is.
  s.payload.pop_back();
  pack_.Load({s});
  EXPECT_STREQ(gStringTable[2], "two");
  EXPECT_STREQ(gStringTable[3], "");
}

// The short section comes first and is dropped without a message or a slot, so slot 0 holds lba
// 1000. Of the 202 good sections 200 are kept, lba 1000 to 1199, and the overflow prints one
// message.
TEST_F(LangSections, TextFilesStopAtTwoHundred) {
  std::vector<kslang::Section> files;
  for (u32 i = 0; i < 202; ++i) files.push_back(kslang::TextFileSection(1000 + i, {1, 2, 3}));
  kslang::Section shortOne = kslang::TextFileSection(5, {1, 2, 3});
  shortOne.payload.pop_back();  // claims 3 bytes, holds 2
  files.insert(files.begin(), shortOne);
  EXPECT_EQ(pack_.Load(files), "[lang] pack \"Test pack\"\n[lang] more than 200 text files -- raise MAX_TEXT_FILES\n");
  ASSERT_EQ(gLangPack.textFileCount, 200);
  EXPECT_EQ(gLangPack.textFiles[0].lba, 1000u);
  EXPECT_EQ(gLangPack.textFiles[199].lba, 1199u);
}

TEST_F(LangSections, LiteralsTooShortOrCutMidText) {
  kslang::Section full = kslang::LiteralSection({{"Yes", "Oui"}, {"No", "Non"}, {"Back", "Retour"}});
  kslang::Section cut = full;
  cut.payload.resize(cut.payload.size() - 3);  // "Retour" loses its end
  kslang::Section tooShort = full;
  // 29 bytes: a four-byte count and room for two minimum records of 10 bytes plus five, too few
  // for the three claimed, so the whole section is skipped. A section cut inside its last text
  // keeps the two complete records silently.
  tooShort.payload.resize(4 + 2 * 10 + 5);  // room for two minimum records, not three
  struct Case {
    kslang::Section section;
    std::string message;
    int count;
  } cases[] = {
      {full, "", 3},
      {cut, "", 2},
      {tooShort, "[lang] literal section truncated (3 records, 29 B) -- skipped\n", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pack_.Load({c.section}), "[lang] pack \"Test pack\"\n" + c.message);
    EXPECT_EQ(gLangPack.literalCount, c.count);
    // PC_LangLiteral returns the replacement, or the original text when none was loaded.
    EXPECT_STREQ(PC_LangLiteral("No"), c.count >= 2 ? "Non" : "No");
  }
}

// With one byte missing, each glyph section type refuses all of its glyphs, in its own wording;
// with the byte restored both glyphs load.
TEST_F(LangSections, GlyphSectionsTooShortForTheirCount) {
  const kslang::Glyph g{0x41, 0, kslang::Bytes(30, 0xFF)};
  struct Case {
    u32 type;
    std::string message;
  } cases[] = {
      {ks::kLangFont, "[lang] font section truncated (2 glyphs, 29 bytes)\n"},
      {ks::kLangKrom, "[lang] krom section truncated (2 glyphs, 67 B)\n"},
      {ks::kLangFont16, "[lang] font16 section truncated (2 glyphs, 71 bytes)\n"},
  };
  for (const Case& c : cases) {
    kslang::Section s = kslang::GlyphSection(c.type, {g, g});
    s.payload.pop_back();
    EXPECT_EQ(pack_.Load({s}), "[lang] pack \"Test pack\"\n" + c.message);
    EXPECT_EQ(gLangPack.fontCount + gLangPack.font16Count + gLangKromGlyphs.count, 0);
    s.payload.push_back(0);
    pack_.Load({s});
    EXPECT_EQ(gLangPack.fontCount + gLangPack.font16Count + gLangKromGlyphs.count, 2);
  }
}

TEST_F(LangSections, WalkEndsAtTheFilesEnd) {
  kslang::Bytes bin =
      kslang::EncodeStrings({kslang::PtrSection(3, {{0, "kept"}}), kslang::PtrSection(3, {{1, "cut"}})});
  // Byte 8 starts the section count; nine are claimed but only two sections exist and the last
  // byte is gone. The walk stops at the file's end with no message, keeping the first section and
  // losing the cut one.
  bin[8] = 9;  // more sections claimed than the file holds
  bin.pop_back();
  EXPECT_EQ(pack_.LoadBytes(Str(bin)), "[lang] pack \"Test pack\"\n");
  EXPECT_STREQ(gStringTable[0], "kept");
  EXPECT_STREQ(gStringTable[1], "");
  // Unknown types are stepped over.
  pack_.Load({{0, 0, {1, 2}}, {10, 3, {}}, kslang::PtrSection(3, {{2, "after"}})});
  EXPECT_STREQ(gStringTable[2], "after");
}

// Sections that replace what earlier ones held: the earlier copies are let
// go, so a pack of thousands of sections holds what one of each would.
TEST_F(LangSections, LaterSectionsReleaseWhatTheyReplace) {
  // Each repeat adds seven sections, one of each kind, all replacing the previous round's; the
  // pointer section names entry 5 twice, so its later text wins.
  const auto pack = [](int repeats) {
    std::vector<kslang::Section> s;
    for (int i = 0; i < repeats; ++i) {
      const std::string n = std::to_string(i);
      s.push_back(kslang::PtrSection(3, {{5, "five " + n}, {6, "six"}, {5, "five again " + n}}));
      s.push_back(kslang::CharmapSection({{'~', 150, kslang::Bytes(9, static_cast<u8>(i))}}));
      s.push_back(kslang::LiteralSection({{"Yes", "Oui " + n}, {"No", "Non"}}));
      s.push_back(kslang::GlyphSection(ks::kLangFont, {{0xE9, 0, kslang::Bytes(9, 1)}}));
      s.push_back(kslang::GlyphSection(ks::kLangKrom, {{0x8140, 0, kslang::Bytes(30, 1)}}));
      s.push_back(kslang::GlyphSection(ks::kLangFont16, {{0xE9, 0, kslang::Bytes(30, 1)}}));
      s.push_back(kslang::FixedSection(10, kslang::Bytes(120, 't')));
    }
    return s;
  };
  pack_.Load(pack(1));
  // The bytes held with one of each section kind; 3000 rounds may exceed it only by the longer
  // numbers in the texts.
  const std::size_t once = PC_LangHeldBytes();
  pack_.Load(pack(3000));
  EXPECT_STREQ(gStringTable[5], "five again 2999");
  EXPECT_STREQ(gStringTable[6], "six");
  EXPECT_STREQ(PC_LangLiteral("Yes"), "Oui 2999");
  // The charmap holds the last round's bytes: 2999 cut to u8.
  EXPECT_EQ(gLangPack.charmap[4 + 2], static_cast<u8>(2999));
  // One glyph in each of the three glyph tables: the earlier rounds' glyphs were let go, not
  // added.
  EXPECT_EQ(gLangPack.fontCount + gLangPack.font16Count + gLangKromGlyphs.count, 3);
  // The same tables, only the numbers in the texts are longer.
  EXPECT_LE(PC_LangHeldBytes(), once + 32);
}

// Item names count as replaced only in a format-2 pack with the table; format 2 without it warns.
// In formats 0 and 1 the table bytes are still copied, yet PC_LangItemNamesReplaced stays 0.
TEST_F(LangSections, OnlyFormatTwoSwitchesItemNames) {
  const kslang::Section names = kslang::FixedSection(1, kslang::Bytes(sizeof gItemNamesSjis, 'n'));
  const std::string none = "[lang] format-2 pack has no item-name table -- item names stay retail (rebuild the pack)\n";
  struct Case {
    int format;
    bool withNames;
    int replaced;
    std::string message;
  } cases[] = {
      {0, true, 0, ""}, {1, true, 0, ""}, {2, true, 1, ""}, {2, false, 0, none}, {1, false, 0, ""},
  };
  for (const Case& c : cases) {
    std::vector<kslang::Section> s;
    if (c.withNames) s.push_back(names);
    EXPECT_EQ(pack_.Load(s, UsaManifest(c.format)), "[lang] pack \"Test pack\"\n" + c.message) << c.format;
    EXPECT_EQ(PC_LangItemNamesReplaced(), c.replaced) << c.format;
    EXPECT_EQ(gItemNamesSjis[0][0], c.withNames ? 'n' : 0);
  }
}

// The counts are what was applied: a pointer section that claims more
// records than it holds, and names an entry twice, re-points two entries.
TEST_F(LangSections, VerboseLinesNameEachSection) {
  // KS_VERBOSE=1 adds a summary line for the pack and one per applied section.
  ScopedEnv verbose("KS_VERBOSE", "1");
  kslang::Section pointers = kslang::PtrSection(3, {{0, "a"}, {1, "b"}, {1, "c"}});
  // A count of 0xFFFFFFFF over three records, two of them entry 1, yields "2 entries re-pointed".
  std::fill_n(pointers.payload.begin(), 4, 0xFF);  // the record count
  const std::string said = pack_.Load({
      kslang::FixedSection(2, kslang::Bytes(sizeof gSpellNames, 's')),
      kslang::FixedSection(10, kslang::Bytes(120, 't')),
      pointers,
      kslang::TextFileSection(7, {1}),
      kslang::GlyphSection(ks::kLangFont, {{0xE9, 0, kslang::Bytes(9, 1)}}),
      kslang::CharmapSection({{'~', 150, kslang::Bytes(9, 1)}}),
      kslang::GlyphSection(ks::kLangKrom, {}),
      kslang::GlyphSection(ks::kLangFont16, {}),
      kslang::LiteralSection({{"a", "b"}}),
  });
  // The text-file line comes last whatever its section's place, and the empty krom and font16
  // sections still report 0.
  EXPECT_EQ(said,
            "[lang] pack \"Test pack\"\n"
            "[lang] pack " +
                pack_.path() +
                " (9 section(s))\n"
                "[lang] gSpellNames         1512 B replaced\n"
                "[lang] terrainText          120 B held for the battle hook\n"
                "[lang] gStringTable           2 entries re-pointed\n"
                "[lang] font: 1 glyph(s) loaded\n"
                "[lang] charmap: 1 record(s) held for the text hook\n"
                "[lang] krom: 0 wide glyph(s) loaded\n"
                "[lang] font16: 0 glyph(s) loaded\n"
                "[lang] 1 code literal(s) replaced\n"
                "[lang] 1 dialogue file(s) will be substituted as they load\n");
}

// PC_LangPackList fills folder names and display names and returns how many. Excluded: a hidden
// folder, a 64-character name (63 is accepted), format 3, another game's pack, and a folder
// without a manifest. An empty pack name is shown as its folder name, as "de" shows.
TEST(LangPackList, ListsAcceptedFoldersUpToTheMaximum) {
  kstest::TempDir deploy;
  ScopedEnv d("KS_DEPLOY_DIR", deploy.path().c_str());
  auto put = [&](const std::string& name, const std::string& manifest) {
    kstest::WriteFile(deploy / ("langpacks/" + name + "/manifest.json"), manifest);
  };
  char dirs[12][64], shown[12][64];
  // With no langpacks folder the list is empty.
  EXPECT_EQ(PC_LangPackList(dirs, shown, 12), 0) << "no langpacks folder";
  put("fr", UsaManifest(1, "Francais"));
  put("de", UsaManifest(2, ""));
  put(".hidden", UsaManifest());
  put(std::string(64, 'x'), UsaManifest());
  put(std::string(63, 'y'), UsaManifest(1, std::string(63, 'Y')));
  put("old", R"({"game": "kestrune-usa", "format": 3})");
  put("jp", R"({"game": "kestrune-jpn", "format": 1})");
  kstest::WriteFile(deploy / "langpacks/empty/readme.txt", "no manifest");
  ::testing::internal::CaptureStderr();
  const int n = PC_LangPackList(dirs, shown, 12);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the list is quiet";
  // The order of the list is not checked, so it is compared as a map.
  std::map<std::string, std::string> listed;
  for (int i = 0; i < n; ++i) listed[dirs[i]] = shown[i];
  const std::map<std::string, std::string> want = {
      {"fr", "Francais"}, {"de", "de"}, {std::string(63, 'y'), std::string(63, 'Y')}};
  EXPECT_EQ(listed, want);
  // The maximum caps the count: 2 gives 2 even with three accepted, and 0 gives 0.
  EXPECT_EQ(PC_LangPackList(dirs, shown, 2), 2);
  EXPECT_EQ(PC_LangPackList(dirs, shown, 0), 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
