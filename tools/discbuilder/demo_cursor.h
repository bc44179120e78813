// The demo discs' map-cursor pictures (synthetic): the marker's six frames
// (sprites 46..51: a thick yellow frame with solid corners that brightens
// frame by frame) and the compass (58: a disc; 59..62: its four marks),
// painted into the top-left corner of each stage-type page; the status
// view's paging arrow (65: a yellow triangle pointing right, its base four
// texels in), painted into the data file's interface pictures
// (`gUiTextures`, at video memory (512, 256)); and their sprite-table rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ksdisc {

// Paints the pictures into a 4-bit 256 x 256 stage-type page (128 bytes a row).
void PaintDemoCursor(std::vector<std::uint8_t>* page);
// Sets the cursor sprites' rows of a sprite-table record, or paints the
// arrow into the interface pictures' record; other bytes stay.
void DemoCursorRecord(const std::string& id, std::vector<std::uint8_t>* bytes);

}  // namespace ksdisc
