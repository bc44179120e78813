// The demo discs' town screen files: the town message file 644, whose line
// n reads "644:n" (full-width in the Japanese edition) with one page code for
// each page signal the town's conversations wait for at that line ("$W"; the
// Japanese edition's bare "F", and fewer of them), and the labelled town
// pictures 340-349.
#pragma once

#include <string>
#include <vector>

#include "tools/discbuilder/demo_stage.h"

namespace ksdisc {

inline constexpr int kDemoTownMessageFile = 644;
inline constexpr int kDemoTownPictureFirst = 340;
inline constexpr int kDemoTownPictures = 10;

// The text of line n (0-based) of the demo's town message file for an
// edition (1 USA/Asia, 2 Japan).
std::string DemoTownLine(int edition, int line);

std::vector<StageFile> DemoTownFiles(int edition);

}  // namespace ksdisc
