// For the tools that run one subsystem on the deployment's demo or player
// disc: loads the edition's data file from the deployment folder and mounts
// the first disc image under game/ that boots this edition.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/edition.h"
#include "editions/editions.h"
#include "host/platform/deploy_dir.h"
#include "host/start/disc_image.h"
#include "host/start/disc_probe.h"
#include "host/start/initial_data.h"
#include "host/start/initial_data_format.h"
#include "logic/core/initial_data.h"

namespace KS_EDITION_NS {

// Loads this edition's data file from the deployment folder into `dir`'s
// buffer (4096 bytes); false, with a line naming `tool` on standard error,
// when there is no deployment folder or no usable data file. The file's
// path is added to `read` (when given); it and every other file of the
// deployment the game reads count as the tool's inputs from the folder's
// finding on (FindDeployDir notes them, PC_NoteDeploymentInputs): a tool's
// output never replaces one.
inline bool LoadDeployedData(const char* tool, char* dir, std::vector<std::string>* read = nullptr) {
  if (!FindDeployDir(dir, 4096)) {
    std::fprintf(stderr, "%s: no deployment directory (set KS_DEPLOY_DIR)\n", tool);
    return false;
  }
  std::size_t count = 0;
  const ks::InitialDataGlobal* globals = InitialDataGlobals(&count);
  const std::string data = std::string(dir) + "/" + ks::InitialDataFileName(static_cast<int>(kEdition));
  if (ks::LoadInitialDataFile(data.c_str(), kEdition, globals, count) <= 0) {
    std::fprintf(stderr, "%s: no usable data file %s\n", tool, data.c_str());
    return false;
  }
  FinishInitialData();
  if (read) read->push_back(data);
  return true;
}

// False, with a line naming `tool` on standard error, when there is no
// deployment folder, no usable data file or no disc image of this edition.
// The data file's and the image's paths are added to `read` (when given).
inline bool MountDeployedDisc(const char* tool, std::vector<std::string>* read = nullptr) {
  char dir[4096];
  if (!LoadDeployedData(tool, dir, read)) return false;
  const std::string game = std::string(dir) + "/game";
  for (const std::string& path : DiscImagesIn(game.c_str())) {
    if (!PC_OpenDiscImage(path.c_str()) || !PC_DiscBootsHere()) continue;
    if (read) read->push_back(path);
    return true;
  }
  std::fprintf(stderr, "%s: no %s disc image in %s\n", tool, kJapanese ? "Japanese" : "USA/Asia", game.c_str());
  return false;
}

}  // namespace KS_EDITION_NS
