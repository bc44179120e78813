/*
 * Checks one edition's demo data against where its screens put their windows: the preset sprites'
 * widths against their composed frames, each picture's lettering against its picture's edges and
 * the windows of every screen that shows it, and the boxes of each page or battle group against
 * each other. Edition 2 takes the jp side, any other the us side. JoinByName folds caller-given
 * windows, pages or boxes into those lists by name. Each check returns its first fault as text, or
 * an empty string when there is none.
 */
#include "tools/discbuilder/demo_window_check.h"

#include <algorithm>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_story.h"
#include "tools/discbuilder/demo_town.h"
#include "tools/discbuilder/demo_travel.h"
#include "tools/discbuilder/tim_writer.h"

namespace ksdisc {

namespace {

// Lettering must lie wholly within this 320 x 240 area, or CheckLettering reports it as running
// off the picture.
constexpr int kPictureWidth = 320, kPictureHeight = 240;

std::string Describe(const ScreenRect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.w) + " x " +
         std::to_string(r.h);
}

// Each line of each picture becomes one entry, its rectangle taken from PictureLineRect.
void AddWords(const std::vector<PictureLettering>& pictures, std::vector<PictureWords>* out) {
  for (const PictureLettering& p : pictures)
    for (const PictureLine& line : p.lines) out->push_back({p.file, line.text, PictureLineRect(line)});
}

// Adds each of `extra`'s windows, boxes or pages (the lists `parts` names)
// to the item of `into` of the same name, or `extra` as an item of its own.
template <typename Item, typename... Parts>
void JoinByName(std::vector<Item>* into, const std::vector<Item>& extra, std::vector<Parts> Item::*... parts) {
  for (const Item& e : extra) {
    bool joined = false;
    // There is no break, so an extra item is joined to every item that shares its name, not only
    // the first.
    for (Item& item : *into)
      if (item.name == e.name) {
        ((item.*parts).insert((item.*parts).end(), (e.*parts).begin(), (e.*parts).end()), ...);
        joined = true;
      }
    if (!joined) into->push_back(e);
  }
}

// The first two boxes of `page` that overlap and that its pairs do not
// name, in either order: their indexes, or -1.
std::pair<int, int> FirstOverlap(const ScreenPage& page) {
  // Pairs are tried with i ascending, then j, so (0, 2) is found before (1, 2).
  for (std::size_t i = 0; i < page.boxes.size(); ++i)
    for (std::size_t j = i + 1; j < page.boxes.size(); ++j) {
      const PageBox& a = page.boxes[i];
      const PageBox& b = page.boxes[j];
      if (!Overlaps(a.frame, b.frame)) continue;
      const auto pairs = [&](const std::pair<std::string, std::string>& o) {
        return (o.first == a.name && o.second == b.name) || (o.first == b.name && o.second == a.name);
      };
      // A pair listed in the page's overlaps excuses the overlap in either order.
      if (std::none_of(page.overlaps.begin(), page.overlaps.end(), pairs))
        return {static_cast<int>(i), static_cast<int>(j)};
    }
  return {-1, -1};
}

}  // namespace

std::vector<DemoScreen> DemoScreens(int edition) { return edition == 2 ? jp::DemoScreens() : us::DemoScreens(); }

std::vector<PictureWords> DemoLettering(int edition) {
  std::vector<PictureWords> words;
  AddWords(DemoTitleLettering(edition), &words);
  int save[4];
  // The save screen's label does not come from a lettering builder, so LabelPlace works out its x,
  // y, width and height for a 320 x 240 picture.
  LabelPlace(kPictureWidth, kPictureHeight, kDemoSaveScreenLabel, save);
  words.push_back({kDemoSaveScreenPicture, kDemoSaveScreenLabel, {save[0], save[1], save[2], save[3]}});
  AddWords(DemoEndingLettering(), &words);
  AddWords(DemoTownLettering(), &words);
  AddWords(DemoTravelLettering(), &words);
  return words;
}

