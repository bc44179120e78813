#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "host/platform/deploy_dir.h"
#include "host/platform/platform.h"
#include "host/start/config.h"

namespace {

// The blocks of every import, kept for the process: the environment points
// into them, and this chain keeps each one reachable.
struct ImportBlock {
  ImportBlock* next;
};
struct {
  ImportBlock* first = nullptr;
  std::size_t count = 0;
} gImportBlocks;

// Keys imported are listed one a line up to this many; a file of thousands of
// keys gets one line for the rest.
constexpr std::size_t kListedKeys = 100;

// Names seen: kept in order, found through one open-addressed table of small
// slots (part of the hash and the name's position; linear probing, at most
// half full), so a lookup touches one slot and, on a match, one name.
class NameSet {
 public:
  explicit NameSet(std::size_t expected) {
    std::size_t size = 64;
    while (size < 2 * expected) size *= 2;
    slots_.resize(size);
    names_.reserve(expected);
  }
  bool Contains(std::string_view name) const {
    const std::size_t hash = std::hash<std::string_view>()(name);
    const std::size_t mask = slots_.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.position == 0) return false;
      if (slot.tag == tag && names_[slot.position - 1] == name) return true;
    }
  }
  // False when the name was there already.
  bool Insert(std::string_view name) {
    if (2 * (names_.size() + 1) > slots_.size()) Grow();
    const std::size_t hash = std::hash<std::string_view>()(name);
    const std::size_t mask = slots_.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.position == 0) {
        names_.push_back(name);
        slot = {tag, static_cast<std::uint32_t>(names_.size())};
        return true;
      }
      if (slot.tag == tag && names_[slot.position - 1] == name) return false;
    }
  }

 private:
  struct Slot {
    std::uint32_t tag;
    std::uint32_t position;  // in names_, from 1; 0: empty
  };
  void Grow() {
    std::vector<Slot> bigger(slots_.size() * 2);
    const std::size_t mask = bigger.size() - 1;
    for (std::size_t n = 0; n < names_.size(); ++n) {
      const std::size_t hash = std::hash<std::string_view>()(names_[n]);
      std::size_t i = hash & mask;
      while (bigger[i].position != 0) i = (i + 1) & mask;
      bigger[i] = {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(n + 1)};
    }
    slots_.swap(bigger);
  }
  std::vector<Slot> slots_;
  std::vector<std::string_view> names_;
};

// The keys the environment has, and the entries the file adds, gathered so
// that the whole file goes into the environment in one step: each lookup and
// each addition costs the same however many keys there are.
class EnvImport {
 public:
  // `fileBytes`: the file's size, which bounds the entries' bytes (a line
  // gives at most its own length and a NUL).
  EnvImport(std::size_t expectedKeys, std::size_t fileBytes) : names_(expectedKeys), fileBytes_(fileBytes) {
    for (char** e = environ; e && *e; ++e) {
      const char* eq = std::strchr(*e, '=');
      const std::string_view name(*e, eq ? static_cast<std::size_t>(eq - *e) : std::strlen(*e));
      if (!name.empty()) names_.Insert(name);
    }
  }
  // False when the key is set already (or was earlier in the file). A key
  // refused takes no memory, so no block is ever made for nothing.
  bool Add(const char* key, const char* value) {
    const std::size_t keyLength = std::strlen(key), valueLength = std::strlen(value);
    if (keyLength == 0 || names_.Contains(std::string_view(key, keyLength))) return false;
    char* entry = Take(keyLength + valueLength + 2);
    if (!entry) return false;
    std::memcpy(entry, key, keyLength);
    entry[keyLength] = '=';
    std::memcpy(entry + keyLength + 1, value, valueLength + 1);
    names_.Insert(std::string_view(entry, keyLength));
    entries_.push_back(entry);
    return true;
  }
  std::size_t Count() const { return entries_.size(); }
  // Hands the entries to the environment, which keeps them (and their blocks).
  void Commit() { platform::AddEnvEntries(entries_.data(), entries_.size()); }

 private:
  // Entries are carved from blocks kept for the process: one allocation per
  // block rather than per key. Each block is made only for an entry it then
  // holds, and is linked into gImportBlocks, so that it stays reachable even
  // once every variable in it has been unset or replaced.
  char* Take(std::size_t bytes) {
    if (bytes > left_) {
      const std::size_t wanted = fileBytes_ + 1 < kBlockBytes ? fileBytes_ + 1 : kBlockBytes;
      const std::size_t size = (bytes > wanted ? bytes : wanted) + sizeof(ImportBlock);
      auto* block = static_cast<ImportBlock*>(std::malloc(size));
      if (!block) return nullptr;
      block->next = gImportBlocks.first;
      gImportBlocks.first = block;
      ++gImportBlocks.count;
      block_ = reinterpret_cast<char*>(block + 1);
      left_ = size - sizeof(ImportBlock);
    }
    char* at = block_;
    block_ += bytes;
    left_ -= bytes;
    return at;
  }
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  NameSet names_;
  std::size_t fileBytes_;
  std::vector<char*> entries_;
  char* block_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace

std::size_t PC_ConfigImportBlocks() { return gImportBlocks.count; }

void PC_ConfigOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  PC_Config();
}

void PC_Config() {
  char dir[4096];
  if (!FindDeployDir(dir, sizeof dir)) return;
  char path[4096 + 16];
  snprintf(path, sizeof path, "%s/kestrune.ini", dir);
  std::int64_t size = 0;
  FILE* f = platform::OpenInputFile(path, platform::InputKind::RegularFile, &size);
  if (!f) {
    if (errno == EINVAL) fprintf(stderr, "PC_Config: '%s' is not a regular file -- ignored\n", path);
    return;
  }
  if (size > kIniMaxBytes) {
    fclose(f);
    fprintf(stderr, "PC_Config: '%s' is larger than %lld MiB -- ignored\n", path,
            static_cast<long long>(kIniMaxBytes >> 20));
    return;
  }
  // A key line takes eight bytes at least: room for every key at once.
  EnvImport import(static_cast<std::size_t>(size / 8), static_cast<std::size_t>(size));
  IniLineReader line(f);
  char key[kIniLineSize];
  char value[kIniLineSize];
  for (long number = 1; line.Next(); ++number) {
    if (line.TooLong()) {
      // Taken in pieces, its tail would read as a line of its own and its
      // value would be cut to another path.
      fprintf(stderr, "PC_Config: kestrune.ini line %ld is longer than %d characters -- ignored\n", number,
              kIniLineMax);
      continue;
    }
    if (!PC_IniSplitKeyLine(line.text(), key, sizeof key, value, sizeof value)) continue;
    if (strncmp(key, "KS_", 3) != 0 || value[0] == '\0' || !import.Add(key, value)) continue;
    if (import.Count() <= kListedKeys) fprintf(stderr, "PC_Config: %s=%s (from kestrune.ini)\n", key, value);
  }
  fclose(f);
  import.Commit();
  if (import.Count() > kListedKeys)
    fprintf(stderr, "PC_Config: %zu more keys from kestrune.ini (not listed)\n", import.Count() - kListedKeys);
}
