// The demo discs' small pictures of the battle map and the speech boxes
// (synthetic), each in a 16 x 16 cell of its own in the data file's
// interface pictures (`gUiTextures`, video memory (512, 256), page column 24,
// uploaded at boot and left be by every stage and picture load): the tile
// squares under the units (sprites 2 and 3), a scene's standing stone (4),
// the facing arrows (52 selected, 53), the results' penalty mark (64), the
// hit sparks (67..73, over a ground that the colour rows 3 and 4 the game
// draws them through leave see-through), the unit pop-up's gauge frame (74),
// the rock obstacle (225), the stacking box (264), the speech panels' tails
// (313..315) and the text window's page cursor (316..319), the chest's faces
// (320..323) and the results' unit icons (347..366, one for each line-up
// slot, in the units' inks); and their sprite-table rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ksdisc {

// Paints the pictures into the interface pictures' record ("gUiTextures"),
// or sets their rows of a sprite-table record; other bytes stay.
void DemoBattleMarkRecord(const std::string& id, std::vector<std::uint8_t>* bytes);
// The sprites with a cell of their own here.
std::vector<int> DemoBattleMarkSprites();

}  // namespace ksdisc
