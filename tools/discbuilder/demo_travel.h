// The demo discs' files of the destination menu, the tavern and the dojo:
// the tavern's message file 268 (its guests' sentences, demo_town_text.h)
// and the dojo's 645 (its master's words, broken to the speech box;
// full-width in the Japanese edition; a page code on each line the dojo
// waits on for its page signal),
// the labelled travel maps 310-334, the dojo picture 302 and the tavern
// pictures 366-375 (tables and lamps), the 4-bit member
// pictures (file 269, each member's class columns labelled) and class
// portraits (file 270, 62 labelled 48 x 48 faces). The travel marker
// (sprite 227) is painted with the shop's pictures (demo_town.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_pictures.h"
#include "tools/discbuilder/demo_stage.h"

namespace ksdisc {

inline constexpr int kDemoTavernMessageFile = 268;
inline constexpr int kDemoDojoMessageFile = 645;
inline constexpr int kDemoMemberPicturesFile = 269;
inline constexpr int kDemoDojoPortraitsFile = 270;
inline constexpr std::size_t kDemoMemberPictureBytes = 69120;
inline constexpr std::size_t kDemoDojoPortraitBytes = 86400;
// The portraits file's pages as the dojo uploads them: 240 x 240 texels of
// 4 bits (120 bytes a line), 25 cells of 48 x 48 each, five to a line.
inline constexpr std::size_t kDemoDojoPortraitPageBytes = 28800, kDemoDojoPortraitLineBytes = 120;
inline constexpr int kDemoDojoPortraitsPerPage = 25;

// The picture ids of the dojo's portrait cells, in the file's order (the
// sprite slots the dojo puts them in).
std::vector<int> DemoDojoPortraitIds();

// Line n of the tavern's or the dojo's demo message file for an edition
// (1 USA/Asia, 2 Japan).
std::string DemoTavernLine(int edition, int line);
std::string DemoDojoLine(int edition, int line);

std::vector<StageFile> DemoTravelFiles(int edition);
// The lettering of the travel maps, the taverns and the dojo: what each
// shows in the strip above its screen's windows, the label at the foot.
std::vector<PictureLettering> DemoTravelLettering();
bool DemoTravelPictureStaysNative(int row);

// A 4-bit TIM without a palette: `bytes` of pixel data in rows of 120
// 16-bit units, as the dojo reads its picture pages.
std::vector<std::uint8_t> EncodeTim4Pages(const std::vector<std::uint8_t>& pixels);

}  // namespace ksdisc
