// ks-backup: one edition's save backups on a deployment folder. The work is
// edition code, compiled once per edition; the command line picks the copy.
#pragma once

#include <string>
#include <vector>

#include "tools/common/writer_options.h"

namespace ksbackup {

struct Command {
  std::string verb;  // create, list, restore, delete, inspect
  std::string name;  // the backup of restore, delete and inspect
};

struct Args {
  std::string dir;                  // the deployment folder
  kstools::WriterOptions options;   // the edition, the save folder, the file operation that fails or ends the run
  std::vector<Command> commands;
};

}  // namespace ksbackup

namespace us {
int RunBackupTool(const ksbackup::Args& args);
}
namespace jp {
int RunBackupTool(const ksbackup::Args& args);
}
