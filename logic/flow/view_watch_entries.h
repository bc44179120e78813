// The view watch's entries in both editions' copies, for process-wide code
// (a test program's main) that starts it around every test
// (logic/flow/object_kind_views.h).
#pragma once

#define KS_DECLARE_VIEW_WATCH(ns)                        \
  namespace ns {                                         \
  bool ViewCheckBuilt();                                 \
  void StartViewWatch();                                 \
  int EndViewWatch(void (*report)(const char* line));    \
  }

KS_DECLARE_VIEW_WATCH(us)
KS_DECLARE_VIEW_WATCH(jp)
