// The text window under any message (with "#" substitutions into a string
// table that names itself): it reads nothing past the text's zero, writes
// only inside video memory and, while the player keeps pressing, types,
// pages and closes within a bounded number of frames, in every layout,
// speed and frame rate. Included once per edition by fuzz_text_window*.cpp,
// after the edition's macro.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/start/pad.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/text/messages.h"
#include "logic/text/text_tables.h"
#include "logic/text/text_window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace KS_EDITION_NS;
  if (size < 3) return 0;
  static const char* kEntries[] = {"#1", "AB#2", "\x82\x60", "##", "#100", "\x82", "$W\nX", "$T9"};
  for (std::size_t i = 0; i < STRING_TABLE_SIZE; ++i) gStringTable[i] = kEntries[i % 8];
  ClearAllObjects();
  std::memset(&gState, 0, sizeof gState);
  gState.textSpeed = data[0] & 7;
  gState.frameRateMode = data[0] & 8 ? 2 : 0;
  const int layout = data[1] % 8;  // 0 and 7 have no text area
  const std::uint8_t presses = data[2];
  // Exactly sized: a read past the zero leaves the buffer.
  std::vector<char> text(data + 3, data + size);
  text.push_back('\0');
  gMessageTable.entry[0] = text.data();
  gState.messageTable = gMessageTable.entry;
  gPrimBuffer = &PrimBuffer[0];
  OpenTextWindow(layout, 0, 256);
  const std::size_t limit = 16 * (size + 16);
  for (std::size_t frame = 0; frame < limit; ++frame) {
    // Every other frame a press, cross or circle as the input's bits say.
    const bool press = frame % 2 == 1;
    const u32 button = presses >> (frame / 2 % 8) & 1 ? PAD_CROSS : PAD_CIRCLE;
    gPadPressed = gPadHeld = press ? button : 0;
    gPrimCount = 0;
    RunObjects();
    if (IsTextDone()) {
      gMessageTable.entry[0] = nullptr;
      return 0;
    }
  }
  std::abort();  // a window that never closed under the player's presses
}
