// ks-mkdisc: writes synthetic disc images, initial-data files and the demo
// deployment folder.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/platform/deploy_dir.h"
#include "host/platform/file_ops.h"
#include "host/platform/output_file.h"
#include "host/platform/platform.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_hdpack.h"
#include "tools/discbuilder/demo_ink_check.h"
#include "tools/discbuilder/demo_movies.h"
#include "tools/discbuilder/demo_sprite_check.h"
#include "tools/discbuilder/demo_text_check.h"
#include "tools/common/cli_args.h"
#include "tools/common/input_file.h"
#include "tools/discbuilder/disc_builder.h"

namespace {

void Usage() {
  fprintf(stderr,
          "usage:\n"
          "  ks-mkdisc [--release usa|asia|japan] [--variant normal|unknown-name|no-boot]\n"
          "            [--sectors N] [--size-adjust BYTES] [--damage LBA:sync|LBA:address]...\n"
          "            [--file LBA:PATH]... OUT.bin\n"
          "  ks-mkdisc --data us|jp OUT.dat\n"
          "  ks-mkdisc --demo DIR [--release usa|asia|japan]... [--movie-frames N]\n"
          "            [--extra-text BOX:PATH]...\n"
          "            (default: usa and japan; each movie's first N frames, 1..160, default all;\n"
          "            every demo text, and the ASCII text in PATH, is checked against its box\n"
          "            (speech, question, notice, caption, days-caption, stage-name, town,\n"
          "            word, subtitle, menu, description, shop-description,\n"
          "            item-screen-description, shop-menu, shop-categories,\n"
          "            item-screen-categories, shop-yes-no, command-menu, move-caption,\n"
          "            command-message, terrain-label) and the edition's fonts first; a text\n"
          "            that does not fit, has a character without a glyph or does not read as\n"
          "            words stops it, named; so does a name of the data file that does not read\n"
          "            as its word where the game prints it or runs past its box's frame, and a\n"
          "            sprite set a line-up row names, at any class stage, that its group file\n"
          "            on the disc lacks, and a window colour row that shows printed text\n"
          "            without an opaque fill, without its shades rising to the text ink and\n"
          "            standing clear of the fill (plain and dimmed, highlighted too), with\n"
          "            the sheet's empty cells not see-through, or with a frame of another\n"
          "            colour than its kind of window's other rows, or a font-sheet frame in\n"
          "            a shade's ink)\n");
}

// A whole decimal argument within [lo, hi].
bool ParseInt(const std::string& text, long long lo, long long hi, long long* out) {
  return kstools::ParseLong(text.c_str(), lo, hi, out);
}

// "LBA:REST" with a sector number that fits the image's 32-bit sector count.
bool ParseSectorPrefix(const std::string& text, std::uint32_t* lba, std::string* rest) {
  const std::size_t colon = text.find(':');
  long long v = 0;
  if (colon == std::string::npos || !ParseInt(text.substr(0, colon), 0, 0xFFFFFFFFLL, &v)) return false;
  *lba = static_cast<std::uint32_t>(v);
  *rest = text.substr(colon + 1);
  return true;
}

// No file put on a disc is larger than a disc (docs/input-files.md).
constexpr std::int64_t kMaxHostFileBytes = std::int64_t{1} << 30;
// A text to check is a few lines.
constexpr std::int64_t kMaxTextBytes = 4096;

// `folder` when the file `path` lies in it (at any depth, through links),
// else "".
std::string InsideFolder(const std::string& path, const std::string& folder) {
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::canonical(path, ec);
  if (ec) return "";
  const std::filesystem::path root = std::filesystem::canonical(folder, ec);
  if (ec) return "";
  for (std::filesystem::path p = file.parent_path(); !p.empty(); p = p.parent_path()) {
    if (p == root) return folder;
    if (p == p.root_path()) break;
  }
  return "";
}

// "BOX:PATH" of --extra-text.
bool ParseExtraText(const std::string& text, ksdisc::DemoBox* box, std::string* path) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon + 1 == text.size()) return false;
  *path = text.substr(colon + 1);
  return ksdisc::ParseDemoBox(text.substr(0, colon), box);
}

