// The demo discs' battle content: the five sprite banks (files 202-206),
// the battle message files of maps 8, 10 and 12, and the data files' unit
// types, line-ups of maps 8, 10 and 12, placements and per-sprite tables.
// Synthetic, except the unit-type rows the game's own rules fix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tools/discbuilder/demo_stage.h"

namespace ksdisc {

// The sprite banks' files, bank 0 first, and the bytes of one record.
inline constexpr int kDemoSpriteBankFiles[5] = {204, 205, 206, 202, 203};
inline constexpr std::size_t kDemoSpriteRecordBytes = 1536;

// Record n of bank b: sprite id 144 b + n, a face: a 48 x 48 4-bit picture
// of diagonal bands in a colour chosen by the id, every texel opaque, then
// three 16 x 16 pictures (the mouths and eyes).
std::vector<std::uint8_t> BuildSpriteBankFile(int bank);
// The ink of texel (x, y) of overlay k (0 the mouth half open, 1 open, 2
// the eyes closed), the same for every face: the mouth or the closed eyes
// in the faces' darkest ink, the ink of their bands' gaps, over see-through
// texels. A talking or blinking face keeps its picture round them, and so
// does one whose overlay cells hold another face's overlays (the dojo's
// portraits, which the dojo loads without overlays of their own).
int DemoFaceOverlayInk(int k, int x, int y);
inline constexpr int kDemoFaceOverlayInk = 1;
std::vector<StageFile> DemoBattleFiles(int edition);
// A battle's message file in an edition: its name (message 0), synthetic
// messages 1..12 and the units' talk lines 13..35, broken to the speech box.
std::vector<std::uint8_t> DemoBattleMessageFile(int map, int edition);
// Fills the battle records of a demo data file; other ids are left alone.
void DemoBattleRecord(const std::string& id, std::vector<std::uint8_t>* bytes);

// Line-up row `row` of "gStageLineupTypes" or "gStageLineupParams" (20
// values); a row past the record is left out.
void PutDemoLineupRow(std::vector<std::uint8_t>* bytes, int row, const std::int16_t* values);
// The portraits of a line-up's enemy types (20 values, the first four
// kinds) into row `row` of "SceneSpriteRows", in place of its cast ids and
// step number, so the battle using that row loads its enemies' faces among
// the slots the face boxes search; a row past the record is left out.
void PutDemoFaceRow(std::vector<std::uint8_t>* bytes, int row, const std::int16_t* lineup);
// Map `map`'s list in a placement table of `rowsPerMap` rows a map, ended by
// `end`.
template <std::size_t N, std::size_t W>
void PutDemoMapList(std::vector<std::uint8_t>* bytes, int map, std::size_t rowsPerMap,
                    const std::uint8_t (&rows)[N][W], std::uint8_t end) {
  std::uint8_t* list = bytes->data() + static_cast<std::size_t>(map) * rowsPerMap * W;
  for (std::size_t r = 0; r < N; ++r) std::memcpy(list + r * W, rows[r], W);
  list[N * W] = end;
}

}  // namespace ksdisc
