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

// The pack folder and serial of an edition (1 USA/Asia, 2 Japan) under `dir`.
const char* DemoHdPackSerial(int edition);
std::string DemoHdPackDir(const std::string& dir, int edition);

}  // namespace ksdisc
