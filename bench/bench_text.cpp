// Text: a 10 KB message file decoded into the table; one 40-character
// menu line printed glyph by glyph (one upload each); the 16-row status
// window composed out of the font sheet; a framed box built and composed;
// the text window's frame that a cross press makes print 64 characters.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/start/pad.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/render/sprite_tables.h"
#include "logic/text/messages.h"
#include "logic/text/printing.h"
#include "logic/text/text_boxes.h"
#include "logic/text/text_window.h"
#include "logic/text/windows.h"

namespace {

using namespace KS_EDITION_NS;

std::vector<u8> StoredFile() {
  std::string plain;
  for (int m = 0; plain.size() < 10000; ++m)
    plain += "\r\nMessage " + std::to_string(m) + " of the benchmark file,\r\nits second line.\r\n";
  plain += "\r\nEND\r\n";
  std::vector<u8> out;
  for (char c : plain) out.push_back(static_cast<u8>(~static_cast<u8>(c)));
  return out;
}

void BM_DecodeMessageFile(benchmark::State& state) {
  const std::vector<u8> stored = StoredFile();
  MessageTable table{};
  for (auto _ : state) {
    DecodeMessageFile(stored.data(), stored.size(), gMessageText, MESSAGE_TEXT_SIZE, &table);
    benchmark::DoNotOptimize(table.entry[1]);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}
BENCHMARK(BM_DecodeMessageFile);

void BM_PrintLine(benchmark::State& state) {
  const char* line = "THE QUICK BROWN FOX JUMPS OVER 12 DOGS.";
  for (auto _ : state) PrintText(8, 20, 40, 2, 0, line, 1);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 39));
}
BENCHMARK(BM_PrintLine);

void BM_ComposeStatusWindow(benchmark::State& state) {
  SpriteRect[WINDOW_SPRITE_BASE + 32] = {0, 0, 232, 138};
  gSpriteTpageIndex[WINDOW_SPRITE_BASE + 32] = 8;
  for (auto _ : state) ComposeWindowText(gWindowTexts[32], WINDOW_SPRITE_BASE + 32);
}
BENCHMARK(BM_ComposeStatusWindow);

void BM_OpenTextBox(benchmark::State& state) {
  for (auto _ : state) OpenTextBox(56, 0, 0, 176, 144, 62, 50, static_cast<int>(state.range(0)), 7);
}
BENCHMARK(BM_OpenTextBox)->Arg(0)->Arg(1);

// Each iteration opens a window on 64 characters in three lines (a line
// holds 26), runs its two quiet frames untimed, then times the frame in
// which a cross press prints all 64.
void BM_TextWindowFrame(benchmark::State& state) {
  static const std::string line = std::string(26, 'A') + "\n" + std::string(26, 'B') + "\n" + std::string(12, 'C');
  gMessageTable.entry[0] = line.c_str();
  gState.messageTable = gMessageTable.entry;
  gPrimBuffer = &PrimBuffer[0];
  for (auto _ : state) {
    state.PauseTiming();
    ClearAllObjects();
    GameObject* w = OpenTextWindow(1, 0, 256);
    gPadPressed = gPadHeld = 0;
    RunTextWindow(w);
    RunTextWindow(w);
    gPadPressed = gPadHeld = PAD_CROSS;
    state.ResumeTiming();
    RunTextWindow(w);
    benchmark::DoNotOptimize(ObjectView<TextWindow>(w)->line);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 64));
}
BENCHMARK(BM_TextWindowFrame);

}  // namespace

BENCHMARK_MAIN();
