#include "host/platform/input_registry.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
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

bool SameBirth(const Identity& a, const Identity& b) {
  const bool known = (a.born || a.bornNs) && (b.born || b.bornNs);
  return !known || (a.born == b.born && a.bornNs == b.bornNs);
}

void Note(Identity id) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto [first, last] = Inputs().equal_range(id);
  for (auto it = first; it != last; ++it)
    if (it->born == id.born && it->bornNs == id.bornNs) return;
  Inputs().insert(std::move(id));
}

bool Known(const Identity& id, char* name, std::size_t size) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto [first, last] = Inputs().equal_range(id);
  for (auto it = first; it != last; ++it) {
    if (!SameBirth(*it, id)) continue;
    if (name && size) std::snprintf(name, size, "%s", it->name.c_str());
    return true;
  }
  return false;
}

}  // namespace

void NoteProcessInput(int fd, const char* name) {
  Identity id;
  if (!IdentityAt(fd, "", AT_EMPTY_PATH, &id)) return;
  if (name) id.name = name;
  Note(id);
}

bool NoteProcessInput(const char* path) {
  Identity id;
  if (!path || !IdentityAt(AT_FDCWD, path, 0, &id)) return false;
  id.name = path;
  Note(id);
  return true;
}

bool IsProcessInput(const char* path, char* name, std::size_t size) {
  Identity id;
  return path && IdentityAt(AT_FDCWD, path, 0, &id) && Known(id, name, size);
}

bool IsProcessInputFd(int fd) {
  Identity id;
  return IdentityAt(fd, "", AT_EMPTY_PATH, &id) && Known(id, nullptr, 0);
}

}  // namespace platform
