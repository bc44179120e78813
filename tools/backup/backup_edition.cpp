// The edition side of ks-backup: the save folder of the deployment, then the
// commands through the archive calls, each line printed as it is known.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/edition.h"
#include "host/balance/tactical_mode.h"
#include "host/platform/platform.h"
#include "host/start/card.h"
#include "pc/menu/save_backup.h"
#include "tools/backup/backup_tool.h"

namespace KS_EDITION_NS {

namespace {

// A name as given, on one line: control bytes shown as '?'.
std::string Printable(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

// "VERB NAME", and when the file is in place but not made durable ", " and
// the reason: that run is no plain success.
bool Done(const char* verb, const char* name, s32 result, const BackupFault& why) {
  if (result == BACKUP_NOT_DURABLE) {
    std::printf("%s %s, %s\n", verb, name, why.reason);
    return false;
  }
  std::printf("%s %s\n", verb, name);
  return true;
}

bool RunCommand(const ksbackup::Command& c) {
  BackupFault why{};
  const std::string name = Printable(c.name);
  if (c.verb == "create") {
    char created[BACKUP_NAME_SIZE];
    const s32 done = SaveBackupCreate(created, &why);
    if (!done) {
      std::printf("failed: %s\n", why.reason);
      return false;
    }
    return Done("created", created, done, why);
  }
  if (c.verb == "list") {
    BackupEntry* entries = nullptr;
    const s32 count = SaveBackupList(&entries, &why);
    if (count < 0) {
      std::printf("failed: %s\n", why.reason);
      return false;
    }
    std::printf("count %d\n", count);
    for (s32 i = 0; i < count; ++i)
      std::printf("backup %s \"%s\" %s\n", entries[i].name, entries[i].dateText,
                  entries[i].sameAsLive ? "same" : "differs");
    std::free(entries);
    return true;
  }
  if (c.verb == "restore" || c.verb == "delete") {
    const bool restore = c.verb == "restore";
    const s32 done = restore ? SaveBackupRestore(c.name.c_str(), &why) : SaveBackupDelete(c.name.c_str(), &why);
    if (!done) {
      std::printf("refused %s: %s\n", name.c_str(), why.reason);
      return false;
    }
    return Done(restore ? "restored" : "deleted", name.c_str(), done, why);
  }
  SaveInspectSlots slots{};
  if (!PC_SaveInspect(c.name.c_str(), &slots, &why)) {
    std::printf("invalid %s: %s\n", name.c_str(), why.reason);
    return false;
  }
  for (int k = 0; k < BACKUP_SLOTS; ++k) {
    if (slots.used[k]) std::printf("slot %d \"%s\"\n", k + 1, slots.captions[k]);
    else std::printf("slot %d empty\n", k + 1);
  }
  return true;
}

}  // namespace

int RunBackupTool(const ksbackup::Args& args) {
  platform::SetEnv("KS_DEPLOY_DIR", args.dir.c_str());
  gTacticalMode = args.options.tactical ? 1 : 0;
  // The deployment's own save folder, made before the counting starts.
  const std::string folder = args.dir + "/" + (args.options.tactical ? "saves_tactical" : "saves");
  if (platform::MakeDir(folder.c_str()) != 0 || folder != PC_CardSaveDir()) {
    std::fprintf(stderr, "ks-backup: cannot use the save folder %s\n", folder.c_str());
    return 1;
  }
  kstools::FileFaults faults(args.options.fault, args.options.faultAt);
  int status = 0;
  for (const ksbackup::Command& c : args.commands) {
    if (!RunCommand(c)) status = 1;
    std::fflush(stdout);
  }
  return status;
}

}  // namespace KS_EDITION_NS
