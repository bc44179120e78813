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
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "logic/saves/save_dump.h"
#include "tools/common/input_file.h"

namespace {

// Far more than any save file; the blocks all lie in the first 15 KiB.
constexpr std::size_t kMaxRead = 1 << 20;
constexpr unsigned char kJapaneseIconFlag = 0x13;

int Usage() {
  std::fprintf(stderr, "usage: ks-savedump FILE [--edition us|jp]\n");
  return 2;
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
