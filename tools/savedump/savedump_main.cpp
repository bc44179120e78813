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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "logic/saves/save_dump.h"

namespace {

// Far more than any save file; the blocks all lie in the first 15 KiB.
constexpr std::size_t kMaxRead = 1 << 20;
constexpr unsigned char kJapaneseIconFlag = 0x13;

int Usage() {
  std::fprintf(stderr, "usage: ks-savedump FILE [--edition us|jp]\n");
  return 2;
}

// A regular file, read without blocking on anything else.
bool ReadSaveFile(const char* path, std::vector<unsigned char>* out, std::string* err) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *err = std::strerror(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    *err = "not a regular file";
    return false;
  }
  out->resize(kMaxRead);
  std::size_t got = 0;
  while (got < out->size()) {
    const ssize_t n = read(fd, out->data() + got, out->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *err = std::strerror(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  out->resize(got);
  return true;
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
