#include "tools/discbuilder/demo_movies.h"

#include <cstdio>

#include <map>
#include <string>
#include <utility>

#include "tools/discbuilder/demo_hdpack.h"
#include "tools/discbuilder/demo_pictures.h"
#include "tools/discbuilder/disc_builder.h"
#include "tools/discbuilder/streams.h"
#include "tools/discbuilder/xa_audio.h"
#include "tools/hdpack/hdpack_writer.h"
#include "tools/mdec/mdec_encode.h"
#include "tools/mdec/movie_file.h"

#define KS_EDITION_US 1
#include "logic/flow/movie_state.h"

namespace ksdisc {

namespace {

constexpr std::uint32_t kDemoVideoPerAudio = 8;
constexpr int kConfirmAtEnd = 2;  // a movie row's end mode: the end waits for circle or cross
// Sectors the XA pump reads from a movie's start when nothing takes its
// audio (no sound device) before it gives the stream up.
constexpr std::uint32_t kDemoPumpSectors = 4500;

struct Row {
  int tableRow;
  std::uint32_t sector;
  int frames;
};
// The movie table's rows 0-3 and the two after the last battle, 9 and 10
// (a test checks them against the table).
constexpr Row kUsRows[kDemoMovieRows] = {{0, 130541, 143},  {1, 131973, 475},  {2, 136728, 2536},
                                         {3, 213362, 182},  {9, 224288, 1494}, {10, 239244, 4323}};
constexpr Row kJpRows[kDemoMovieRows] = {{0, 127253, 168},  {1, 128933, 475},  {2, 133688, 2535},
                                         {3, 159279, 182},  {9, 221068, 1934}, {10, 240430, 4323}};

const Row& RowOf(int edition, int row) { return (edition == 2 ? kJpRows : kUsRows)[row]; }

// 3 x 5 digits, top row first, bit 2 = left column.
constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

void Fill(std::vector<std::uint8_t>& rgb, int w, int h, int x0, int y0, int bw, int bh, const std::uint8_t c[3]) {
  for (int y = y0 < 0 ? 0 : y0; y < y0 + bh && y < h; ++y)
    for (int x = x0 < 0 ? 0 : x0; x < x0 + bw && x < w; ++x)
      for (int k = 0; k < 3; ++k) rgb[(static_cast<std::size_t>(y) * w + x) * 3 + k] = c[k];
}

// The frame number's cell: a fortieth of the picture's height.
int CounterCell(int h) { return h / 40 > 1 ? h / 40 : 1; }

// The shaded box behind a number of `digits` digits drawn from (x, y).
ScreenRect CounterBox(int x, int y, int cell, int digits) { return {x - cell, y - cell, digits * 4 * cell + cell, 7 * cell}; }

void DrawNumber(std::vector<std::uint8_t>& rgb, int w, int h, int x, int y, int cell, int n) {
  const std::string s = std::to_string(n);
  const std::uint8_t ink[3] = {250, 250, 250}, shade[3] = {10, 10, 10};
  const ScreenRect box = CounterBox(x, y, cell, static_cast<int>(s.size()));
  Fill(rgb, w, h, box.x, box.y, box.w, box.h, shade);
  for (std::size_t i = 0; i < s.size(); ++i)
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 3; ++c)
        if (kDigits[s[i] - '0'][r] >> (2 - c) & 1)
          Fill(rgb, w, h, x + (static_cast<int>(i) * 4 + c) * cell, y + r * cell, cell, cell, ink);
}

}  // namespace

ScreenRect DemoMovieCounterBox(int frame) {
  const int cell = CounterCell(kDemoMovieHeight);
  return CounterBox(2 * cell, 2 * cell, cell, static_cast<int>(std::to_string(frame).size()));
}

std::uint32_t DemoMovieFirstSector(int edition, int row) { return RowOf(edition, row).sector; }
int DemoMovieFrames(int edition, int row) { return RowOf(edition, row).frames; }
int DemoMovieTableRow(int row) { return RowOf(1, row).tableRow; }

