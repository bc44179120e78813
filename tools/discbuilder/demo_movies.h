// The demo's movies: moving test pictures with the movie frame number drawn
// in, as compressed movie frames for the demo discs' movie streams, a
// subtitle cue folder and a small HD movie for the first opening movie.
// Everything here is synthetic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discbuilder/demo_pictures.h"
#include "tools/discbuilder/disc_builder.h"

namespace ksdisc {

inline constexpr int kDemoMovieRows = 6;
inline constexpr int kDemoMovieWidth = 320;
inline constexpr int kDemoMovieHeight = 240;

// The demo's movies 0..kDemoMovieRows-1 are the movie table's rows 0-3 (the
// opening movies and the first two of the story) and 9 and 10 (after the
// last battle). First sector and frame limit of each in an edition (1
// USA/Asia, 2 Japan), and its row of the movie table.
std::uint32_t DemoMovieFirstSector(int edition, int row);
int DemoMovieFrames(int edition, int row);
int DemoMovieTableRow(int row);

// The shaded box (in kDemoMovieWidth x kDemoMovieHeight units) behind the
// frame number drawn into the test picture of movie frame `frame`: it
// widens with the number's digits.
ScreenRect DemoMovieCounterBox(int frame);
// The test picture of movie frame `frame` (from 1) of a row: RGB24, w x h.
std::vector<std::uint8_t> DemoMoviePicture(int row, int frame, int w, int h);
// The same picture as a compressed movie frame (header and bitstream) at
// kDemoMovieWidth x kDemoMovieHeight.
std::vector<std::uint8_t> DemoMovieFrame(int row, int frame);

// Puts the movie streams of the demo's movies on an edition's demo disc: video
// sectors carrying DemoMovieFrame for frames 1 .. min(frame limit, maxFrames)
// and a video sector of frame 0 after them, where the game ends the movie
// (so a movie ends when its pictures end), an audio sector (a
// tone of 330 + 110 x row Hz) after every eight video sectors, and whole
// sectors after each stream up to 4,500 from its start, all that the XA pump
// reads when no sound device takes the audio.
inline constexpr int kDemoStreamFrames = 160;
void PutDemoMovieStreams(int edition, DiscBuilder* disc, int maxFrames = kDemoStreamFrames);

// The subtitle cues of row 0 in an edition: movie frames, box (320 x 240
// units) and lines. The Japanese edition's subtitle drawer has no glyphs
// (its glyph services answer none, every character a hollow box), so its
// movie has none.
struct DemoCue {
  int start, end;
  int box[4];
  std::vector<std::string> lines;
};
std::vector<DemoCue> DemoCues(int edition);

// Writes <dir>/subtitles/<first sector hex>.txt (the cues of row 0, when the
// edition has any) and the HD
// movie of row 0 as <first sector hex>.mp4 in the videos folder of the
// edition's demo HD pack (rewriting its manifest, which counts the movies),
// for each release's edition: one HD picture per movie frame, or only the
// first `hdPictures` when that is above 0 (tests). False with *err on failure.
bool WriteDemoMovieExtras(const std::string& dir, const std::vector<Release>& releases, std::string* err,
                          int hdPictures = 0);

inline constexpr const char* kDemoSubtitlesDir = "subtitles";

}  // namespace ksdisc
