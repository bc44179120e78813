// The demo's texel ledger against the data file's sprite rows: every sprite
// a cell is painted for points at that cell, so the sweep over the roads
// and the pictures the rows show are the same thing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_battle_marks.h"
#include "tools/discbuilder/demo_texel_ledger.h"

namespace {

using ksdisc::TexelCell;
using ksdisc::TexelUser;

int Word(const std::vector<std::uint8_t>& b, std::size_t at) { return at + 1 < b.size() ? b[at] | b[at + 1] << 8 : -1; }

// Each sprite a painted cell lists reads, by its row of the data file, a
// rectangle inside a painted cell that lists it; the rows the sweep named
// on the old data (the hit sparks, the chest, the results' icons, the
// speech tails, among others) among them.
TEST(DemoTexelLedger, EverySpriteAPaintedCellListsPointsIntoOneOfItsCells) {
  for (int edition : {1, 2}) {
    SCOPED_TRACE(ksdisc::DemoEditionName(edition));
    const std::vector<TexelCell> ledger = ksdisc::DemoTexelLedger(edition);
    const std::vector<std::uint8_t> rects = ksdisc::DemoRecord("SpriteRect", edition);
    const std::vector<std::uint8_t> pages = ksdisc::DemoRecord("gSpriteTpageIndex", edition);
    int checked = 0;
    for (const TexelCell& cell : ledger) {
      if (cell.texels.empty() || cell.user != TexelUser::kSprite) continue;
      EXPECT_EQ(cell.texels.size(), static_cast<std::size_t>(cell.w * cell.h)) << cell.what;
      EXPECT_LE(cell.u + cell.w, 256) << cell.what;
      EXPECT_LE(cell.v + cell.h, 256) << cell.what;
      for (int s : cell.sprites) {
        const std::size_t at = 4 * static_cast<std::size_t>(s);
        ASSERT_LT(at + 3, rects.size()) << "sprite " << s;
        const int u = rects[at], v = rects[at + 1], w = rects[at + 2] + 1, h = rects[at + 3] + 1;
        const int page = Word(pages, 2 * static_cast<std::size_t>(s));
        bool inside = false;
        for (const TexelCell& own : ledger)
          for (int o : own.sprites)
            inside |= o == s && !own.texels.empty() && own.page == page && u >= own.u && v >= own.v &&
                      u + w <= own.u + own.w && v + h <= own.v + own.h;
        EXPECT_TRUE(inside) << "sprite " << s << " (" << cell.what << ") reads (" << u << ", " << v << ") " << w
                            << " x " << h << " of page " << page << ", not its cell at (" << cell.u << ", "
                            << cell.v << ") of page " << cell.page;
        ++checked;
      }
    }
    EXPECT_GT(checked, 200);
  }
  // The battle's small pictures are among them, each with a cell of its own.
  const std::vector<TexelCell> ledger = ksdisc::DemoTexelLedger(1);
  for (int s : ksdisc::DemoBattleMarkSprites()) {
    int cells = 0;
    for (const TexelCell& c : ledger)
      for (int o : c.sprites) cells += o == s && !c.texels.empty() && c.sprites.size() == 1;
    EXPECT_EQ(cells, 1) << "sprite " << s;
  }
}

// Each battle picture shows something, and one drawn over a ground leaves
// part of its cell see-through.
TEST(DemoTexelLedger, EachBattlePictureShowsInksBesideItsGround) {
  const std::vector<TexelCell> ledger = ksdisc::DemoTexelLedger(1);
  for (int s : ksdisc::DemoBattleMarkSprites()) {
    for (const TexelCell& c : ledger) {
      if (c.sprites.size() != 1 || c.sprites[0] != s || c.texels.empty()) continue;
      SCOPED_TRACE(testing::Message() << "sprite " << s << ", " << c.what);
      int ground = 0, inked = 0;
      for (std::uint8_t t : c.texels) (static_cast<int>(t) == c.ground ? ground : inked) += 1;
      EXPECT_GT(inked, 8);
      if (c.ground >= 0) EXPECT_GT(ground, 8);
    }
  }
}

}  // namespace
