#include "tools/discbuilder/demo_window_check.h"

#include <algorithm>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_story.h"
#include "tools/discbuilder/demo_town.h"
#include "tools/discbuilder/demo_travel.h"
#include "tools/discbuilder/tim_writer.h"

namespace ksdisc {

namespace {

constexpr int kPictureWidth = 320, kPictureHeight = 240;

std::string Describe(const ScreenRect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.w) + " x " +
         std::to_string(r.h);
}

void AddWords(const std::vector<PictureLettering>& pictures, std::vector<PictureWords>* out) {
  for (const PictureLettering& p : pictures)
    for (const PictureLine& line : p.lines) out->push_back({p.file, line.text, PictureLineRect(line)});
}

}  // namespace

std::vector<DemoScreen> DemoScreens(int edition) { return edition == 2 ? jp::DemoScreens() : us::DemoScreens(); }

std::vector<PictureWords> DemoLettering(int edition) {
  std::vector<PictureWords> words;
  AddWords(DemoTitleLettering(edition), &words);
  int save[4];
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
      if (w.file < s.firstPicture || w.file > s.lastPicture) continue;
      shown = true;
      for (const ScreenWindow& win : s.windows)
        if ((win.picture == 0 || win.picture == w.file) && Overlaps(w.rect, win.rect))
          return what + " lies under " + win.name + " of " + s.name + " at " + Describe(win.rect) + in;
    }
    if (!shown) return what + ": no screen the check knows shows the picture" + in;
  }
  return "";
}

std::string CheckPages(const std::vector<DemoScreen>& screens, int edition) {
  for (const DemoScreen& s : screens)
    for (const ScreenPage& p : s.pages)
      for (std::size_t i = 0; i < p.boxes.size(); ++i)
        for (std::size_t j = i + 1; j < p.boxes.size(); ++j) {
          const PageBox& a = p.boxes[i];
          const PageBox& b = p.boxes[j];
          if (!Overlaps(a.frame, b.frame)) continue;
          const auto laid = [&](const std::pair<std::string, std::string>& o) {
            return (o.first == a.name && o.second == b.name) || (o.first == b.name && o.second == a.name);
          };
          if (std::any_of(p.overlaps.begin(), p.overlaps.end(), laid)) continue;
          return a.name + " at " + Describe(a.frame) + " and " + b.name + " at " + Describe(b.frame) +
                 " lie one over the other on " + p.name + " of " + s.name + ", " + DemoEditionName(edition) +
                 " edition";
        }
  return "";
}

std::string CheckPresetSprites(const std::vector<PresetFrame>& frames, const std::vector<std::uint8_t>& spriteRects,
                               int edition) {
  for (const PresetFrame& f : frames) {
    const std::size_t at = 4 * static_cast<std::size_t>(f.sprite) + 2;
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
  if (!sprites.empty()) {
    if (err) *err = sprites;
    return false;
  }
  std::vector<DemoScreen> screens = DemoScreens(edition);
  for (const DemoScreen& e : extra) {
    bool joined = false;
    for (DemoScreen& s : screens)
      if (s.name == e.name) {
        s.windows.insert(s.windows.end(), e.windows.begin(), e.windows.end());
        s.pages.insert(s.pages.end(), e.pages.begin(), e.pages.end());
        joined = true;
      }
    if (!joined) screens.push_back(e);
  }
  std::string fault = CheckLettering(screens, DemoLettering(edition), edition);
  if (fault.empty()) fault = CheckPages(screens, edition);
  if (!fault.empty() && err) *err = fault;
  return fault.empty();
}

}  // namespace ksdisc
