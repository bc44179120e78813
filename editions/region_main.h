// The program's entry: configuration, disc search, edition choice.
#pragma once

#include "base/edition_kind.h"

int PC_RegionMain(int argc, char** argv);

// Fills both editions' initial-data globals from their data files in the
// deployment folder, then lets each finish its tables.
void PC_LoadInitialData();

// KS_GPU_REPLAY names a trace: the run replays it and reads no configuration.
bool PC_GpuReplayRequested();

// Runs the chosen edition (its bootstrap, then its main loop); never returns.
// Replaceable so that the edition choice can be observed on its own.
using EditionLauncher = void (*)(ks::Edition edition, const char* discPath);
void PC_SetEditionLauncher(EditionLauncher launcher);