std::string CheckLettering(const std::vector<DemoScreen>& screens, const std::vector<PictureWords>& words,
                           int edition) {
  const std::string in = std::string(", ") + DemoEditionName(edition) + " edition";
  for (const PictureWords& w : words) {
    const std::string what = "picture " + std::to_string(w.file) + ": \"" + w.text + "\" at " + Describe(w.rect);
    const ScreenRect picture{0, 0, kPictureWidth, kPictureHeight};
    if (w.rect.x < 0 || w.rect.y < 0 || w.rect.x + w.rect.w > kPictureWidth || w.rect.y + w.rect.h > kPictureHeight ||
        !Overlaps(w.rect, picture))
      return what + " runs off the picture" + in;
    bool shown = false;
    for (const DemoScreen& s : screens) {
      // A screen shows every picture from firstPicture to lastPicture inclusive; a screen covering
      // 310..334 shows picture 320.
      if (w.file < s.firstPicture || w.file > s.lastPicture) continue;
      shown = true;
      for (const ScreenWindow& win : s.windows)
        if ((win.picture == 0 || win.picture == w.file) && Overlaps(w.rect, win.rect))
          return what + " lies under " + win.name + " of " + s.name + " at " + Describe(win.rect) + in;
    }
    // Lettering on a picture that no listed screen shows is itself a fault.
    if (!shown) return what + ": no screen the check knows shows the picture" + in;
  }
  return "";
}

std::string CheckPages(const std::vector<DemoScreen>& screens, int edition) {
  for (const DemoScreen& s : screens)
    for (const ScreenPage& p : s.pages) {
      const auto [i, j] = FirstOverlap(p);
      if (i < 0) continue;
      const PageBox& a = p.boxes[static_cast<std::size_t>(i)];
      const PageBox& b = p.boxes[static_cast<std::size_t>(j)];
      return a.name + " at " + Describe(a.frame) + " and " + b.name + " at " + Describe(b.frame) +
             " lie one over the other on " + p.name + " of " + s.name + ", " + DemoEditionName(edition) + " edition";
    }
  return "";
}

std::string CheckPresetSprites(const std::vector<PresetFrame>& frames, const std::vector<std::uint8_t>& spriteRects,
                               int edition) {
  for (const PresetFrame& f : frames) {
    // The SpriteRect record holds four bytes per sprite, with the width at offset 2, so sprite 5's
    // width is byte 22.
    const std::size_t at = 4 * static_cast<std::size_t>(f.sprite) + 2;
    // A sprite past the end of the record reads as 0 wide, which fails unless its frame is also 0.
    const int w = at < spriteRects.size() ? spriteRects[at] : 0;
    if (w == f.width) continue;
    return "window " + std::to_string(f.window) + "'s sprite (" + std::to_string(f.sprite) + ") is " + std::to_string(w) + " pixels wide, its frame " + std::to_string(f.width) + ", " +
           DemoEditionName(edition) + " edition";
  }
  return "";
}

bool CheckDemoWindows(int edition, const std::vector<DemoScreen>& extra, std::string* err) {
  const std::string sprites = CheckPresetSprites(edition == 2 ? jp::PresetFrames() : us::PresetFrames(),
                                                 DemoRecord("SpriteRect", edition), edition);
  // The sprite check runs first, and its fault returns before any screens are built.
  if (!sprites.empty()) {
    if (err) *err = sprites;
    return false;
  }
  std::vector<DemoScreen> screens = DemoScreens(edition);
  JoinByName(&screens, extra, &DemoScreen::windows, &DemoScreen::pages);
  std::string fault = CheckLettering(screens, DemoLettering(edition), edition);
  // Pages are checked only when the lettering passes, so err never holds more than the first
  // fault.
  if (fault.empty()) fault = CheckPages(screens, edition);
  // err may be null; the result is still given by the return value.
  if (!fault.empty() && err) *err = fault;
  return fault.empty();
}

std::string CheckBoxesApart(const std::vector<BoxGroup>& groups, int edition) {
  for (const BoxGroup& g : groups) {
    const auto [a, b] = FirstOverlap(g);
    if (a < 0) continue;
    const PageBox& one = g.boxes[static_cast<std::size_t>(a)];
    const PageBox& other = g.boxes[static_cast<std::size_t>(b)];
    // The box with the higher index is named as lying over the one with the lower index.
    return other.name + " at " + Describe(other.frame) + " lies over " + one.name + " at " + Describe(one.frame) +
           " in " + g.name + ", " + DemoEditionName(edition) + " edition";
  }
  return "";
}

bool CheckDemoBoxes(int edition, const std::vector<BoxGroup>& extra, std::string* err) {
  std::vector<BoxGroup> groups = edition == 2 ? jp::DemoBoxGroups() : us::DemoBoxGroups();
  JoinByName(&groups, extra, &BoxGroup::boxes);
  const std::string fault = CheckBoxesApart(groups, edition);
  if (!fault.empty() && err) *err = fault;
  return fault.empty();
}

}  // namespace ksdisc
