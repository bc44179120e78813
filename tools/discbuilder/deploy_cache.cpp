#include "tools/discbuilder/deploy_cache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "host/platform/platform.h"

namespace ksdisc {

namespace {

namespace fs = std::filesystem;

constexpr const char* kComplete = ".complete";

bool Fail(std::string* err, const std::string& what) {
  if (err) *err = what + ": " + std::strerror(errno);
  return false;
}

// This program's file: inode, size and modification time.
std::string ProgramIdentity() {
  char path[4096];
  struct stat st {};
  if (!platform::SelfExePath(path, sizeof path) || stat(path, &st) != 0) return "unknown";
  return std::to_string(st.st_ino) + "-" + std::to_string(st.st_size) + "-" + std::to_string(st.st_mtim.tv_sec) +
         "." + std::to_string(st.st_mtim.tv_nsec);
}

// Copies the data extents of `from` into `to` at the same offsets; the holes
// between them stay holes. The kernel copies each extent where it can
// (copy_file_range), else its bytes pass through `buf` (made on first need,
// shared by the files of one tree: a deployment has a hundred-odd files, and
// a fresh zeroed buffer for each was most of a test's copy).
bool CopyFile(const std::string& from, const std::string& to, std::unique_ptr<char[]>* buf, std::string* err) {
  constexpr std::size_t kBufBytes = 1 << 20;
  std::FILE* file = platform::OpenInputFile(from.c_str(), platform::InputKind::RegularFile);
  if (!file) return Fail(err, "cannot read " + from);
  const int in = fileno(file);
  struct stat st {};
  fstat(in, &st);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    std::fclose(file);
    return Fail(err, "cannot write " + to);
  }
  bool ok = true;
  bool kernelCopy = true;
  off_t at = 0;
  while (ok && at < st.st_size) {
    off_t data = lseek(in, at, SEEK_DATA);
    if (data < 0) break;  // only a hole remains
    off_t hole = lseek(in, data, SEEK_HOLE);
    if (hole < 0) hole = st.st_size;
    for (off_t p = data; ok && p < hole;) {
      const std::size_t want = static_cast<std::size_t>(hole - p);
      ssize_t n = -1;
      if (kernelCopy) {
        loff_t inAt = p, outAt = p;
        n = copy_file_range(in, &inAt, out, &outAt, want, 0);
        kernelCopy = n > 0;  // a file system without it: the bytes go through the buffer
      }
      if (n <= 0) {
        if (!*buf) buf->reset(new char[kBufBytes]);
        n = pread(in, buf->get(), std::min(want, kBufBytes), p);
        ok = n > 0 && pwrite(out, buf->get(), static_cast<std::size_t>(n), p) == n;
      }
      p += n > 0 ? n : 0;
    }
    at = hole;
  }
  ok = ok && ftruncate(out, st.st_size) == 0;
  if (!ok) Fail(err, "cannot copy " + from + " to " + to);
  std::fclose(file);
  return close(out) == 0 && ok;
}

}  // namespace

bool CopyTree(const std::string& from, const std::string& to, std::string* err) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) return Fail(err, "cannot create " + to);
  std::unique_ptr<char[]> buf;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(from, ec)) {
    const std::string rel = fs::relative(e.path(), from).string();
    if (rel == kComplete) continue;
    const std::string target = to + "/" + rel;
    if (e.is_directory()) {
      fs::create_directories(target, ec);
      if (ec) return Fail(err, "cannot create " + target);
    } else if (!CopyFile(e.path().string(), target, &buf, err)) {
      return false;
    }
  }
  if (ec) return Fail(err, "cannot list " + from);
  return true;
}

bool CachedDeploy(const std::string& dir, const std::string& key,
                  const std::function<bool(const std::string& into, std::string* err)>& write, std::string* err) {
  const char* cache = std::getenv("KS_DEMO_CACHE");
  if (!cache || !*cache) return write(dir, err);
  // A cache shared by every test program of one build (test.sh) has entries
  // by key alone; otherwise an entry is this program's own.
  const char* shared = std::getenv("KS_DEMO_CACHE_SHARED");
  const bool oneBuild = shared && std::strcmp(shared, "1") == 0;
  const std::string entry = std::string(cache) + "/" + key + (oneBuild ? std::string() : "-" + ProgramIdentity());
  if (access((entry + "/" + kComplete).c_str(), F_OK) != 0) {
    // One writer at a time; the others wait, then copy what it wrote.
    std::error_code ec;
    fs::create_directories(cache, ec);
    const int lock = open((entry + ".lock").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
      if (lock >= 0) close(lock);
      return write(dir, err);
    }
    bool ok = true;
    if (access((entry + "/" + kComplete).c_str(), F_OK) != 0) {
      fs::remove_all(entry, ec);
      ok = write(entry, err);
      if (ok) {
        const int done = open((entry + "/" + kComplete).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ok = done >= 0 && close(done) == 0;
        if (!ok) Fail(err, "cannot finish " + entry);
      }
    }
    close(lock);
    if (!ok) return false;
  }
  return CopyTree(entry, dir, err);
}

}  // namespace ksdisc
