/*
 * Builds the demo's texel ledger. PaintedCell4 reads a painter's 4-bit texels back from its page
 * bytes, FilledCell records cells the game fills, whose texels stay empty, and DemoTexelLedger
 * appends each painter's cells, then the edition's run-time cells.
 */
#include "tools/discbuilder/demo_texel_ledger.h"

#include <utility>

namespace ksdisc {

namespace {

constexpr std::size_t kLedgerRowBytes = 128;  // a 4-bit page's texel row

}  // namespace

TexelCell PaintedCell4(const std::vector<std::uint8_t>& bytes, std::size_t pageAt, int page, int u, int v, int w,
                       int h, std::vector<int> sprites, std::string what, int ground) {
  TexelCell c{page, 4, u, v, w, h, TexelUser::kSprite, std::move(sprites), std::move(what), "", {}, ground};
  c.texels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = v; y < v + h; ++y)
    for (int x = u; x < u + w; ++x) {
      // Two texels share a byte, so a row's 128 bytes hold 256 texels; x 5, y 2 reads byte pageAt
      // + 258.
      const std::size_t at = pageAt + static_cast<std::size_t>(y) * kLedgerRowBytes + static_cast<std::size_t>(x) / 2;
      // Texels past the end of `bytes` read as ink 0.
      const int byte = at < bytes.size() ? bytes[at] : 0;
      // An odd x takes the high nibble, an even x the low one.
      c.texels.push_back(static_cast<std::uint8_t>(x % 2 ? byte >> 4 : byte & 15));
    }
  return c;
}

TexelCell FilledCell(int page, int depth, int u, int v, int w, int h, TexelUser user, std::vector<int> sprites,
                     std::string what, std::string filledBy) {
  return {page, depth, u, v, w, h, user, std::move(sprites), std::move(what), std::move(filledBy), {}, -1};
}

std::vector<int> SpriteRange(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

std::vector<TexelCell> DemoTexelLedger(int edition) {
  std::vector<TexelCell> cells;
  DemoEffectLedger(&cells);
  DemoCursorLedger(&cells);
  DemoSkyLedger(&cells);
  DemoShopLedger(&cells);
  DemoStageLedger(&cells);
  DemoTextLedger(edition, &cells);
  DemoBattleMarkLedger(&cells);
  // Only edition 2 takes the Japanese cells; any other edition takes the USA/Asia ones.
  if (edition == 2)
    jp::DemoGameFilledLedger(&cells);
  else
    us::DemoGameFilledLedger(&cells);
  return cells;
}

}  // namespace ksdisc
