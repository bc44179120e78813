#include "host/platform/input_registry.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

namespace platform {

namespace {

struct Identity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  // The file's birth (seconds, nanoseconds); 0 where the filesystem does not
  // say, and then device and inode alone decide.
  long long born = 0;
  unsigned bornNs = 0;
  std::string name;  // the path it was first read by ("" when not known)
  bool operator<(const Identity& o) const { return std::tie(device, inode) < std::tie(o.device, o.inode); }
};

bool IdentityAt(int dirFd, const char* path, int flags, Identity* id) {
  struct statx sx;
  if (statx(dirFd, path, flags, STATX_INO | STATX_BTIME, &sx) != 0) return false;
  id->device = (static_cast<unsigned long long>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
  id->inode = sx.stx_ino;
  if (sx.stx_mask & STATX_BTIME) {
    id->born = sx.stx_btime.tv_sec;
    id->bornNs = sx.stx_btime.tv_nsec;
  }
  return true;
}

// Kept apart by device and inode; each holds the births seen under them
// (one, unless a number was reused while the process ran).
std::mutex gMutex;
std::multiset<Identity>& Inputs() {
  static std::multiset<Identity>* inputs = new std::multiset<Identity>;  // outlives every static's destructor
  return *inputs;
}

// The inputs a writer updates (NoteProcessUpdate), kept as the inputs are.
std::multiset<Identity>& Updates() {
  static std::multiset<Identity>* updates = new std::multiset<Identity>;  // as Inputs()
  return *updates;
}

bool SameBirth(const Identity& a, const Identity& b) {
  const bool known = (a.born || a.bornNs) && (b.born || b.bornNs);
  return !known || (a.born == b.born && a.bornNs == b.bornNs);
}

void Note(std::multiset<Identity>& set, Identity id) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto [first, last] = set.equal_range(id);
  for (auto it = first; it != last; ++it)
    if (it->born == id.born && it->bornNs == id.bornNs) return;
  set.insert(std::move(id));
}

bool Known(const std::multiset<Identity>& set, const Identity& id, char* name, std::size_t size) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto [first, last] = set.equal_range(id);
  for (auto it = first; it != last; ++it) {
    if (!SameBirth(*it, id)) continue;
    if (name && size) std::snprintf(name, size, "%s", it->name.c_str());
    return true;
  }
  return false;
}

// The system's own status files (the proc filesystem) are no one's output.
// Only the filesystem the file is on decides, never its spelling: a path
// through /proc/self/cwd or /proc/.. names an ordinary file.
bool OnProc(const struct statfs& fs) { return fs.f_type == PROC_SUPER_MAGIC; }

}  // namespace

void NoteProcessInput(int fd, const char* name) {
  Identity id;
  struct statfs fs;
  if (fstatfs(fd, &fs) == 0 && OnProc(fs)) return;
  if (!IdentityAt(fd, "", AT_EMPTY_PATH, &id)) return;
  if (name) id.name = name;
  Note(Inputs(), id);
}

bool NoteProcessInput(const char* path) {
  Identity id;
  if (!path || !IdentityAt(AT_FDCWD, path, 0, &id)) return false;
  struct statfs fs;
  if (statfs(path, &fs) == 0 && OnProc(fs)) return true;
  id.name = path;
  Note(Inputs(), id);
  return true;
}

void NoteLibraryConfigInputs() {
  for (const char* variable : {"SDL_GAMECONTROLLERCONFIG_FILE", "ALSOFT_CONF"}) {
    const char* path = std::getenv(variable);
    if (path && *path) NoteProcessInput(path);
  }
}

bool IsProcessInput(const char* path, char* name, std::size_t size) {
  NoteLibraryConfigInputs();
  Identity id;
  return path && IdentityAt(AT_FDCWD, path, 0, &id) && Known(Inputs(), id, name, size);
}

bool IsProcessInputFd(int fd) {
  NoteLibraryConfigInputs();
  Identity id;
  return IdentityAt(fd, "", AT_EMPTY_PATH, &id) && Known(Inputs(), id, nullptr, 0);
}

void NoteProcessUpdate(const char* path) {
  Identity id;
  if (!path || !IdentityAt(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, &id)) return;
  id.name = path;
  Note(Updates(), id);
}

bool MayReplaceAt(const char* path, char* name, std::size_t size) {
  NoteLibraryConfigInputs();
  Identity id;
  // A rename replaces the name itself: a link there is lost, never the file
  // it points at.
  if (!path || !IdentityAt(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, &id)) return true;  // nothing there to lose
  return !Known(Inputs(), id, name, size) || Known(Updates(), id, nullptr, 0);
}

}  // namespace platform
