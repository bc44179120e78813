// ks-savedump write: the save screen's write of one story slot, or of the
// in-battle save, through the card layer, in either edition. The work is edition code, compiled once per
// edition; the command line picks the copy.
#pragma once

#include <string>

#include "tools/common/writer_options.h"

namespace kssavedump {

struct WriteArgs {
  std::string dir;                 // the deployment folder
  kstools::WriterOptions options;  // the edition, the save folder, the file operation that fails or ends the write
  int slot = 0;                    // the story slot written, 0..2; -1 the in-battle save
  int from = 0;                    // the story slot whose game is saved again, 0..2
};

}  // namespace kssavedump

namespace us {
int RunSaveWrite(const kssavedump::WriteArgs& args);
}
namespace jp {
int RunSaveWrite(const kssavedump::WriteArgs& args);
}