std::vector<std::uint8_t> DemoMoviePicture(int row, int frame, int w, int h) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  // Diagonal bands in the row's colour, sliding by a few pixels per frame.
  static constexpr std::uint8_t kTint[kDemoMovieRows][3] = {{60, 90, 200},  {200, 80, 60},  {60, 170, 90},
                                                            {170, 150, 60}, {150, 70, 170}, {70, 160, 170}};
  const std::uint8_t* tint = kTint[row % kDemoMovieRows];
  const int band = w / 8 > 0 ? w / 8 : 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool light = ((x + y + frame * (w / 80 + 1)) / band) % 2 == 0;
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(light ? tint[k] : tint[k] / 3);
    }
  // A white square that travels left to right.
  const int side = h / 6;
  const std::uint8_t white[3] = {235, 235, 235};
  Fill(rgb, w, h, (frame * (w / 64 + 1)) % (w + side) - side, h / 2 - side / 2, side, side, white);
  // The movie frame number, large, top left.
  const int cell = CounterCell(h);
  DrawNumber(rgb, w, h, 2 * cell, 2 * cell, cell, frame);
  // A movie whose end waits for a confirm holds its last picture: it says
  // which buttons go on (the keyboard's keys for them; START skips only
  // while the movie plays).
  if (us::MovieTable[DemoMovieTableRow(row)].endMode == kConfirmAtEnd) {
    const int scale = h / 120 > 1 ? h / 120 : 1;
    const std::uint8_t ink[3] = {250, 250, 250};
    DemoPictureWords(&rgb, w, h, "CIRCLE OR CROSS GOES ON", w / 2, h - 40 * scale, scale, ink);
    DemoPictureWords(&rgb, w, h, "KEYS D OR S", w / 2, h - 26 * scale, scale, ink);
  }
  return rgb;
}

std::vector<std::uint8_t> DemoMovieFrame(int row, int frame) {
  const auto rgb = DemoMoviePicture(row, frame, kDemoMovieWidth, kDemoMovieHeight);
  // Version 3 (differential DC) at a scale that keeps a frame near 10 KiB;
  // coarser when a frame would not fit its 16 sectors.
  constexpr std::size_t kMaxBytes = 16 * kVideoChunkBytes;
  std::vector<std::uint8_t> f;
  for (int q = 8; q <= 63; q += 8) {
    f = ksmdec::EncodePicture(rgb.data(), kDemoMovieWidth, kDemoMovieHeight, q, 3);
    if (f.size() <= kMaxBytes) break;
  }
  return f;
}

void PutDemoMovieStreams(int edition, DiscBuilder* disc, int maxFrames) {
  // Both editions show the same pictures: encode each once per run.
  static std::map<std::pair<int, int>, std::vector<std::uint8_t>> cache;
  for (int row = 0; row < kDemoMovieRows; ++row) {
    std::uint32_t lba = DemoMovieFirstSector(edition, row);
    // The stream must end before the next movie that starts after it.
    std::uint32_t end = 0xFFFFFFFFu;
    for (int other = 0; other < kDemoMovieRows; ++other) {
      const std::uint32_t s = DemoMovieFirstSector(edition, other);
      if (s > lba && s < end) end = s;
    }
    const std::uint32_t start = lba;
    std::uint32_t sinceAudio = 0;
    // Each movie's sound is a tone of its own, continuous from sector to sector.
    const double toneHz = 330.0 + 110.0 * row;
    std::uint64_t audioFrames = 0;
    std::uint8_t groups[kXaSoundBytes];
    const int frames = DemoMovieFrames(edition, row) < maxFrames ? DemoMovieFrames(edition, row) : maxFrames;
    for (int n = 1; n <= frames; ++n) {
      auto it = cache.find({row, n});
      if (it == cache.end()) it = cache.emplace(std::make_pair(row, n), DemoMovieFrame(row, n)).first;
      std::vector<std::uint8_t> bytes = it->second;
      const auto chunks = static_cast<std::uint16_t>((bytes.size() + kVideoChunkBytes - 1) / kVideoChunkBytes);
      if (lba + chunks + chunks / kDemoVideoPerAudio + 2 >= end) break;
      bytes.resize(chunks * kVideoChunkBytes, 0);
      for (std::uint16_t k = 0; k < chunks; ++k) {
        VideoSector v;
        v.frame = n;
        v.chunk = k;
        v.chunks = chunks;
        v.width = kDemoMovieWidth;
        v.height = kDemoMovieHeight;
        v.payload = bytes.data() + static_cast<std::size_t>(k) * kVideoChunkBytes;
        PutVideoSector(disc, lba++, v);
        // The movie's sound: audio sectors between the video sectors.
        if (++sinceAudio == kDemoVideoPerAudio) {
          const std::vector<std::int16_t> pcm = XaToneSector(toneHz, kXaCodingStereo, audioFrames, 6000.0);
          EncodeXaGroups(pcm.data(), kXaCodingStereo, groups);
          PutXaSector(disc, lba++, 1, 0, kXaCodingStereo, groups);
          audioFrames += XaSectorSamples(kXaCodingStereo) / 2;
          sinceAudio = 0;
        }
      }
    }
    // The stream ends in a video sector of frame 0, below every frame of the
    // movie: the reader takes the frame number going back as the movie's
    // end (the movie then ends with its last picture, whatever its row's
    // frame limit) and never scans on through sectors the demo disc lacks.
    static const std::uint8_t kNoData[kVideoChunkBytes] = {};
    VideoSector stop;
    stop.payload = kNoData;
    stop.frame = 0;
    stop.chunk = 1;
    stop.chunks = 2;
    PutVideoSector(disc, lba++, stop);
    // Whole sectors up to where the XA pump may read without a sound device
    // (or up to the next movie, whose stream goes on from there).
    static const std::uint8_t kZeros[kSectorDataSize] = {};
    const std::uint32_t pumped = start + kDemoPumpSectors < end ? start + kDemoPumpSectors : end;
    while (lba < pumped) disc->PutData(lba++, kZeros, sizeof kZeros);
  }
}

