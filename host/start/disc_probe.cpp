/*
 * Finds disc images of the three releases by probing .bin files with a FILE of their own, so the
 * mounted image's position is never touched. A probe looks for the boot executable signature at
 * the USA/Asia boot sector and then at the Japanese one, compares the boot name, and cuts the
 * serial from the matched name. ScanDiscFolder walks a folder's .bin files in sorted order and
 * fills discSlots, indexed like kReleaseSerials.
 */
#include "host/start/disc_probe.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/platform/platform.h"
#include "host/start/release_layout.h"

const char* const kReleaseSerials[kSlotCount] = {"SLUS-93120", "SCPS-97305", "SLPM-99214"};
char discSlots[kSlotCount][kDiscPathSize];

namespace {

bool ReadAt(FILE* f, std::int64_t at, void* out, std::size_t n) {
  return fseeko(f, static_cast<off_t>(at), SEEK_SET) == 0 && fread(out, 1, n, f) == n;
}

bool Matches(FILE* f, std::int64_t exeAt, std::int64_t nameAt, const char* const* names, int count,
             int* which) {
  char exe[8];
  // The signature is looked for at the start of the data area within the boot sector.
  if (!ReadAt(f, exeAt + kSectorDataAt, exe, sizeof exe) || memcmp(exe, kBootExeSignature, 8) != 0) return false;
  char name[kBootNameSize];
  if (!ReadAt(f, nameAt, name, sizeof name)) return false;
  for (int i = 0; i < count; ++i) {
    if (memcmp(name, names[i], kBootNameSize) == 0) {
      *which = i;
      return true;
    }
  }
  return false;
}

bool IsBinName(const char* name) {
  std::size_t n = strlen(name);
  // The suffix match ignores case, and a name shorter than four characters never matches.
  return n >= 4 && strcasecmp(name + n - 4, ".bin") == 0;
}

}  // namespace

int ProbeDiscImage(const char* path, char* serial) {
  // Regular files and block devices only: a FIFO or a terminal would block.
  FILE* f = platform::OpenInputFile(path, platform::InputKind::RegularOrBlockDevice);
  if (!f) return 0;
  static const char* const kUsNames[] = {kBootNameUsa, kBootNameAsia};
  static const char* const kJpNames[] = {kBootNameJapan};
  int which = 0, result = 0;
  const char* name = nullptr;
  // The result is 1 for the USA/Asia layout and 2 for the Japanese one; the Japanese location is
  // probed only when the first fails.
  if (Matches(f, kUsBootSectorAt, kUsBootNameAt, kUsNames, 2, &which)) {
    result = 1;
    name = kUsNames[which];
  } else if (Matches(f, kJpBootSectorAt, kJpBootNameAt, kJpNames, 1, &which)) {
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

std::vector<std::string> DiscImagesIn(const char* folder) {
  std::vector<std::string> paths;
  DIR* d = opendir(folder);
  if (!d) return paths;
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    if (IsBinName(e->d_name)) names.emplace_back(e->d_name);
  }
  closedir(d);
  // Sorted so the image chosen for a slot does not depend on the order readdir returns.
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    char path[kDiscPathSize];
    // A path too long for kDiscPathSize is skipped rather than cut short.
    if (snprintf(path, sizeof path, "%s/%s", folder, n.c_str()) >= static_cast<int>(sizeof path)) continue;
    paths.emplace_back(path);
  }
  return paths;
}

void ScanDiscFolder(const char* folder) {
  for (const std::string& path : DiscImagesIn(folder)) {
    char serial[11];
    if (!ProbeDiscImage(path.c_str(), serial)) continue;
    int slot = SlotOfSerial(serial);
    // A slot is filled only while empty, so the first image in sorted order wins and a slot filled
    // by an earlier scan is kept.
    if (slot >= 0 && discSlots[slot][0] == '\0') memcpy(discSlots[slot], path.c_str(), path.size() + 1);
  }
}
