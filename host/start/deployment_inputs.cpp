#include "host/start/deployment_inputs.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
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

void NoteFolder(const std::string& root) {
  for (const char* pattern : kDiscFolderPatterns) {
    char folder[kDiscPathSize];
    if (std::snprintf(folder, sizeof folder, pattern, root.c_str()) >= static_cast<int>(sizeof folder)) continue;
    for (const std::string& image : DiscImagesIn(folder)) platform::NoteProcessInput(image.c_str());
  }
  for (ks::Edition edition : {ks::Edition::UsaAsia, ks::Edition::Japan})
    platform::NoteProcessInput((root + "/" + ks::InitialDataFileName(static_cast<int>(edition))).c_str());
  platform::NoteProcessInput((root + "/kestrune.ini").c_str());
  NoteTree(root + "/hdpacks", kDepth);
  NoteTree(root + "/langpacks", kDepth);
  // The movies' cue files, read when KS_MOVIE_SUBS names the folder (run.sh
  // does), the player's choice at any start.
  NoteTree(root + "/subtitles", kDepth);
  // The card files and their backups (the archive, .archive, beside them).
  for (const char* saves : {"/saves", "/saves_tactical"}) NoteTree(root + saves, 2, ".archive");
}

// What has been walked: each deployment folder once, each variable's value
// once (kestrune.ini may set one after the first mount, which the next
// finds). FindDeployDir may be asked from any thread.
std::mutex gMutex;
std::set<std::string>& FoldersNoted() {
  static std::set<std::string>* folders = new std::set<std::string>;  // outlives every static's destructor
  return *folders;
}
std::map<std::string, std::string>& ValuesNoted() {
  static std::map<std::string, std::string>* values = new std::map<std::string, std::string>;  // as above
  return *values;
}

void NoteFound(const char* dir) { PC_NoteDeploymentInputs(dir ? dir : ""); }

}  // namespace

void (*gDeployDirFound)(const char* dir) = NoteFound;

void PC_NoteDeploymentInputs(const char* dir) {
  if (!dir) {
    // The folder found is handed back here (gDeployDirFound).
    char found[4096];
    FindDeployDir(found, sizeof found);
    return;
  }
  std::lock_guard<std::mutex> lock(gMutex);
  for (const char* variable : {"KS_DISC_IMAGE", "KS_LANGPACK", "KS_HD_PACK", "KS_HD_VIDEOS", "KS_MOVIE_SUBS"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string& noted = ValuesNoted()[variable];
    if (noted == value) continue;
    noted = value;
    NoteTree(value, kDepth);
  }
  if (*dir && FoldersNoted().insert(dir).second) NoteFolder(dir);
}
