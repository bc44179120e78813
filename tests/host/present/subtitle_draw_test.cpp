// Movie subtitles drawn over a mid-grey picture: scale, font choice, wrap,
// the slot and row limits, placement, overlap order and the Japanese
// edition's boxes. Without a language pack the wide font is the console's
// full-width glyphs (USA/Asia edition) and the 8 x 9 font is the game's,
// which has no glyph for "$" (nor a full-width form), so "$" is a hollow box
// of known size: 6v x 9v with a border v.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/present/present_buffer.h"
#include "host/present/subtitle_draw.h"

#define SubtitleDraw KS_EDITION_NAME(SubtitleDraw)

namespace KS_EDITION_NS {
namespace {

constexpr u8 kGrey = 128;
constexpr int kInk = 235;

struct Picture {
  int W, H;
  Picture(int w, int h) : W(w), H(h) {
    EXPECT_TRUE(PC_PresentBufferReserve(static_cast<s64>(W) * H * 3));
    std::memset(gPresentBuffer.pixels, kGrey, static_cast<std::size_t>(W) * H * 3);
  }
  const u8* At(int x, int y) const { return gPresentBuffer.pixels + PC_PresentPixelOffset(W, H, x, y); }
  bool Ink(int x, int y) const { return At(x, y)[0] == kInk; }
  int InkCount() const {
    int n = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) n += Ink(x, y);
    return n;
  }
  // Rows of the picture where ink starts after a row without any.
  std::vector<int> InkRowStarts() const {
    std::vector<int> starts;
    bool prev = false;
    for (int y = 0; y < H; ++y) {
      bool any = false;
      for (int x = 0; x < W && !any; ++x) any = Ink(x, y);
      if (any && !prev) starts.push_back(y);
      prev = any;
    }
    return starts;
  }
  // Inked bounding box: left, top, width, height (0s when none).
  std::vector<int> InkBox() const {
    int l = W, t = H, r = -1, b = -1;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (Ink(x, y)) l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    return r < 0 ? std::vector<int>{0, 0, 0, 0} : std::vector<int>{l, t, r - l + 1, b - t + 1};
  }
};

SubtitleCue Cue(s32 x, s32 y, s32 w, s32 h, std::vector<std::string> lines) {
  SubtitleCue c{};
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  c.lineCount = static_cast<s32>(lines.size());
  for (std::size_t i = 0; i < lines.size() && i < SUBTITLE_LINES; ++i) {
    std::strncpy(c.lines[i], lines[i].c_str(), SUBTITLE_LINE_BYTES - 1);
  }
  return c;
}

constexpr int kBoxInk = 24 * 36 - 16 * 28;  // one hollow box at v = 4

TEST(SubtitleDraw, RowsAreAsFarApartAsTheStyleAndScaleSay) {
  struct Case {
    int W, H;
    const char* text;
    int usaStep, japanStep;  // distance between the two rows' first ink
  } cases[] = {
      {1280, 960, "A", 54, 44},  // wide font, v = 3; Japanese: boxes, v = 4
      {1920, 1080, "A", 54, 44},
      {1280, 960, "$", 44, 44},  // no full-width form nor game glyph: style 0, v = 4
      {1920, 1080, "$", 44, 44},
  };
  for (const Case& c : cases) {
    Picture p(c.W, c.H);
    const SubtitleCue cue = Cue(0, 0, 320, 240, {c.text, c.text});
    PC_PresentDrawCue(&cue, c.W, c.H);
    const std::vector<int> starts = p.InkRowStarts();
    ASSERT_EQ(starts.size(), 2u) << c.W << " " << c.text;
    EXPECT_EQ(starts[1] - starts[0], kJapanese ? c.japanStep : c.usaStep) << c.W << " " << c.text;
  }
}

TEST(SubtitleDraw, OneCharacterTheWideFontLacksPutsTheWholeCueInTheSmallFont) {
  Picture p(1280, 960);
  // "(" and ")" have full-width forms but, like "$", no game glyph.
  const SubtitleCue cue = Cue(0, 0, 320, 240, {"()$"});
  PC_PresentDrawCue(&cue, p.W, p.H);
  // Three boxes 24 x 36, advancing 28: 80 wide, centred.
  EXPECT_EQ(p.InkBox(), (std::vector<int>{(1280 - 80) / 2, (960 - 36) / 2, 80, 36}));
  EXPECT_EQ(p.InkCount(), 3 * kBoxInk);
}

TEST(SubtitleDraw, LinesWrapAtSpacesOrBetweenCharacters) {
  struct Case {
    const char* text;
    s32 w;  // box width in 320 units: 4 picture pixels each
    int rows, boxes;
  } cases[] = {
      {"$$ $$ $$", 40, 2, 6},  // limit 136: "$$ $$" and "$$"
      {"$$ $$ $$", 80, 1, 6},
      {"$$$$$$", 40, 2, 6},    // no space: broken after 4
      {"$$", 5, 2, 2},         // narrower than one character: a row each
      {"  $$   ", 80, 1, 2},    // spaces at the ends take no room
  };
  for (const Case& c : cases) {
    Picture p(1280, 960);
    const SubtitleCue cue = Cue(0, 0, c.w, 240, {c.text});
    PC_PresentDrawCue(&cue, p.W, p.H);
    EXPECT_EQ(p.InkRowStarts().size(), static_cast<std::size_t>(c.rows)) << c.text << " " << c.w;
    EXPECT_EQ(p.InkCount(), c.boxes * kBoxInk) << c.text << " " << c.w;
  }
}

TEST(SubtitleDraw, AtMost192CharactersAndEightRowsAreShown) {
  struct Case {
    const char* name;
    s32 w;
    std::vector<std::string> lines;
    int rows, boxes;
  } cases[] = {
      // 44 boxes fit a row of the full width; 240 characters given.
      {"slots", 320, {std::string(60, '$'), std::string(60, '$'), std::string(60, '$'), std::string(60, '$')}, 7, 192},
      {"rows", 8, {"$$$$$", "$$$$$"}, 8, 8},
      {"empty lines leave no gap", 320, {"$", "", "$"}, 2, 2},
  };
  for (const Case& c : cases) {
    Picture p(1280, 960);
    const SubtitleCue cue = Cue(0, 0, c.w, 240, c.lines);
    PC_PresentDrawCue(&cue, p.W, p.H);
    const std::vector<int> starts = p.InkRowStarts();
    EXPECT_EQ(starts.size(), static_cast<std::size_t>(c.rows)) << c.name;
    EXPECT_EQ(p.InkCount(), c.boxes * kBoxInk) << c.name;
    if (starts.size() >= 2) EXPECT_EQ(starts[1] - starts[0], 44) << c.name;
  }
}

TEST(SubtitleDraw, TheBlockIsCentredButNeverStartsAboveTheBox) {
  struct Case {
    s32 y, h;
    std::vector<std::string> lines;
    int top;
  } cases[] = {
      {100, 100, {"$"}, 400 + (400 - 36) / 2},
      {100, 10, {"$", "$"}, 400},  // 80 pixels of text in a 40-pixel box: runs out below
  };
  for (const Case& c : cases) {
    Picture p(1280, 960);
    const SubtitleCue cue = Cue(0, c.y, 320, c.h, c.lines);
    PC_PresentDrawCue(&cue, p.W, p.H);
    EXPECT_EQ(p.InkBox()[1], c.top) << c.h;
    EXPECT_EQ(p.InkCount(), static_cast<int>(c.lines.size()) * kBoxInk) << c.h;
  }
}

TEST(SubtitleDraw, BoxesAreBlackWithOnlyTextInside) {
  for (const SubtitleCue& cue : {Cue(10, 20, 100, 50, {"   "}), Cue(10, 20, 100, 50, {})}) {
    Picture p(1280, 960);
    PC_PresentDrawCue(&cue, p.W, p.H);
    EXPECT_EQ(p.InkCount(), 0);
    EXPECT_EQ(p.At(40, 80)[0], 0);     // the box's first pixel
    EXPECT_EQ(p.At(439, 279)[2], 0);   // its last
    EXPECT_EQ(p.At(440, 280)[0], kGrey);
    EXPECT_EQ(p.At(39, 79)[1], kGrey);
  }
}

TEST(SubtitleDraw, ALaterCueHidesAnEarlierOneWhereTheyOverlap) {
  const SubtitleCue text = Cue(0, 0, 320, 240, {"$"});
  const SubtitleCue cover = Cue(150, 0, 20, 240, {});  // over the centred box
  {
    Picture p(1280, 960);
    PC_PresentDrawCue(&text, p.W, p.H);
    PC_PresentDrawCue(&cover, p.W, p.H);
    EXPECT_EQ(p.InkCount(), 0);
  }
  {
    Picture p(1280, 960);
    PC_PresentDrawCue(&cover, p.W, p.H);
    PC_PresentDrawCue(&text, p.W, p.H);
    EXPECT_EQ(p.InkCount(), kBoxInk);
  }
}

TEST(SubtitleDraw, Utf8IsOneCharacterOnlyWhereTheEditionDecodesIt) {
  Picture p(1280, 960);
  const SubtitleCue cue = Cue(0, 0, 320, 240, {"\xC3\xA9"});  // e acute
  PC_PresentDrawCue(&cue, p.W, p.H);
  EXPECT_EQ(p.InkCount(), (kJapanese ? 2 : 1) * kBoxInk);
}

TEST(SubtitleDraw, InkOutsideThePictureIsDropped) {
  Picture p(320, 240);  // v = 1
  // Six boxes from x 299, y 235 (6 x 9, border 1): the picture cuts them.
  const SubtitleCue cue = Cue(290, 230, 60, 20, {"$$$$$$"});
  PC_PresentDrawCue(&cue, p.W, p.H);  // must not write outside the buffer
  EXPECT_EQ(p.InkBox(), (std::vector<int>{299, 235, 20, 5}));
  EXPECT_LT(p.InkCount(), 6 * (6 * 9 - 4 * 7));
}

}  // namespace
}  // namespace KS_EDITION_NS
