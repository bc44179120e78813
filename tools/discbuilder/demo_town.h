// The demo discs' town screen files: the town message file 644, townsfolk's
// sentences (demo_town_text.h; full-width in the Japanese edition) with one
// page code for each page signal the town's conversations wait for at that
// line ("$W" ending a page; the Japanese edition's bare "F", and fewer of
// them), and the town pictures 340-349, a street for each town row; the shop
// and item screen's message file 267 (prompts and menu words), its pictures
// 356-365 (the shops) and 399, and the pictures of its scroll arrow and item
// icons.
#pragma once

#include <string>
#include <vector>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_pictures.h"
#include "tools/discbuilder/demo_stage.h"

namespace ksdisc {

inline constexpr int kDemoTownMessageFile = 644;
inline constexpr int kDemoTownPictureFirst = 340;
inline constexpr int kDemoTownPictures = 10;

// The text of line n (0-based) of the demo's town message file for an
// edition (1 USA/Asia, 2 Japan).
std::string DemoTownLine(int edition, int line);

inline constexpr int kDemoShopMessageFile = 267;
inline constexpr int kDemoShopPictureFirst = 356;
inline constexpr int kDemoShopPictures = 10;
inline constexpr int kDemoItemScreenPicture = 399;

// The text of line n of the demo's shop message file for an edition.
std::string DemoShopLine(int edition, int line);

// A demo message file of 99 lines (line n is line(edition, n)), stored as
// the game reads it.
std::vector<std::uint8_t> DemoMessageFile(const char* what, int edition, std::string (*line)(int, int));

// The town's and the shop's files.
std::vector<StageFile> DemoTownFiles(int edition);
// The lettering of the town, shop and item screen pictures: each place's
// name in the strip above its screen's windows, the label at the foot.
std::vector<PictureLettering> DemoTownLettering();

// The town and shop pictures stay out of the demo HD pack: the title and
// stage pictures already show the replacement, and every demo deployment
// pays for each image.
bool DemoPictureStaysNative(int row);

// Paints the scroll arrow (sprite 344), the travel marker (227) and the
// icons of items 1..100 (sprites 727 + id) into the data file's interface
// pictures (`gUiTextures`, video memory (512, 256)), which no stage load
// overwrites, or sets their rows of a sprite-table record; other bytes stay.
void DemoShopRecord(const std::string& id, std::vector<std::uint8_t>* bytes);

}  // namespace ksdisc
