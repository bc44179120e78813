// ks-backup: the save backups of a deployment folder, as the options
// overlay's SAVE MANAGEMENT page makes and uses them.
//
//   ks-backup [--edition us|jp] [--tactical] [--fail-at K | --kill-at K | --pause-at K] DIR COMMAND ...
//
// DIR is the deployment folder (its saves, or saves_tactical with
// --tactical). The commands run in order, in one process:
//   create          created NAME | failed: REASON
//   list            count N, then newest first: backup NAME "DATE" same|differs
//                   | failed: REASON
//   restore NAME    restored NAME | refused NAME: REASON
//   delete NAME     deleted NAME | refused NAME: REASON
//   inspect NAME    slot K "CAPTION" | slot K empty, for K = 1..3 | invalid NAME: REASON
// REASON is one line naming what failed. A create or restore whose file is
// in place but whose folder could not be synced prints "created NAME, not
// made durable: REASON" ("restored ..."), which fails the run. --fail-at K
// makes the K-th file operation of the run fail with EIO; --kill-at K ends
// the process with status 9 at the K-th, before doing it; --pause-at K
// waits there, saying "paused at file operation K" on standard error, until
// standard input ends (a test's hold). A restore holds the card's lock, as
// the game's saves do. Status 0 when every command succeeded, 1 otherwise,
// 2 for bad arguments.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/backup/backup_tool.h"
#include "tools/common/writer_options.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: ks-backup [--edition us|jp] [--tactical] [--fail-at K | --kill-at K | --pause-at K] DIR COMMAND ...\n"
               "  COMMAND: create | list | restore NAME | delete NAME | inspect NAME\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ksbackup::Args args;
  int i = 1;
  if (!kstools::ParseWriterOptions(argc, argv, &i, &args.options)) return Usage();
  if (i >= argc) return Usage();
  args.dir = argv[i++];
  struct stat st;
  if (stat(args.dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::fprintf(stderr, "ks-backup: %s is not a folder\n", args.dir.c_str());
    return 2;
  }
  for (; i < argc; ++i) {
    const std::string verb = argv[i];
    if (verb == "create" || verb == "list") {
      args.commands.push_back({verb, {}});
    } else if (verb == "restore" || verb == "delete" || verb == "inspect") {
      if (i + 1 >= argc) return Usage();
      args.commands.push_back({verb, argv[++i]});
    } else {
      return Usage();
    }
  }
  if (args.commands.empty()) return Usage();
  return args.options.japanese ? jp::RunBackupTool(args) : us::RunBackupTool(args);
}
