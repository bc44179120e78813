// The per-edition entry points that the process-wide start-up calls. Each
// edition namespace defines them in its own copy of the edition sources.
#pragma once

#include <cstddef>

#include "host/start/initial_data.h"

#define KS_DECLARE_EDITION_ENTRIES(ns)                                        \
  namespace ns {                                                              \
  void PC_Bootstrap(const char* discPath);                                    \
  [[noreturn]] void RunMainLoop();                                            \
  const ks::InitialDataGlobal* InitialDataGlobals(std::size_t* count);        \
  void FinishInitialData();                                                   \
  int PC_GpuTraceReplay(const char* path);                                    \
  }

KS_DECLARE_EDITION_ENTRIES(us)
KS_DECLARE_EDITION_ENTRIES(jp)
