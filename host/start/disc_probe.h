// Identification of disc images by their boot executable and boot-file name,
// and the search of the disc folders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kDiscPathSize = 4200;

enum DiscSlot { kSlotUsa = 0, kSlotAsia = 1, kSlotJapan = 2, kSlotCount = 3 };

// The three releases, in slot order.
extern const char* const kReleaseSerials[kSlotCount];

// One path per release; an empty path means not found. A filled slot is never
// overwritten.
extern char discSlots[kSlotCount][kDiscPathSize];

// 1 for a USA or Asia image, 2 for a Japanese image, 0 otherwise; on success
// `serial` (at least 11 bytes) receives the serial.
int ProbeDiscImage(const char* path, char* serial);

// The folders searched for disc images, in order: patterns of the
// deployment folder (its "game" folder first, then the folder itself, then
// the development tree's image folders).
inline constexpr const char* kDiscFolderPatterns[] = {"%s/game", "%s", "%s/../../../external/game",
                                                      "%s/../../../external/alt"};

// The paths of the .bin images of one folder, names in sorted order (none
// when the folder cannot be read).
std::vector<std::string> DiscImagesIn(const char* folder);

// Fills empty discSlots from the .bin images of one folder (names in sorted
// order, so the first image per release is well defined).
void ScanDiscFolder(const char* folder);

// Slot of a serial, or -1.
int SlotOfSerial(const char* serial);
