#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/platform/platform.h"
#include "host/start/config.h"
#include "host/start/deploy_dir.h"

void PC_ConfigOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  PC_Config();
}

void PC_Config() {
  char dir[4096];
  if (!FindDeployDir(dir, sizeof dir)) return;
  char path[4096 + 16];
  snprintf(path, sizeof path, "%s/kestrune.ini", dir);
  FILE* f = platform::OpenInputFile(path, platform::InputKind::RegularFile);
  if (!f) {
    if (errno == EINVAL) fprintf(stderr, "PC_Config: '%s' is not a regular file -- ignored\n", path);
    return;
  }
  char line[kIniLineSize];
  char key[kIniLineSize];
  char value[kIniLineSize];
  while (fgets(line, sizeof line, f)) {
    if (!PC_IniSplitKeyLine(line, key, sizeof key, value, sizeof value)) continue;
    if (strncmp(key, "KS_", 3) != 0 || value[0] == '\0' || getenv(key)) continue;
    platform::SetEnv(key, value);
    fprintf(stderr, "PC_Config: %s=%s (from kestrune.ini)\n", key, value);
  }
  fclose(f);
}
