// 8-bit TIM pictures for the synthetic demo: a palette block and an image
// block, as the game's picture loads read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ksdisc {

// A TIM of `width` x `height` texels (width even) at video-memory (x, y),
// palette at (clutX, clutY); `texels` holds width x height palette indexes.
std::vector<std::uint8_t> EncodeTim8(int x, int y, int clutX, int clutY, int width, int height,
                                     const std::vector<std::uint8_t>& texels,
                                     const std::vector<std::uint16_t>& clut);

// A full-screen test picture: a colour ramp in a frame with `label` written
// large along its foot, so that whoever sees it knows what it stands for,
// and a plain pale band across rows bandTop .. bandBottom - 1, where a
// screen's list stands over it (none when they are equal).
std::vector<std::uint8_t> LabelledPicture(int x, int y, int clutX, int clutY, int width, int height,
                                          const std::string& label, int bandTop = 0, int bandBottom = 0);
// Where that label's letters stand in such a picture: left, top, width, height.
void LabelPlace(int width, int height, const std::string& label, int place[4]);

}  // namespace ksdisc
