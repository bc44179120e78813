#include "host/start/disc_probe.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

const char* const kReleaseSerials[kSlotCount] = {"SLUS-93120", "SCPS-97305", "SLPM-99214"};
char discSlots[kSlotCount][kDiscPathSize];

namespace {

// Byte offsets inside a raw image of 2352-byte sectors (64-bit: the Japanese
// layout lies past 32 MiB and images can exceed 2 GiB).
constexpr std::int64_t kUsBootExeAt = 54120;       // sector 23, data byte 0
constexpr std::int64_t kUsBootNameAt = 1135049;    // sector 482, raw byte 1385
constexpr std::int64_t kJpBootExeAt = 35750424;    // sector 15200, data byte 0
constexpr std::int64_t kJpBootNameAt = 36841105;   // sector 15663, raw byte 1729

bool ReadAt(FILE* f, std::int64_t at, void* out, std::size_t n) {
  return fseeko(f, static_cast<off_t>(at), SEEK_SET) == 0 && fread(out, 1, n, f) == n;
}

bool Matches(FILE* f, std::int64_t exeAt, std::int64_t nameAt, const char* const* names, int count,
             int* which) {
  char exe[8];
  if (!ReadAt(f, exeAt, exe, sizeof exe) || memcmp(exe, "PS-X EXE", 8) != 0) return false;
  char name[14];
  if (!ReadAt(f, nameAt, name, sizeof name)) return false;
  for (int i = 0; i < count; ++i) {
    if (memcmp(name, names[i], 14) == 0) {
      *which = i;
      return true;
    }
  }
  return false;
}

bool IsBinName(const char* name) {
  std::size_t n = strlen(name);
  return n >= 4 && strcasecmp(name + n - 4, ".bin") == 0;
}

}  // namespace

int ProbeDiscImage(const char* path, char* serial) {
  FILE* f = fopen(path, "rb");
  if (!f) return 0;
  static const char* const kUsNames[] = {"BASLUS-93120KS", "BISCPS-97305KS"};
  static const char* const kJpNames[] = {"BISLPM-99214KS"};
  int which = 0, result = 0;
  const char* name = nullptr;
  if (Matches(f, kUsBootExeAt, kUsBootNameAt, kUsNames, 2, &which)) {
    result = 1;
    name = kUsNames[which];
  } else if (Matches(f, kJpBootExeAt, kJpBootNameAt, kJpNames, 1, &which)) {
    result = 2;
    name = kJpNames[which];
  }
  fclose(f);
  if (result) {
    memcpy(serial, name + 2, 10);  // "BASLUS-93120KS" -> "SLUS-93120"
    serial[10] = '\0';
  }
  return result;
}

int SlotOfSerial(const char* serial) {
  for (int i = 0; i < kSlotCount; ++i) {
    if (strcmp(serial, kReleaseSerials[i]) == 0) return i;
  }
  return -1;
}

void ScanDiscFolder(const char* folder) {
  DIR* d = opendir(folder);
  if (!d) return;
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    if (IsBinName(e->d_name)) names.emplace_back(e->d_name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    char path[kDiscPathSize];
    if (snprintf(path, sizeof path, "%s/%s", folder, n.c_str()) >= static_cast<int>(sizeof path)) continue;
    char serial[11];
    if (!ProbeDiscImage(path, serial)) continue;
    int slot = SlotOfSerial(serial);
    if (slot >= 0 && discSlots[slot][0] == '\0') memcpy(discSlots[slot], path, strlen(path) + 1);
  }
}
