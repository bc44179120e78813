/*
 * Each service reads its switch on its first call only and caches it in a file-level static. The
 * UI log opens its file at the first row, writes the CSV header once, then appends one row per
 * call, flushing every 64 rows.
 */
#include "host/platform/verbose.h"

#include <cstdio>

#include "host/platform/log_file.h"
#include "host/platform/switches.h"

namespace KS_EDITION_NS {

namespace {

int gVerbose = -1;  // -1 not yet read

struct UiLog {
  int enabled = -1;  // -1 not yet read
  FILE* file = nullptr;
  s32 rows = 0;
};
UiLog gUiLog;

constexpr s32 kUiLogLastRow = 4000;
constexpr s32 kUiLogFlushEvery = 64;

}  // namespace

int PC_Verbose() {
  if (gVerbose < 0) gVerbose = ks::EnvSwitch("KS_VERBOSE") ? 1 : 0;
  return gVerbose;
}

void PC_UiLog(const char* tag, s32 a, s32 b, s32 c, s32 d, s32 e, s32 f, s32 g, s32 h) {
  UiLog& log = gUiLog;
  if (log.enabled < 0) log.enabled = ks::EnvFirstCharOne("KS_UI_LOG") ? 1 : 0;
  // Rows 0 to 4000 pass this test, so at most 4,001 rows are written.
  if (!log.enabled || log.rows > kUiLogLastRow) return;
  if (!log.file) {
    log.file = platform::OpenLogFile("ks_ui_log.txt");
    if (!log.file) {
      // A failed open turns the log off, so later calls do not try again.
      log.enabled = 0;
      return;
    }
    fputs("tag,a,b,c,d,e,f,g,h\n", log.file);
  }
  fprintf(log.file, "%s,%d,%d,%d,%d,%d,%d,%d,%d\n", tag, a, b, c, d, e, f, g, h);
  log.rows += 1;
  if (log.rows % kUiLogFlushEvery == 0) fflush(log.file);
}

}  // namespace KS_EDITION_NS
