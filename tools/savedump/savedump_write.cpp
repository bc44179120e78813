// The edition side of ks-savedump write: the game of one story slot loaded
// as the load screen leaves it, then saved as the save screen saves it: into
// another story slot (the directory with the slot's new caption, then the
// slot) or, in the deployment's battle, as the in-battle save (the
// directory marking it, then slot 3 and the battle block); each file
// operation of that write counted from the first.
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
  const bool inBattle = args.slot < 0;
  // The battle as the load screen resumes it; the game of slot FROM is then
  // the one the battle began from.
  if (inBattle && (r = LoadBattleSave()) != CARD_OK) {
    std::printf("failed: the in-battle save cannot be read (card result %d)\n", r);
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
  if (inBattle) {
    KeepBattleStartBlock();
    DirectoryArea()->inBattle = 1;
  } else {
    SaveSlotCaption(args.slot);
    DirectoryArea()->slotUsed[args.slot] = 1;
  }
  PC_CardTakeNotDurable();
  {
    kstools::FileFaults faults(args.options.fault, args.options.faultAt);
    r = StoreDirectoryThenSave(args.slot, before);
  }
  if (r != CARD_OK) {
    std::printf("failed: card result %d\n", r);
    return 1;
  }
  char what[32];
  if (inBattle) std::snprintf(what, sizeof what, "the in-battle save");
  else std::snprintf(what, sizeof what, "slot %d", args.slot);
  if (PC_CardTakeNotDurable()) {
    std::printf("saved %s, not made durable\n", what);
    return 1;
  }
  std::printf("saved %s\n", what);
  return 0;
}

}  // namespace KS_EDITION_NS