// Another ks-mkdisc is writing the demo folder: said, as the wait may be long.
void SayWaiting(const char* folder) {
  fprintf(stderr, "ks-mkdisc: waiting for another writer of '%s'\n", folder);
}

// The tests' hook for two writers at once: with KS_MKDISC_TEST_PAUSE set,
// the demo stops once its discs are written, says so, and goes on when its
// standard input ends.
bool TestPause() {
  const char* pause = getenv("KS_MKDISC_TEST_PAUSE");
  if (!pause || !*pause) return true;
  fprintf(stderr, "ks-mkdisc: paused\n");
  char buffer[256];
  while (fread(buffer, 1, sizeof buffer, stdin) > 0) {
  }
  return true;
}

// Puts the mark of a demo being written in its folder, synced before any
// file of the demo is replaced; 0, or the tool's status when it cannot.
int MarkUnfinished(const std::string& mark) {
  static const char kText[] =
      "ks-mkdisc --demo stopped before it finished writing this folder: it may hold files of two demos.\n"
      "Run ks-mkdisc --demo on it again (./run.sh does).\n";
  platform::OutputFile out;
  const int status = platform::WriteOutputFile(&out, mark.c_str(), kText, sizeof kText - 1);
  if (status != 0) fprintf(stderr, "ks-mkdisc: %s\n", out.error);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ksdisc;
  // What it writes comes from its arguments alone: the game's code it runs
  // to measure the demo reads no deployment (a KS_DEPLOY_DIR naming the
  // demo being written would make that demo's files its inputs).
  UseNoDeployDir();
  std::vector<Release> releases;
  BootVariant variant = BootVariant::Normal;
  std::vector<std::pair<std::uint32_t, Damage>> damage;
  std::vector<std::pair<std::uint32_t, std::string>> files;
  std::vector<std::pair<DemoBox, std::string>> extraTexts;
  long long sectors = 0, adjust = 0, movieFrames = -1;
  std::string demoDir, dataEdition, out;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) { Usage(); exit(2); }
      return argv[++i];
    };
    if (a == "--release") {
      Release r;
      if (!ParseRelease(next(), &r)) { Usage(); return 2; }
      releases.push_back(r);
    } else if (a == "--variant") {
      std::string v = next();
      if (v == "normal") variant = BootVariant::Normal;
      else if (v == "unknown-name") variant = BootVariant::UnknownName;
      else if (v == "no-boot") variant = BootVariant::NoBootExe;
      else { Usage(); return 2; }
    } else if (a == "--sectors") {
      if (!ParseInt(next(), 0, 0xFFFFFFFFLL, &sectors)) { Usage(); return 2; }
    } else if (a == "--size-adjust") {
      if (!ParseInt(next(), -(1LL << 40), 1LL << 40, &adjust)) { Usage(); return 2; }
    } else if (a == "--damage") {
      std::uint32_t lba = 0;
      std::string kind;
      if (!ParseSectorPrefix(next(), &lba, &kind) || (kind != "sync" && kind != "address")) { Usage(); return 2; }
      damage.emplace_back(lba, kind == "sync" ? Damage::ZeroSync : Damage::WrongAddress);
    } else if (a == "--file") {
      std::uint32_t lba = 0;
      std::string path;
      if (!ParseSectorPrefix(next(), &lba, &path) || path.empty()) { Usage(); return 2; }
      files.emplace_back(lba, path);
    } else if (a == "--demo") {
      demoDir = next();
    } else if (a == "--extra-text") {
      DemoBox box;
      std::string path;
      if (!ParseExtraText(next(), &box, &path)) { Usage(); return 2; }
      extraTexts.emplace_back(box, path);
    } else if (a == "--movie-frames") {
      if (!ParseInt(next(), 1, ksdisc::kDemoStreamFrames, &movieFrames)) { Usage(); return 2; }
    } else if (a == "--data") {
      dataEdition = next();
      if (dataEdition != "us" && dataEdition != "jp") { Usage(); return 2; }
    } else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else if (!a.empty() && a[0] != '-' && out.empty()) {
      out = a;
    } else {
      Usage();
      return 2;
    }
  }
  if ((movieFrames > 0 || !extraTexts.empty()) && demoDir.empty()) {
    Usage();
    return 2;
  }
  std::string err;
  if (!demoDir.empty()) {
    if (releases.empty()) releases = {Release::Usa, Release::Japan};
    // The texts first: nothing is written when one does not fit.
    std::vector<std::pair<std::string, std::pair<DemoBox, std::string>>> extras;
    for (const auto& [box, path] : extraTexts) {
      std::vector<std::uint8_t> bytes;
      kstools::Input in = kstools::OpenInput(path, kMaxTextBytes);
      if (!in.file || !kstools::ReadAll(in, &bytes)) {
        fprintf(stderr, "ks-mkdisc: cannot read %s%s%s\n", path.c_str(), in.reason.empty() ? "" : ": ",
                in.reason.c_str());
        return kstools::InputFailure(in, 1);
      }
      extras.push_back({path, {box, std::string(bytes.begin(), bytes.end())}});
      // The demo writes its whole folder: a text in it could be one of its
      // files, and is refused before anything is written. A text outside it
      // that is one of its files by another name is refused by the writer.
      if (const std::string folder = InsideFolder(path, demoDir); !folder.empty()) {
        fprintf(stderr, "ks-mkdisc: cannot write the demo into '%s': its --extra-text input '%s' is in it\n",
                folder.c_str(), path.c_str());
        return 2;
      }
    }
    bool checked[3] = {false, false, false};
    for (Release r : releases) {
      const int edition = r == Release::Japan ? 2 : 1;
      if (checked[edition]) continue;
      checked[edition] = true;
      std::vector<DemoText> planted;
      for (const auto& [path, text] : extras) {
        // A cue's text is UTF-8 in either edition; the window texts take the
        // edition's form, as the demo's own do.
        const bool cue = text.first == DemoBox::kSubtitle;
        DemoText t{path, text.first, cue ? text.second : EditionWords(text.second, edition)};
        const std::vector<DemoCue> cues = DemoCues(1);
        if (!cues.empty()) std::copy(std::begin(cues[0].box), std::end(cues[0].box), t.cue);
        planted.push_back(t);
      }
      if (!CheckDemoTexts(edition, planted, &err)) {
        fprintf(stderr, "ks-mkdisc: %s\n", err.c_str());
        return 1;
      }
      if (const std::string sprites = CheckDemoSpriteSets(edition); !sprites.empty()) {
        fprintf(stderr, "ks-mkdisc: %s\n", sprites.c_str());
        return 1;
      }
      if (const std::string inks = CheckDemoInks(edition); !inks.empty()) {
        fprintf(stderr, "ks-mkdisc: %s\n", inks.c_str());
        return 1;
      }
    }
    // One writer of a demo folder at a time, from its first file to its
    // last: two at once would leave one's discs beside the other's movies.
    char why[512];
    bool refused = false;
    if (!platform::OutputFolder(demoDir.c_str(), why, sizeof why, &refused)) {
      fprintf(stderr, "ks-mkdisc: %s\n", why);
      return refused ? 2 : 1;
    }
    const int lock = platform::LockOutputFolder(demoDir.c_str(), SayWaiting);
    if (lock < 0) {
      fprintf(stderr, "ks-mkdisc: cannot lock '%s': %s\n", demoDir.c_str(), strerror(errno));
      return 1;
    }
    // Marked unfinished from the first file to the last: a run cut short
    // (a full disk, a file-size limit, a crash) leaves new files beside
    // old ones, a folder that is neither demo.
    const std::string mark = demoDir + "/" + kDemoUnfinishedMark;
    std::error_code gone;
    if (std::filesystem::exists(std::filesystem::symlink_status(mark, gone)))
      fprintf(stderr, "ks-mkdisc: '%s' holds a demo cut short: writing it whole again\n", demoDir.c_str());
    const int marked = MarkUnfinished(mark);
    if (marked != 0) {
      platform::UnlockOutputFolder(lock);
      return marked;
    }
    const int frames = static_cast<int>(movieFrames);
    bool written = WriteDemoDeploy(demoDir, releases, &err, /*movies=*/true, frames) && TestPause() &&
                   WriteDemoMovieExtras(demoDir, releases, &err, frames > 0 ? frames : 0) &&
                   WriteDemoIni(demoDir, &err);
    // The cached copy syncs none of its files: all of them reach the disk
    // before the mark goes.
    if (written && platform::SyncFileSystemOf(demoDir.c_str()) != 0) {
      err = "cannot sync '" + demoDir + "': " + strerror(errno);
      written = false;
    }
    if (written && platform::FileUnlink(mark.c_str()) != 0) {
      err = "cannot remove '" + mark + "': " + strerror(errno);
      written = false;
    }
    // A removal a crash undoes leaves the mark: the next --demo writes again.
    if (written) platform::FolderSync(demoDir.c_str());
    platform::UnlockOutputFolder(lock);
    if (!written) {
      fprintf(stderr, "ks-mkdisc: %s\n", err.c_str());
      fprintf(stderr, "ks-mkdisc: '%s' is left marked unfinished (%s): run ks-mkdisc --demo on it again\n",
              demoDir.c_str(), kDemoUnfinishedMark);
      // A file it would write is one it reads (an --extra-text input there).
      return platform::AnOutputWasRefused() ? 2 : 1;
    }
    return 0;
  }
  if (out.empty()) {
    Usage();
    return 2;
  }
  // The output is taken before anything is made for it: one that is refused
  // (an input, a device, a FIFO, a folder) costs nothing.
  std::vector<std::string> inputs;
  for (const auto& [lba, path] : files) inputs.push_back(path);
  std::vector<const char*> given;
  for (const std::string& path : inputs) given.push_back(path.c_str());
  platform::OutputFile output;
  if (!platform::OutputOpen(&output, out.c_str(), given.data(), given.size())) {
    fprintf(stderr, "ks-mkdisc: %s\n", output.error);
    return output.refused ? 2 : 1;
  }
  if (!dataEdition.empty()) {
    int edition = dataEdition == "jp" ? 2 : 1;
    const std::vector<std::uint8_t> bytes = EncodeDataFile(edition, kSyntheticLabel, DemoDataRecords(edition));
    const bool written = platform::FileWrite(output.file, bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
    if (platform::OutputCommit(&output, written) == platform::kNotReplaced) {
      fprintf(stderr, "ks-mkdisc: %s\n", output.error);
      return output.refused ? 2 : 1;
    }
    return 0;
  }
  DiscBuilder disc;
  Release r = releases.empty() ? Release::Usa : releases.front();
  BuildDemoDisc(r, &disc);
  if (variant != BootVariant::Normal) {
    DiscBuilder plain;
    plain.SetBoot(r, variant);
    disc = plain;
  }
  for (const auto& [lba, path] : files) {
    std::vector<std::uint8_t> bytes;
    kstools::Input in = kstools::OpenInput(path, kMaxHostFileBytes);
    if (!in.file || !kstools::ReadAll(in, &bytes)) {
      fprintf(stderr, "ks-mkdisc: cannot read %s%s%s\n", path.c_str(), in.reason.empty() ? "" : ": ",
              in.reason.c_str());
      platform::OutputCommit(&output, false);
      return kstools::InputFailure(in, 1);
    }
    disc.PutFile(lba, bytes);
  }
  for (auto [lba, d] : damage) disc.DamageSector(lba, d);
  if (sectors > 0) disc.SetMinSectors(static_cast<std::uint32_t>(sectors));
  disc.SetSizeAdjust(adjust);
  if (!disc.Write(&output, &err)) {
    fprintf(stderr, "ks-mkdisc: %s\n", err.c_str());
    return output.refused ? 2 : 1;
  }
  return 0;
}
