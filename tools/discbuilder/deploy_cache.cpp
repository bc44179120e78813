#include "tools/discbuilder/deploy_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "host/platform/output_file.h"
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

// Copies the data extents of `from` into `to` at the same offsets through
// the project's writer (whole or not at all, never through a link at `to`,
// never over a file the process reads, the permissions of a file replaced
// kept); the holes between them stay holes. The kernel copies each extent
// where it can (copy_file_range), else its bytes pass through `buf` (made on
// first need, shared by the files of one tree: a deployment has a
// hundred-odd files, and a fresh zeroed buffer for each was most of a test's
// copy).
bool CopyFile(const std::string& from, const std::string& to, std::unique_ptr<char[]>* buf, std::string* err) {
  constexpr std::size_t kBufBytes = 1 << 20;
  std::FILE* file = platform::OpenInputFile(from.c_str(), platform::InputKind::RegularFile);
  if (!file) return Fail(err, "cannot read " + from);
  const int in = fileno(file);
  struct stat st {};
  fstat(in, &st);
  platform::OutputFile output;
  if (!platform::OutputOpen(&output, to.c_str())) {
    std::fclose(file);
    if (err) *err = output.error;
    return false;
  }
  // A deployment is a hundred-odd files, each of them synced twice by the
  // writer: a test's copy needs none, and ks-mkdisc --demo syncs its folder
  // once before it takes away its unfinished mark.
  output.durable = false;
  // Nothing goes through the stream's buffer: the bytes are placed at
  // their offsets on its descriptor.
  const int out = fileno(output.file);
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
  const int copyErr = errno;
  std::fclose(file);
  if (platform::OutputCommit(&output, ok) != platform::kNotReplaced) return true;
  if (err) *err = ok ? output.error : "cannot copy " + from + " to " + to + ": " + std::strerror(copyErr);
  return false;
}

// Makes the folder `dir` as every writer does (a file in its way refused).
bool MakeFolder(const std::string& dir, std::string* err) {
  char why[4200];
  bool refused = false;
  if (platform::OutputFolder(dir.c_str(), why, sizeof why, &refused)) return true;
  if (err) *err = why;
  return false;
}

}  // namespace

bool CopyTree(const std::string& from, const std::string& to, std::string* err) {
  if (!MakeFolder(to, err)) return false;
  std::error_code ec;
  std::unique_ptr<char[]> buf;
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::directory_entry& e = *it;
    const std::string name = e.path().filename().string();
    // The entry's mark, and what an ended writer of it left (its hidden
    // temporaries): never a file of the deployment.
    if (!name.empty() && name[0] == '.') {
      it.disable_recursion_pending();
      continue;
    }
    const std::string target = to + "/" + fs::relative(e.path(), from).string();
    if (e.is_directory()) {
      if (!MakeFolder(target, err)) return false;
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
  const std::string complete = entry + "/" + kComplete;
  if (access(complete.c_str(), F_OK) != 0) {
    // One writer of an entry at a time (the lock of its folder, which holds
    // no file of its own); the others wait, then copy what it wrote. An
    // entry a writer left unfinished is written again over its files.
    // A cache that cannot be used is left out: the folder is written itself.
    std::string unused;
    if (!MakeFolder(entry, &unused)) return write(dir, err);
    const int lock = platform::LockOutputFolder(entry.c_str());
    if (lock < 0) return write(dir, err);
    bool ok = access(complete.c_str(), F_OK) == 0 || write(entry, err);
    if (ok && access(complete.c_str(), F_OK) != 0) {
      platform::OutputFile mark;
      ok = platform::WriteOutputFile(&mark, complete.c_str(), "", 0) == 0;
      if (!ok && err) *err = mark.error;
    }
    platform::UnlockOutputFolder(lock);
    if (!ok) return false;
  }
  return CopyTree(entry, dir, err);
}

}  // namespace ksdisc
