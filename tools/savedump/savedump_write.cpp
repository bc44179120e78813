// The edition side of ks-savedump write: the game of one story slot loaded
// as the load screen leaves it, then saved into another slot as the save
// screen saves it (the directory with the slot's new caption, then the
// slot), each file operation of that write counted from the first.
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "host/balance/tactical_mode.h"
#include "host/platform/platform.h"
#include "host/start/card.h"
#include "logic/saves/card_layer.h"
#include "logic/saves/save_areas.h"
#include "logic/units/save_file.h"
#include "tools/savedump/savedump_write.h"

namespace KS_EDITION_NS {

int RunSaveWrite(const kssavedump::WriteArgs& args) {
  platform::SetEnv("KS_DEPLOY_DIR", args.dir.c_str());
  gTacticalMode = args.options.tactical ? 1 : 0;
  PointSaveAreas();
  OpenCardEvents();
  s32 r = LoadSaveDirectory();
  if (r != CARD_OK) {
    std::printf("failed: the directory cannot be read (card result %d)\n", r);
    return 1;
  }
  r = ReadSaveSlot(args.from, gSaveBlock);
  if (r != CARD_OK) {
    std::printf("failed: slot %d cannot be read (card result %d)\n", args.from, r);
    return 1;
  }
  UnpackSaveData();
  SaveDirectory before;
  std::memcpy(&before, DirectoryArea(), sizeof before);
  SaveSlotCaption(args.slot);
  DirectoryArea()->slotUsed[args.slot] = 1;
  PC_CardTakeNotDurable();
  {
    kstools::FileFaults faults(args.options.fault, args.options.faultAt);
    r = StoreDirectoryThenSave(args.slot, before);
  }
  if (r != CARD_OK) {
    std::printf("failed: card result %d\n", r);
    return 1;
  }
  if (PC_CardTakeNotDurable()) {
    std::printf("saved slot %d, not made durable\n", args.slot);
    return 1;
  }
  std::printf("saved slot %d\n", args.slot);
  return 0;
}

}  // namespace KS_EDITION_NS
