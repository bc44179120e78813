// The demo pictures' lettering against the windows of the screens that show
// them: both editions' pictures pass; a window planted over lettering, or
// lettering placed where the pictures had it before (under the item
// screen's lists, the shop's boxes, the tavern's menu, the travel map's
// marker and lists, the dojo's panels), fails, naming the picture, the
// words and the window; and every picture draws its letters where its
// builder says. Each preset window's sprite is as wide as its frame. The
// boxes of a shop or item screen page lie clear of each other but where the
// game's places lay them over each other. The tavern's lamps lie clear of
// its list windows.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_pictures.h"
#include "tools/discbuilder/demo_story.h"
#include "tools/discbuilder/demo_town.h"
#include "tools/discbuilder/demo_travel.h"
#include "tools/discbuilder/demo_window_check.h"

namespace {

using ksdisc::DemoScreen;
using ksdisc::PictureWords;
using ksdisc::ScreenRect;

TEST(DemoWindowCheck, EveryPicturesLetteringLiesClearOfItsScreensWindows) {
  for (int edition : {1, 2}) {
    SCOPED_TRACE(edition);
    std::string err;
    EXPECT_TRUE(ksdisc::CheckDemoWindows(edition, {}, &err)) << err;
    // The check knows the screens the issue named and their windows.
    int windows = 0, screens = 0;
    for (const DemoScreen& s : ksdisc::DemoScreens(edition)) {
      ++screens;
      windows += static_cast<int>(s.windows.size());
    }
    EXPECT_EQ(screens, 10);
    EXPECT_GT(windows, 100);
    // The title, the save screen, the endings, the towns, the shops, the
    // item screen, the travel maps, the taverns and the dojo: every one says
    // it is synthetic.
    std::set<int> pictures, labelled;
    for (const PictureWords& w : ksdisc::DemoLettering(edition)) {
      pictures.insert(w.file);
      if (w.text.find("SYNTHETIC") != std::string::npos) labelled.insert(w.file);
    }
    EXPECT_EQ(pictures.size(), 1u + 1 + 3 + 10 + 10 + 1 + 25 + 10 + 1);
    EXPECT_EQ(labelled, pictures);
  }
}

// A window planted over a picture's lettering, or lettering put back where
// it stood before, is named with the picture and the window.
TEST(DemoWindowCheck, NamesThePictureTheWordsAndTheWindowOverLettering) {
  struct Case {
    const char* what;
    int edition;
    std::vector<DemoScreen> planted;
    int file;                                // lettering of this file replaced by `lines`, 0: none
    std::vector<ksdisc::PictureLine> lines;  // the file's lettering as it stood before
    std::string fault;                       // a part of the failure; empty: it passes
  } cases[] = {
      {"a box planted over the shop's sign", 1,
       {{"the shop", 356, 365, {5}, {{"a planted box", {100, 0, 40, 20}}}}}, 0, {},
       "picture 356: \"ANVIL AND OAK - SYNTHETIC TEST DATA - NOT THE GAME\" at (9, 0) 301 x 7 lies under"},
      {"the planted box names itself and the screen", 2,
       {{"the shop", 356, 365, {5}, {{"a planted box", {100, 0, 40, 20}}}}}, 0, {},
       "lies under a planted box of the shop at (100, 0) 40 x 20, Japanese edition"},
      {"a box below the sign", 1, {{"the shop", 356, 365, {5}, {{"a planted box", {0, 7, 40, 20}}}}}, 0, {}, ""},
      {"the label at the foot under a list's scroll arrow", 1, {}, 356, {ksdisc::SyntheticLabel()},
       "lies under the depot list's down arrow (sprite 344) of the shop at (100, 216) 21 x 21"},
      {"a box over one town's lettering only", 1,
       {{"the town", 340, 349, {7}, {{"a planted box", {0, 0, 320, 10}, 345}}}}, 0, {}, "picture 345: "},
      {"a box over the label of a picture shown alone", 2,
       {{"the ending", 304, 304, {14}, {{"a planted box", {0, 230, 320, 10}}}}}, 0, {},
       "picture 304: \"SYNTHETIC TEST DATA - NOT THE GAME\""},
      {"the item screen's words in the middle", 1, {}, 399, ksdisc::MiddleLetters({"ITEMS", "PICTURE 399"}),
       "picture 399: \"ITEMS\" at (102, 82) 119 x 31 lies under the message box (windows 52, 53) of the item screen "
       "at (1, 7) 315 x 93"},
      {"the shop's sign at the right", 1, {}, 356,
       {{"ANVIL", 266, 130, 2, ksdisc::Ink::kShadowed}, {"AND", 266, 150, 2, ksdisc::Ink::kShadowed}},
       "picture 356: \"ANVIL\" at (237, 130) 60 x 16 lies under the YES/NO box (window 55) of the shop"},
      {"the tavern's name across the top", 2, {}, 366,
       {{"STONE MILL TAVERN", 160, 10, 3, ksdisc::Ink::kShadowed}},
       "lies under the tavern menu beside the people (window 56) of the tavern at (20, 20) 88 x 54"},
      {"the travel map's words at the bottom left", 1, {}, 332,
       {{"TRAVEL MAP", 60, 196, 1, ksdisc::Ink::kShadowed}},
       "picture 332: \"TRAVEL MAP\" at (30, 196) 60 x 8 lies under the status page's spell and item list (window 61) "
       "of the travel map"},
      {"the old foot label under the travel lists", 2, {}, 332,
       {{"SYNTHETIC TEST DATA - NOT THE GAME", 160, 226, 1, ksdisc::Ink::kPlain}},
       "lies under scene 71's place list (window 52) of the travel map at (10, 174) 120 x 54"},
      {"words under a place's marker", 1, {}, 314, {{"MAP", 290, 170, 1, ksdisc::Ink::kShadowed}},
       "picture 314: \"MAP\" at (281, 170) 18 x 8 lies under the marker (sprite 227) of place 5 of the travel map"},
      {"the dojo's words at the bottom right", 1, {}, 302,
       {{"DOJO", 272, 166, 3, ksdisc::Ink::kShadowed}},
       "picture 302: \"DOJO\" at (237, 166) 71 x 23 lies under the unit panel (window 2) of the dojo at (102, 184) "
       "208 x 40"},
      {"a title line down to the no-card question", 1, {}, 355,
       {{"DEMO TITLE - US", 160, 58, 2, ksdisc::Ink::kShadowed}},
       "lies under the no-card question (ShowMessageBox) of the title"},
      {"lettering off the picture", 2, {}, 340, {{"STONE MILL", 160, 236, 1, ksdisc::Ink::kShadowed}},
       "picture 340: \"STONE MILL\" at (130, 236) 60 x 8 runs off the picture, Japanese edition"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string fault;
    if (c.file == 0) {
      ksdisc::CheckDemoWindows(c.edition, c.planted, &fault);
    } else {
      std::vector<PictureWords> words;
      for (const PictureWords& w : ksdisc::DemoLettering(c.edition))
        if (w.file != c.file) words.push_back(w);
      for (const ksdisc::PictureLine& line : c.lines) words.push_back({c.file, line.text, ksdisc::PictureLineRect(line)});
      fault = ksdisc::CheckLettering(ksdisc::DemoScreens(c.edition), words, c.edition);
    }
    if (c.fault.empty()) EXPECT_EQ(fault, "");
    else EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
  // Lettering of a picture that no screen shows is named.
  const std::vector<PictureWords> stray = {{900, "STRAY", {0, 0, 10, 10}}};
  EXPECT_EQ(ksdisc::CheckLettering(ksdisc::DemoScreens(1), stray, 1),
            "picture 900: \"STRAY\" at (0, 0) 10 x 10: no screen the check knows shows the picture, USA/Asia edition");
}

// The boxes a page of the shop or the item screen shows at once lie clear of
// each other, but for the pairs the game's own places lay one over the
// other (the face box over the comparison and the chosen item's box, and
// under the YES/NO boxes to wear an item and to sell a member's item; the
// one-byte stock list under the purchase's YES/NO): a box planted or moved
// over another, or a pair the page does not name, fails, naming both boxes,
// the page and the screen.
TEST(DemoWindowCheck, APagesBoxesLieOverEachOtherOnlyWhereTheGamePlacesThem) {
  using Edit = void (*)(ksdisc::ScreenPage*);
  struct Case {
    const char* what;
    int edition;
    const char* page;   // the page of the shop `edit` changes; null: the screens as the check knows them
    Edit edit;
    std::string fault;  // a part of the failure; empty: it passes
  } cases[] = {
      {"the USA/Asia pages", 1, nullptr, nullptr, ""},
      {"the Japanese pages", 2, nullptr, nullptr, ""},
      {"the face box's overlaps not named", 1, "who takes it", [](ksdisc::ScreenPage* p) { p->overlaps.clear(); },
       "the chosen item's box (window 60) at (109, 189) 126 x 34 and the face box (window 62) at (211, 129) 62 x 61 lie "
       "one over the other on who takes it of the shop, USA/Asia edition"},
      {"the selling YES/NO moved over a member's items", 2, "the sale of a member's item",
       [](ksdisc::ScreenPage* p) {
         for (ksdisc::PageBox& b : p->boxes)
           if (b.name == "the selling YES/NO box (window 55)") b.frame.x -= 40;
       },
       "a member's items (window 63) at (11, 91) 198 x 106 and the selling YES/NO box (window 55) at (201, 161) 62 x 52 "
       "lie one over the other on the sale of a member's item of the shop, Japanese edition"},
      {"the comparison on the sale's page", 1, "the sale of a member's item",
       [](ksdisc::ScreenPage* p) { p->boxes.push_back({"the comparison (window 61)", {241, 171, 62, 52}}); },
       "the face box (window 62) at (211, 129) 62 x 61 and the comparison (window 61) at (241, 171) 62 x 52 lie one "
       "over the other on the sale of a member's item of the shop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<DemoScreen> screens = ksdisc::DemoScreens(c.edition);
    int edited = 0;
    for (DemoScreen& s : screens)
      for (ksdisc::ScreenPage& p : s.pages)
        if (c.page && s.name == "the shop" && p.name == c.page) {
          c.edit(&p);
          ++edited;
        }
    EXPECT_EQ(edited, c.page ? 1 : 0);
    const std::string fault = ksdisc::CheckPages(screens, c.edition);
    if (c.fault.empty()) EXPECT_EQ(fault, "");
    else EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
  // The shop's buying and selling pages and the item screen's; a page
  // planted through the check's extra screens is checked too.
  for (int edition : {1, 2}) {
    SCOPED_TRACE(edition);
    int shopPages = 0, itemPages = 0;
    for (const DemoScreen& s : ksdisc::DemoScreens(edition)) {
      if (s.name == "the shop") shopPages = static_cast<int>(s.pages.size());
      if (s.name == "the item screen") itemPages = static_cast<int>(s.pages.size());
    }
    EXPECT_EQ(shopPages, edition == 1 ? 10 : 9);  // the USA/Asia one-byte lists' purchase too
    EXPECT_EQ(itemPages, 6);
    const DemoScreen planted{"the shop", 356, 365, {5}, {},
                             {{"a planted page", {{"a planted box", {200, 100, 40, 40}}, {"another", {220, 120, 40, 40}}}}}};
    std::string err;
    EXPECT_FALSE(ksdisc::CheckDemoWindows(edition, {planted}, &err));
    EXPECT_NE(err.find("a planted box at (200, 100) 40 x 40 and another at (220, 120) 40 x 40 lie one over the other "
                       "on a planted page of the shop"),
              std::string::npos)
        << err;
  }
}

// Each preset window's sprite in an edition's demo data is as wide as the
// frame that edition composes (the Japanese status window, 32, a cell
// narrower); a sprite of another width is named with both widths. Both
// editions' data are made in one process, as ks-mkdisc makes them.
TEST(DemoWindowCheck, EachPresetWindowsSpriteIsAsWideAsItsFrame) {
  struct Case {
    const char* what;
    int edition;
    int window, width;  // the sprite's width set to `width`; window 0: the data as made
    std::string fault;  // empty: it passes
  } cases[] = {
      {"the USA/Asia data", 1, 0, 0, ""},
      {"the Japanese data, made after the other edition's", 2, 0, 0, ""},
      {"the Japanese status window as wide as the other edition's", 2, 32, 232,
       "window 32's sprite (689) is 232 pixels wide, its frame 224, Japanese edition"},
      {"the USA/Asia status window a cell narrow", 1, 32, 224,
       "window 32's sprite (689) is 224 pixels wide, its frame 232, USA/Asia edition"},
      {"a narrower unit pop-up", 2, 27, 120, "window 27's sprite (684) is 120 pixels wide, its frame 128"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ksdisc::PresetFrame> frames = c.edition == 2 ? jp::PresetFrames() : us::PresetFrames();
    // Windows 1, 2, 26-32: the ids with a fixed row list.
    EXPECT_EQ(frames.size(), 9u);
    std::vector<std::uint8_t> rects = ksdisc::DemoRecord("SpriteRect", c.edition);
    if (c.window) rects.at(4 * (657 + static_cast<std::size_t>(c.window)) + 2) = static_cast<std::uint8_t>(c.width);
    const std::string fault = ksdisc::CheckPresetSprites(frames, rects, c.edition);
    if (c.fault.empty()) EXPECT_EQ(fault, "");
    else EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
}

// The battle's boxes that show together lie apart in both editions, but for
// the pair the game itself places over each other (the USA/Asia terrain
// label's right end under the inspected unit's panel); a box planted over
// another is named with both, the group and the edition.
TEST(DemoWindowCheck, BattleBoxesShownTogetherLieApart) {
  struct Case {
    const char* what;
    int edition;
    std::vector<ksdisc::BoxGroup> planted;
    std::string fault;  // empty: it passes
  } cases[] = {
      {"the USA/Asia boxes", 1, {}, ""},
      {"the Japanese boxes", 2, {}, ""},
      {"a box over the five-row menu", 1, {{"the command menu", {{"a planted box", {150, 100, 20, 20}}}, {}}},
       "a planted box at (150, 100) 20 x 20 lies over its five rows (window 53) at (115, 60) 80 x 108 in the "
       "command menu, USA/Asia edition"},
      {"a box between the Japanese label and the panel", 2,
       {{"the inspection", {{"a planted box", {97, 190, 6, 6}}}, {}}},
       "a planted box at (97, 190) 6 x 6 lies over the unit panel (window 31) at (102, 175) 208 x 50 in the "
       "inspection, Japanese edition"},
      {"a box over the Move caption", 2, {{"a move", {{"a planted box", {40, 150, 4, 4}}}, {}}},
       "lies over the Move caption (window 52) at (10, 152) 48 x 36 in a move, Japanese edition"},
      {"two boxes of a group of their own", 1,
       {{"a screen of its own", {{"one", {0, 0, 10, 10}}, {"two", {5, 5, 10, 10}}}, {}}},
       "two at (5, 5) 10 x 10 lies over one at (0, 0) 10 x 10 in a screen of its own, USA/Asia edition"},
      {"boxes that only touch", 1, {{"a screen of its own", {{"one", {0, 0, 10, 10}}, {"two", {10, 0, 10, 10}}}, {}}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string fault;
    ksdisc::CheckDemoBoxes(c.edition, c.planted, &fault);
    if (c.fault.empty()) EXPECT_EQ(fault, "");
    else EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
  // The pair the game places so is the one the check lets pass.
  std::vector<ksdisc::BoxGroup> groups = us::DemoBoxGroups();
  for (ksdisc::BoxGroup& g : groups) g.overlaps.clear();
  EXPECT_EQ(ksdisc::CheckBoxesApart(groups, 1),
            "the unit panel (window 31) at (102, 175) 208 x 50 lies over the terrain label (window 57) at (8, 188) "
            "112 x 36 in the inspection, USA/Asia edition");
  groups = jp::DemoBoxGroups();
  for (ksdisc::BoxGroup& g : groups) EXPECT_TRUE(g.overlaps.empty()) << g.name;
}

// The texels of a picture's letters, shadows, plaques and label: palette
// entries 200, 254 and 255 (the backdrops use the others).
bool LetteringTexel(std::uint8_t t) { return t == 200 || t == 254 || t == 255; }

// Every texel of a picture's lettering lies in the rectangles its builder
// reports, and each line's rectangle holds some of them: the check measures
// what the picture shows.
// A list window's highlighted line shows the picture through it: over a
// bright patch the patch reads as a text cursor on the line's words. The
// tavern's lamps lie clear of its menu, wherever the menu rests, and of
// every tavern's people list.
TEST(DemoWindowCheck, TheTavernsLampsLieClearOfItsListWindows) {
  for (int edition : {1, 2}) {
    SCOPED_TRACE(edition);
    int lists = 0;
    for (const DemoScreen& s : ksdisc::DemoScreens(edition)) {
      if (s.name != "the tavern") continue;
      for (const ksdisc::ScreenWindow& w : s.windows) {
        if (w.name.find("(window 56)") == std::string::npos && w.name.find("(window 57)") == std::string::npos)
          continue;
        ++lists;
        for (const ScreenRect& lamp : ksdisc::DemoTavernLamps())
          EXPECT_FALSE(ksdisc::Overlaps(lamp, w.rect)) << w.name << " lies over the lamp at " << lamp.x << ", " << lamp.y;
      }
    }
    EXPECT_EQ(lists, 2 + 13) << "the menu's two places and the thirteen taverns' people lists";
  }
}

TEST(DemoWindowCheck, PicturesDrawTheirLettersWhereTheirBuildersSay) {
  constexpr int kWidth = 320, kHeight = 240;
  constexpr std::size_t kTexels = 8 + 12 + 512 + 12;  // the TIM's header, palette block, image block header
  for (int edition : {1, 2}) {
    SCOPED_TRACE(edition);
    std::vector<ksdisc::StageFile> files = ksdisc::DemoPictureFiles(edition);
    for (auto* more : {&ksdisc::DemoTownFiles, &ksdisc::DemoTravelFiles})
      for (ksdisc::StageFile& f : more(edition)) files.push_back(std::move(f));
    for (ksdisc::StageFile& f : ksdisc::DemoStoryFiles()) files.push_back(std::move(f));
    int checked = 0;
    for (const ksdisc::StageFile& f : files) {
      std::vector<ScreenRect> rects;
      for (const PictureWords& w : ksdisc::DemoLettering(edition))
        if (w.file == f.row) rects.push_back(w.rect);
      if (rects.empty() || f.bytes.size() != kTexels + static_cast<std::size_t>(kWidth) * kHeight) continue;
      SCOPED_TRACE(f.row);
      ++checked;
      std::vector<int> inked(rects.size(), 0);
      int stray = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          if (!LetteringTexel(f.bytes[kTexels + static_cast<std::size_t>(y) * kWidth + x])) continue;
          bool inside = false;
          for (std::size_t r = 0; r < rects.size(); ++r)
            if (ksdisc::Overlaps(rects[r], {x, y, 1, 1})) inside = true, ++inked[r];
          stray += !inside;
        }
      EXPECT_EQ(stray, 0) << "lettering texels outside the reported rectangles";
      for (std::size_t r = 0; r < rects.size(); ++r) EXPECT_GT(inked[r], 0) << "line " << r << " draws nothing";
    }
    // The title, the endings, the town, shop and item pictures, the travel
    // maps, the taverns and the dojo.
    EXPECT_EQ(checked, 1 + 3 + 10 + 10 + 1 + 25 + 10 + 1);
  }
}

}  // namespace
