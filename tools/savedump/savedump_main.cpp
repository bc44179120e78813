// ks-savedump FILE [--edition us|jp]: the state of each block of a save file.
//
//   header ok|bad edition us|jp tactical 0|1
//   directory V flags a b c d
//   slot N V ["caption"]     slots 0-3; a used slot of a good directory with its caption
//   battle V
//
// V is ok, bad (the check word differs) or missing (the file ends before the
// block). The edition comes from the header's icon flag unless given. Exit
// 0 once the file was read; 1 with one line on standard error when it cannot
// be read or is shorter than its header; 2 for a bad command line.
//
// ks-savedump write [--edition us|jp] [--tactical] [--fail-at K | --kill-at K | --pause-at K] DIR SLOT|battle FROM
//
// Saves the game of story slot FROM (0..2) of the deployment DIR's save file
// (saves, or saves_tactical) again into story slot SLOT, as the save screen
// does: the directory with the slot's new caption, then the slot, both
// through the card layer. With "battle" the file's in-battle save is
// resumed, the game of slot FROM taken as the one its battle began from, and
// saved again as the battle's save screen does: the directory marking the
// in-battle save, then slot 3 and the battle block. Prints "saved slot
// SLOT" ("saved the in-battle save"), the same with ", not made durable"
// (in place, its folder's sync failed; status 1) or "failed: REASON"
// (status 1). --fail-at K makes the K-th file operation of the write fail
// with EIO; --kill-at K ends the process with status 9 at the K-th, before
// doing it; --pause-at K waits there, saying "paused at file operation K"
// on standard error, until standard input ends (a test's hold). The write
// holds the card's lock from its read of the directory to its rename.
// Bad arguments: status 2.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "logic/saves/save_dump.h"
#include "tools/common/cli_args.h"
#include "tools/common/input_file.h"
#include "tools/common/writer_options.h"
#include "tools/savedump/savedump_write.h"

namespace {

// Far more than any save file; the blocks all lie in the first 15 KiB.
constexpr std::size_t kMaxRead = 1 << 20;
constexpr unsigned char kJapaneseIconFlag = 0x13;

int Usage() {
  std::fprintf(stderr,
               "usage: ks-savedump FILE [--edition us|jp]\n"
               "       ks-savedump write [--edition us|jp] [--tactical] [--fail-at K | --kill-at K | --pause-at K]\n"
               "                         DIR SLOT|battle FROM\n");
  return 2;
}

int WriteMode(int argc, char** argv) {
  kssavedump::WriteArgs args;
  int i = 2;
  if (!kstools::ParseWriterOptions(argc, argv, &i, &args.options)) return Usage();
  if (argc - i != 3) return Usage();
  if (std::strcmp(argv[i + 1], "battle") == 0) args.slot = -1;
  else if (!kstools::ParseInt(argv[i + 1], 0, 2, &args.slot)) return Usage();
  if (!kstools::ParseInt(argv[i + 2], 0, 2, &args.from)) return Usage();
  args.dir = argv[i];
  struct stat st;
  if (stat(args.dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::fprintf(stderr, "ks-savedump: %s is not a folder\n", args.dir.c_str());
    return 2;
  }
  return args.options.japanese ? jp::RunSaveWrite(args) : us::RunSaveWrite(args);
}

// The first kMaxRead bytes of a regular file; a FIFO or a device is refused.
bool ReadSaveFile(const char* path, std::vector<unsigned char>* out, std::string* err) {
  kstools::Input in = kstools::OpenInput(path, INT64_MAX);
  if (!in.file) {
    *err = in.reason;
    return false;
  }
  out->resize(kMaxRead);
  const std::size_t got = std::fread(out->data(), 1, out->size(), in.file);
  const bool ok = !std::ferror(in.file);
  std::fclose(in.file);
  if (!ok) *err = "read error";
  out->resize(got);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "write") == 0) return WriteMode(argc, argv);
  const char* path = nullptr;
  std::string edition;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--edition" && i + 1 < argc) {
      edition = argv[++i];
      if (edition != "us" && edition != "jp") return Usage();
    } else if (!a.empty() && a[0] != '-' && !path) {
      path = argv[i];
    } else {
      return Usage();
    }
  }
  if (!path) return Usage();

  std::vector<unsigned char> bytes;
  std::string err;
  if (!ReadSaveFile(path, &bytes, &err)) {
    std::fprintf(stderr, "ks-savedump: cannot read %s: %s\n", path, err.c_str());
    return 1;
  }
  if (edition.empty()) edition = bytes.size() > 2 && bytes[2] == kJapaneseIconFlag ? "jp" : "us";
  const std::string text =
      edition == "jp" ? jp::DumpSaveFile(bytes.data(), bytes.size()) : us::DumpSaveFile(bytes.data(), bytes.size());
  if (text.empty()) {
    std::fprintf(stderr, "ks-savedump: %s is shorter than its header (%zu bytes)\n", path, bytes.size());
    return 1;
  }
  std::fputs(text.c_str(), stdout);
  return 0;
}
