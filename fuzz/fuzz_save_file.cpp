// Save files: any bytes, as either edition's file, through the dump; as the
// USA/Asia edition's file on the card, through the block reads, the
// directory rebuild, the unpacking of the battle block and the captions.
// Nothing may read past the file or the blocks.
#define KS_EDITION_US 1
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_temp.h"
#include "host/start/card.h"
#include "logic/core/disc_loader.h"
#include "logic/flow/main_loop.h"
#include "logic/saves/card_layer.h"
#include "logic/saves/save_areas.h"
#include "logic/saves/save_dump.h"
#include "logic/units/save_file.h"

namespace {

std::string SetUpCard() {
  using namespace us;
  setenv("KS_DEPLOY_DIR", fuzztemp::Folder("ks_fuzz_save").c_str(), 1);
  gSaveBlock = gWorkBuffer + SAVE_BLOCK_AT;
  gBattleBlock = gWorkBuffer + BATTLE_RECORD_AT;
  gSaveDirectory = gWorkBuffer + SAVE_DIRECTORY_AT;
  OpenCardEvents();
  return std::string(PC_CardSaveDir()) + "/" + (kSaveFileName + 5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace us;
  static const std::string path = SetUpCard();
  if (size < 1) return 0;
  const bool japanese = data[0] & 1;
  ++data;
  --size;
  (japanese ? jp::DumpSaveFile : us::DumpSaveFile)(data, size);

  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  if (LoadSaveDirectory() == CARD_OK) {
    for (const auto& caption : DirectoryArea()->captions) {
      char text[CAPTION_SIZE + 1] = {};
      std::memcpy(text, caption, CAPTION_SIZE);
      FormatSlotCaption(text);
    }
  }
  u8 slot[STORY_BLOCK_BYTES];
  char caption[CAPTION_SIZE];
  for (int s = 0; s <= BATTLE_SLOT; ++s)
    if (ReadSaveSlot(s, slot) == CARD_OK) CaptionOfBlock(slot, caption);
  // The battle block unpacked whatever its check word says.
  static u8 block[BATTLE_BLOCK_WRITE];
  std::memset(block, 0, sizeof block);
  const std::size_t at = static_cast<std::size_t>(BATTLE_BLOCK_OFFSET + SAVE_HEADER_SIZE);
  if (size > at) std::memcpy(block, data + at, std::min<std::size_t>(size - at, sizeof block));
  DecodeBattleBlock(block, BattleRecordArea());
  UnpackBattleBlock();
  ReadBattleBlock(BattleRecordArea());
  return 0;
}
