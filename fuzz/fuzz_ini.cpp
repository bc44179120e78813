// kestrune.ini lines: the reader's split and the writer's matching helpers,
// then the whole reader and a writer pass over the input as a file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "fuzz/fuzz_temp.h"
#include "host/start/config.h"
#include "host/start/config_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string line = text.substr(0, kIniLineSize - 1);
  char key[kIniLineSize], value[kIniLineSize], name[128];
  PC_IniSplitKeyLine(line.c_str(), key, sizeof key, value, sizeof value);
  const char* comment = nullptr;
  PC_IniLineHasKey(line.c_str(), "KS_SCALE", &comment);
  PC_IniSectionName(line.c_str(), name);

  static const std::string& dir = fuzztemp::Folder("ks-fuzz-ini");
  setenv("KS_DEPLOY_DIR", dir.c_str(), 1);
  std::string path = dir + "/kestrune.ini";
  if (FILE* f = fopen(path.c_str(), "wb")) {
    fwrite(data, 1, size, f);
    fclose(f);
  }
  unsetenv("KS_SCALE");
  PC_Config();
  KS_EDITION_NS::PC_ConfigWriteKey("video", "KS_SCALE", "5");
  return 0;
}
