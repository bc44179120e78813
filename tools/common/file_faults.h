// Faults at chosen file operations of the player-file writers: installed for
// a scope, this table counts every operation made through the platform's
// file table, can record them with the path each one touches, can make the
// K-th fail (with EIO, or the errno given: ENOSPC for a full disk), can end
// the process with status 9 at the K-th, before doing it (a crash at that
// point), or can halt the files there: from the K-th on no operation is
// done (each fails, a close drops the stream's unwritten bytes), so the
// disk holds what an end at K leaves while the process goes on (a test's
// table of ends in one process), or can pause at the K-th, before doing it:
// "paused at file operation K" on standard error, then on when standard
// input ends (a test holds a writer there while another process runs).
// ks-backup, ks-overlay, ks-savedump write and the tests use it; one is
// installed at a time.
#pragma once

#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "host/platform/file_ops.h"

namespace kstools {

class FileFaults {
 public:
  enum class Action { None, Fail, Kill, Halt, Pause };
  static constexpr int kKillStatus = 9;

  // One operation: its name ("open", "read", "write", "flush", "sync",
  // "close", "rename", "unlink", "mkdir", "syncFolder") and the path it
  // touches (a rename's source, then " -> " and its target).
  struct Op {
    std::string name;
    std::string path;
  };

  explicit FileFaults(Action action = Action::None, long at = 0, bool record = false, int error = EIO) {
    action_ = action;
    at_ = at;
    record_ = record;
    error_ = error;
    count_ = 0;
    log_.clear();
    paths_.clear();
    platform::SetFileOps(&kOps);
  }
  ~FileFaults() { platform::SetFileOps(nullptr); }
  FileFaults(const FileFaults&) = delete;
  FileFaults& operator=(const FileFaults&) = delete;

  // Operations seen so far, and their record.
  long Count() const { return count_; }
  const std::vector<Op>& Log() const { return log_; }
  // Changes what happens at which operation, counting from the next one.
  void Arm(Action action, long at) {
    action_ = action;
    at_ = count_ + at;
  }

 private:
  static inline Action action_ = Action::None;
  static inline long at_ = 0;
  static inline bool record_ = false;
  static inline int error_ = EIO;
  static inline long count_ = 0;
  static inline std::vector<Op> log_;
  static inline std::map<std::FILE*, std::string> paths_;

  static const platform::FileOps& Real() { return platform::RealFileOps(); }

  // Counts one operation; false when it is to fail (errno is then error_).
  static bool Step(const char* name, const std::string& path) {
    ++count_;
    if (action_ == Action::Kill && count_ == at_) {
      std::fflush(stdout);
      _exit(kKillStatus);
    }
    if (action_ == Action::Pause && count_ == at_) {
      std::fflush(stdout);
      std::fprintf(stderr, "paused at file operation %ld\n", count_);
      char buffer[256];
      for (;;) {
        const ssize_t n = read(0, buffer, sizeof buffer);
        if (n <= 0 && !(n < 0 && errno == EINTR)) break;
      }
    }
    if (record_) log_.push_back({name, path});
    if ((action_ == Action::Fail && count_ == at_) || Halted()) {
      errno = error_;
      return false;
    }
    return true;
  }
  static bool Halted() { return action_ == Action::Halt && count_ >= at_; }
  static std::string PathOf(std::FILE* f) {
    auto it = paths_.find(f);
    return it == paths_.end() ? std::string() : it->second;
  }

  static std::FILE* Open(const char* path, platform::FileMode mode) {
    if (!Step("open", path)) return nullptr;
    std::FILE* f = Real().open(path, mode);
    if (f) paths_[f] = path;
    return f;
  }
  static long Read(std::FILE* f, void* buffer, std::size_t bytes) {
    return Step("read", PathOf(f)) ? Real().read(f, buffer, bytes) : -1;
  }
  static long Write(std::FILE* f, const void* buffer, std::size_t bytes) {
    return Step("write", PathOf(f)) ? Real().write(f, buffer, bytes) : -1;
  }
  static int Flush(std::FILE* f) { return Step("flush", PathOf(f)) ? Real().flush(f) : -1; }
  static int Sync(std::FILE* f) { return Step("sync", PathOf(f)) ? Real().sync(f) : -1; }
  // A failed close still lets go of the stream, as the system's does.
  static int Close(std::FILE* f) {
    const bool ok = Step("close", PathOf(f));
    if (Halted()) __fpurge(f);  // an ended process never wrote them
    paths_.erase(f);
    const int rc = Real().close(f);
    if (!ok) {
      errno = error_;
      return -1;
    }
    return rc;
  }
  static int Rename(const char* from, const char* to) {
    return Step("rename", std::string(from) + " -> " + to) ? Real().rename(from, to) : -1;
  }
  static int Unlink(const char* path) { return Step("unlink", path) ? Real().unlink(path) : -1; }
  static int MakeDir(const char* path) { return Step("mkdir", path) ? Real().makeDir(path) : -1; }
  static int SyncFolder(const char* path) { return Step("syncFolder", path) ? Real().syncFolder(path) : -1; }

  static inline const platform::FileOps kOps = {Open, Read, Write, Flush, Sync, Close, Rename, Unlink, MakeDir, SyncFolder};
};

}  // namespace kstools