std::vector<DemoCue> DemoCues(int edition) {
  if (edition == 2) return {};
  const int frames = DemoMovieFrames(edition, 0);
  return {{1, 40, {16, 196, 288, 32}, {"SYNTHETIC DEMO SUBTITLE"}},
          {41, 90, {16, 188, 288, 40}, {"MOVIE FRAMES COUNT FROM 1", "ONE EVERY FOUR GAME FRAMES"}},
          // At the top, right of the frame counter: the last picture holds
          // the buttons' words at the foot.
          {91, frames, {96, 12, 216, 32}, {"THE LAST CUE OF THE MOVIE"}}};
}

bool WriteDemoMovieExtras(const std::string& dir, const std::vector<Release>& releases, std::string* err,
                          int hdPictures) {
  const std::string subs = dir + "/" + kDemoSubtitlesDir;
  if (!MakeDirs(subs)) {
    if (err) *err = "cannot create folders under " + dir;
    return false;
  }
  bool done[3] = {false, false, false};
  for (Release r : releases) {
    const int edition = r == Release::Japan ? 2 : 1;
    if (done[edition]) continue;
    done[edition] = true;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", DemoMovieFirstSector(edition, 0));
    const int frames = DemoMovieFrames(edition, 0);

    const std::vector<DemoCue> cues = DemoCues(edition);
    const std::string cuePath = subs + "/" + hex + ".txt";
    if (!cues.empty()) {
      std::string text = std::string("# SYNTHETIC TEST DATA written by ks-mkdisc -- not the game's data\nlba ") + hex + "\n";
      for (const DemoCue& c : cues) {
        text += "cue " + std::to_string(c.start) + " " + std::to_string(c.end);
        for (int v : c.box) text += " " + std::to_string(v);
        text += "\n";
        for (const std::string& line : c.lines) text += "text " + line + "\n";
        text += "end\n";
      }
      if (!WriteWholeFile(cuePath, text.data(), text.size(), err)) return false;
    }

    // The HD movie: twice the console's size, one picture per movie frame.
    std::vector<ksmdec::Picture> pictures;
    const int count = hdPictures > 0 && hdPictures < frames ? hdPictures : frames;
    for (int n = 1; n <= count; ++n) pictures.push_back({640, 480, DemoMoviePicture(0, n, 640, 480)});
    ksmdec::MovieSpec spec;
    spec.bitRate = 1500000;
    const std::string pack = DemoHdPackDir(dir, edition);
    if (!MakeDirs(pack + "/videos")) {
      if (err) *err = "cannot create " + pack + "/videos";
      return false;
    }
    if (!ksmdec::WriteMovie(pack + "/videos/" + hex + ".mp4", spec, pictures, err)) return false;
    if (!kshdpack::WriteManifest(pack, DemoHdPackSerial(edition), err)) return false;
  }
  return true;
}

}  // namespace ksdisc
