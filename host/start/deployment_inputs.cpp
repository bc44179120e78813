#include "host/start/deployment_inputs.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/edition_kind.h"
#include "host/platform/deploy_dir.h"
#include "host/platform/input_registry.h"
#include "host/start/disc_probe.h"
#include "host/start/initial_data_format.h"

namespace {

// Deep enough for every pack's layout (hdpacks/<serial>/backgrounds/...);
// it also ends a walk through a link that loops back.
constexpr int kDepth = 4;

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// Notes `path` when it is a file, and, when it is a folder, every file
// under it down to `depth` levels. Hidden names are left: no reader takes
// one, and a writer's leftover temporary must stay removable; `hidden` is
// the one hidden folder that is walked all the same (the save backups').
void NoteTree(const std::string& path, int depth, const char* hidden = nullptr) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    if (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)) platform::NoteProcessInput(path.c_str());
    return;
  }
  if (depth <= 0) return;
  DIR* d = opendir(path.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name[0] == '.' && !(hidden && name == hidden)) continue;
    NoteTree(path + "/" + name, depth - 1, hidden);
  }
  closedir(d);
}

}  // namespace

void PC_NoteDeploymentInputs(const char* dir) {
  platform::NoteLibraryConfigInputs();
  if (const char* image = Env("KS_DISC_IMAGE")) platform::NoteProcessInput(image);
  for (const char* variable : {"KS_LANGPACK", "KS_HD_PACK", "KS_MOVIE_SUBS"}) {
    if (const char* path = Env(variable)) NoteTree(path, kDepth);
  }
  char found[4096];
  if (!dir) {
    if (!FindDeployDir(found, sizeof found)) return;
    dir = found;
  }
  const std::string root = dir;
  for (const char* pattern : kDiscFolderPatterns) {
    char folder[kDiscPathSize];
    if (std::snprintf(folder, sizeof folder, pattern, dir) >= static_cast<int>(sizeof folder)) continue;
    for (const std::string& image : DiscImagesIn(folder)) platform::NoteProcessInput(image.c_str());
  }
  for (ks::Edition edition : {ks::Edition::UsaAsia, ks::Edition::Japan})
    platform::NoteProcessInput((root + "/" + ks::InitialDataFileName(static_cast<int>(edition))).c_str());
  platform::NoteProcessInput((root + "/kestrune.ini").c_str());
  NoteTree(root + "/hdpacks", kDepth);
  NoteTree(root + "/langpacks", kDepth);
  // The card files and their backups (the archive, .archive, beside them).
  for (const char* saves : {"/saves", "/saves_tactical"}) NoteTree(root + saves, 2, ".archive");
}
