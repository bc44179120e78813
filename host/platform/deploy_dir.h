// The deployment directory: where kestrune.ini, the disc folders, saves,
// data, language packs and HD packs are found.
#pragma once

#include <cstddef>

// KS_DEPLOY_DIR, else the folder of APPIMAGE, else the executable's folder.
// Returns 1 and writes the folder (no trailing separator added or removed),
// or 0.
int FindDeployDir(char* buffer, std::size_t size);
