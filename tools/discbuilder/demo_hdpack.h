// The synthetic demo's HD packs: one per edition that the demo writes a disc
// for, under <dir>/hdpacks/<serial>/.
#pragma once

#include <string>
#include <vector>

#include "tools/discbuilder/disc_builder.h"

namespace ksdisc {

// For each edition among `releases`: a WebP four times larger (marked "HD")
// of every full-screen 8-bit TIM picture on its demo disc, named by the
// picture's upload hash, and the manifest. False with *err on failure.
bool WriteDemoHdPacks(const std::string& dir, const std::vector<Release>& releases, std::string* err);

// <dir>/kestrune.ini as the demo starts with its HD packs on: the pack, and
// the internal resolution and window scale its pictures need (2), so that the
// options overlay's first change keeps the pack on. A file already there is
// the player's and stays as it is. False with *err when it cannot be written.
bool WriteDemoIni(const std::string& dir, std::string* err);
inline constexpr const char* kDemoIniText =
    "# SYNTHETIC DEMO settings, written once by ks-mkdisc --demo; the options overlay changes them\n"
    "[video]\n"
    "KS_HDPACK=1\n"
    "KS_INTERNAL_SCALE=2\n"
    "KS_SCALE=2\n";

// The pack folder and serial of an edition (1 USA/Asia, 2 Japan) under `dir`.
const char* DemoHdPackSerial(int edition);
std::string DemoHdPackDir(const std::string& dir, int edition);

}  // namespace ksdisc
