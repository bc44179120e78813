// ks-mklang: writes a language pack (manifest.json and strings.bin) from the
// sections given on the command line, in their order; or prints the key of
// a literal.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "pc/lang/strings_format.h"
#include "tools/common/cli_args.h"
#include "tools/common/input_file.h"
#include "tools/langpack/langpack_writer.h"

namespace {

// Prints the usage text and returns 2, the status for a bad command line.
int Usage() {
  std::fprintf(stderr,
               "usage: ks-mklang OUT_DIR [--game G] [--format N] [--name S] [--version V] SECTION...\n"
               "       ks-mklang --hash TEXT\n"
               "sections, written in the order given:\n"
               "  --fixed ID:FILE         a whole table (ids 0..10)\n"
               "  --ptr ID:INDEX:TEXT     one pointer-table entry (ids 3..6)\n"
               "  --text-file LBA:FILE    a dialogue file read from sector LBA\n"
               "  --font FILE | --font16 FILE | --krom FILE | --charmap FILE   glyphs in text form\n"
               "  --literal TEXT=REPLACEMENT   a compiled-in text and its replacement\n"
               "  --cues FILE             movie subtitle cues (the section's payload)\n"
               "  --raw TYPE:ID:FILE      any section, its payload as the file holds it\n"
               "TEXT may hold \\n, \\\\ and \\xHH.\n");
  return 2;
}

// No section can be larger than the strings.bin it goes into.
constexpr std::int64_t kMaxInputBytes = std::int64_t{128} << 20;

// The files read, which the pack is never written over, and the status of
// a section that could not be made (2 when a file is refused or a value is
// bad, 1 when a file cannot be read or parsed).
std::vector<std::string> gRead;
// Starts at 1, so a glyph file that reads but does not parse gives status 1. ReadBytes and the
// bad-value paths overwrite it.
int gReadStatus = 1;

// Reads at most kMaxInputBytes. On failure it prints the path and any reason, and stores in
// gReadStatus what kstools::InputFailure returns for this input, with 1 passed to it. Each path
// read is added to gRead.
bool ReadBytes(const std::string& path, kslang::Bytes* out) {
  kstools::Input in = kstools::OpenInput(path, kMaxInputBytes);
  if (!in.file || !kstools::ReadAll(in, out)) {
    std::fprintf(stderr, "ks-mklang: cannot read %s%s%s\n", path.c_str(), in.reason.empty() ? "" : ": ",
                 in.reason.c_str());
    gReadStatus = kstools::InputFailure(in, 1);
    return false;
  }
  gRead.push_back(path);
  return true;
}

// Decimal or 0x hexadecimal, 0 to 0xFFFFFFFF.
bool ParseNumber(const std::string& text, std::uint32_t* out) {
  // kstools::ParseNumber checks the range 0..0xFFFFFFFF before the value is narrowed.
  long long v = 0;
  if (!kstools::ParseNumber(text.c_str(), 0, 0xFFFFFFFFLL, &v)) return false;
  *out = static_cast<std::uint32_t>(v);
  return true;
}

// "A:B" or "A:B:REST": the fields before the first `fields` - 1 colons.
bool Split(const std::string& arg, std::size_t fields, std::string* parts) {
  // Split("3:12:a:b", 3, p) gives "3", "12" and "a:b". Only the first fields - 1 colons split, so
  // the last field may hold colons. Fewer colons fail, and `parts` needs room for `fields`
  // strings.
  std::size_t from = 0;
  for (std::size_t i = 0; i + 1 < fields; ++i) {
    const std::size_t colon = arg.find(':', from);
    if (colon == std::string::npos) return false;
    parts[i] = arg.substr(from, colon - from);
    from = colon + 1;
  }
  parts[fields - 1] = arg.substr(from);
  return true;
}

// Reads the file, parses it as glyph text for `type`, and packs it as a charmap or as a sorted
// glyph section. A parse error is printed with the path and leaves gReadStatus as it was.
bool GlyphFile(const std::string& path, std::uint32_t type, kslang::Section* out) {
  kslang::Bytes bytes;
  if (!ReadBytes(path, &bytes)) return false;
  std::vector<kslang::Glyph> glyphs;
  std::string err;
  if (!kslang::ParseGlyphText(std::string(bytes.begin(), bytes.end()), type, &glyphs, &err)) {
    std::fprintf(stderr, "ks-mklang: %s: %s\n", path.c_str(), err.c_str());
    return false;
  }
  *out = type == ks::kLangCharmap ? kslang::CharmapSection(glyphs) : kslang::GlyphSection(type, glyphs);
  return true;
}

// One section option and its value into `out`; false after a message.
bool SectionOption(const std::string& opt, const std::string& value, kslang::Section* out) {
  // p holds up to three Split fields; a and b hold the parsed numbers.
  std::string p[3];
  std::uint32_t a = 0, b = 0;
  kslang::Bytes bytes;
  // A bad value is the caller's mistake, as a bad option is (status 2).
  auto bad = [&] {
    std::fprintf(stderr, "ks-mklang: bad value for %s: %s\n", opt.c_str(), value.c_str());
    gReadStatus = 2;
    return false;
  };
  if (opt == "--fixed") {
    if (!Split(value, 2, p) || !ParseNumber(p[0], &a)) return bad();
    if (!ReadBytes(p[1], &bytes)) return false;
    *out = kslang::FixedSection(a, bytes);
  } else if (opt == "--ptr") {
    std::string text;
    // PtrSection writes the index and the text length as 16 bits each, so both are capped at
    // 0xFFFF here. Each --ptr makes its own one-record section.
    if (!Split(value, 3, p) || !ParseNumber(p[0], &a) || !ParseNumber(p[1], &b) || b > 0xFFFF ||
        !kslang::Unescape(p[2], &text) || text.size() > 0xFFFF)
      return bad();
    *out = kslang::PtrSection(a, {{static_cast<std::uint16_t>(b), text}});
  } else if (opt == "--text-file") {
    if (!Split(value, 2, p) || !ParseNumber(p[0], &a)) return bad();
    if (!ReadBytes(p[1], &bytes)) return false;
    *out = kslang::TextFileSection(a, bytes);
  } else if (opt == "--font" || opt == "--font16" || opt == "--krom" || opt == "--charmap") {
    const std::uint32_t type = opt == "--font"     ? ks::kLangFont
                               : opt == "--font16" ? ks::kLangFont16
                               : opt == "--krom"   ? ks::kLangKrom
                                                   : ks::kLangCharmap;
    return GlyphFile(value, type, out);
  } else if (opt == "--literal") {
    // The value splits at the first '=' before unescaping, so a game text holding '=' must spell
    // it \x3D. The replacement length is written as 16 bits, hence its cap.
    const std::size_t eq = value.find('=');
    std::string text, replacement;
    if (eq == std::string::npos || !kslang::Unescape(value.substr(0, eq), &text) ||
        !kslang::Unescape(value.substr(eq + 1), &replacement) || replacement.size() > 0xFFFF)
      return bad();
    *out = kslang::LiteralSection({{text, replacement}});
  } else if (opt == "--cues") {
    if (!ReadBytes(value, &bytes)) return false;
    *out = kslang::CuesSection(bytes);
  } else if (opt == "--raw") {
    // --raw takes any type and id unchecked, and the file becomes the payload as it stands.
    if (!Split(value, 3, p) || !ParseNumber(p[0], &a) || !ParseNumber(p[1], &b)) return bad();
    if (!ReadBytes(p[2], &bytes)) return false;
    *out = {a, b, bytes};
  } else {
    // An unknown option counts as a bad command line, status 2.
    std::fprintf(stderr, "ks-mklang: unknown option %s\n", opt.c_str());
    gReadStatus = 2;
    return false;
  }
  return true;
}

// Manifest inserts values without escaping, so a quote or a backslash is refused here; `what`
// names the option in the message.
bool ManifestText(const char* what, const std::string& value) {
  if (value.find_first_of("\"\\") == std::string::npos) return true;
  std::fprintf(stderr, "ks-mklang: %s may not hold '\"' or '\\'\n", what);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // --hash must be the whole command line. It prints the 64-bit key as 16 lowercase hex digits and
  // writes nothing.
  if (argc == 3 && !std::strcmp(argv[1], "--hash")) {
    std::string text;
    if (!kslang::Unescape(argv[2], &text)) return Usage();
    std::printf("%016" PRIx64 "\n", ks::LangLiteralKey(text.c_str()));
    return 0;
  }
  // The output folder comes first and may not begin with '-'.
  if (argc < 2 || argv[1][0] == '-') return Usage();
  const std::string dir = argv[1];
  std::string game = ks::kLangGameId, name, version;
  std::uint32_t format = static_cast<std::uint32_t>(ks::kLangManifestFormat);
  std::vector<kslang::Section> sections;
  for (int i = 2; i < argc; ++i) {
    const std::string opt = argv[i];
    // Every option after the folder takes exactly one value, so an option left without one is a
    // usage error.
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (opt == "--game") {
      game = value;
    } else if (opt == "--format") {
      // Capped at 0x7FFFFFFF so that the cast to int for Manifest stays non-negative.
      if (!ParseNumber(value, &format) || format > 0x7FFFFFFF) return Usage();
    } else if (opt == "--name") {
      name = value;
    } else if (opt == "--version") {
      version = value;
    } else {
      kslang::Section s;
      // The first section that fails ends the run with its status, and no pack is written.
      if (!SectionOption(opt, value, &s)) return gReadStatus;
      sections.push_back(std::move(s));
    }
  }
  // Checked after all options, so the last --game, --name or --version given is the one tested.
  if (!ManifestText("--game", game) || !ManifestText("--name", name) || !ManifestText("--version", version)) return 2;
  std::string err;
  // gRead holds every file read, so the pack cannot be written over any of them.
  if (const int status = kslang::WritePack(dir, kslang::Manifest(game, static_cast<int>(format), name, version),
                                           kslang::EncodeStrings(sections), &err, gRead)) {
    std::fprintf(stderr, "ks-mklang: %s\n", err.c_str());
    return status;
  }
  std::printf("%s: %zu section(s)\n", dir.c_str(), sections.size());
  return 0;
}
