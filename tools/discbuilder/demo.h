// The synthetic demo: disc images and matching initial-data files that let
// the program run end to end without the player's disc. Everything here is
// made up for testing and is labelled as such.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discbuilder/disc_builder.h"

namespace ksdisc {

inline constexpr const char* kSyntheticLabel =
    "SYNTHETIC TEST DATA written by ks-mkdisc -- not the game's data";

// One file of the demo disc: its DiscFileTable row, where it lies and which
// buffer the row names (the loader's buffer numbers: 0 none, 1 load buffer,
// 2 work buffer, 3 scene buffer).
struct DemoFile {
  int row;
  std::uint32_t firstSector;
  std::uint32_t sectors;
  std::int32_t buffer;
  std::vector<std::uint8_t> bytes;
};

// The loader's buffer numbers a DemoFile names.
inline constexpr std::int32_t kLoadBuffer = 1, kWorkBuffer = 2, kSceneBuffer = 3;

// The save and load screens' picture (320 x 240, its label at the foot,
// below the screens' boxes).
inline constexpr int kDemoSaveScreenPicture = 308;
inline constexpr const char* kDemoSaveScreenLabel = "SYNTHETIC SAVE SCREEN 308";

// The files the boot chain reads up to the title screen, laid out for an
// edition (1 USA/Asia, 2 Japan): the sound banks 0-2 (bank 1's body is
// larger than one 90-sector chunk), the font area, the interface textures
// and the colour tables. The editions' discs put them at different sectors.
std::vector<DemoFile> DemoDiscFiles(int edition);

// A sound-bank header ("pBAV") with one program of one tone whose sample
// (VAG 1) is `vagBytes` long, and the matching body of `bodySectors` sectors.
std::vector<std::uint8_t> SyntheticVabHeader(std::uint32_t vagBytes);
std::vector<std::uint8_t> SyntheticVabBody(std::uint32_t vagBytes, std::uint32_t bodySectors);

// The 712 rows of an edition's DiscFileTable as its data file carries them
// ({first sector, sector count, buffer number}, little-endian), with `files`
// entered and every other row empty.
std::vector<std::uint8_t> EncodeDiscFileTable(const std::vector<DemoFile>& files);

// Initial-data records for an edition (1 USA/Asia, 2 Japan): one record per
// global that the edition loads from its data file, sized to match it; the
// file table describes the demo disc, the name tables hold placeholders
// (demo_names.h), everything else is zero.
std::vector<DataRecord> DemoDataRecords(int edition);
// One of those records as the demo fills it, at the size the edition loads
// ({} for a global the edition does not load); the file table and the
// unit records derived from the unit types (demo_units.h) are left zero:
// the checks that read single records never ask for them.
std::vector<std::uint8_t> DemoRecord(const std::string& id, int edition);
// Entry n of a record of fixed-width texts, to its first 0; "" past its end.
std::string DemoTableEntry(const std::vector<std::uint8_t>& table, std::size_t width, std::size_t n);
// What the checks name an edition (1 USA/Asia, 2 Japan) by.
inline const char* DemoEditionName(int edition) { return edition == 2 ? "Japanese" : "USA/Asia"; }

// Puts the demo content of a release on a disc (boot sectors included).
void BuildDemoDisc(Release r, DiscBuilder* disc);

// Writes <dir>/game/<name>.bin for each release given, and
// <dir>/data/edition-us.dat and edition-jp.dat. False with *err on failure.
// With `movies`, the discs also carry the movie streams of the movie
// table's rows 0-3 (demo_movies.h), `movieFrames` frames each (-1: the
// demo's full streams; tests that only pass through the opening take a few).
// The demo's files may be copied from the cache of KS_DEMO_CACHE
// (deploy_cache.h); the save cards are written into `dir` itself, each only
// where nothing is at its name (demo_saves.h).
bool WriteDemoDeploy(const std::string& dir, const std::vector<Release>& releases, std::string* err,
                     bool movies = false, int movieFrames = -1);

// The mark ks-mkdisc --demo puts in its folder before its first file and
// removes after its last: a folder that carries it holds what a demo cut
// short left, files of two demos, and is never played (run.sh refuses it;
// the next --demo writes it whole again).
inline constexpr const char* kDemoUnfinishedMark = "DEMO-UNFINISHED.txt";

}  // namespace ksdisc
