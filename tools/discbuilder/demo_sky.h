// The demo discs' sky (synthetic): a tileable 128 x 128 picture in the
// lower-right quarter of each stage-type page, and the sprite-table rows of
// the sky sprites (311, 324..330) pointing at it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ksdisc {

// Paints the sky into a 4-bit 256 x 256 stage-type page (128 bytes a row).
void PaintDemoSky(std::vector<std::uint8_t>* page);
// Sets the sky sprites' rows of a sprite-table record; other rows stay.
void DemoSkySpriteRows(const std::string& id, std::vector<std::uint8_t>* bytes);

}  // namespace ksdisc
