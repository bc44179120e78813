// A setting of each kind, read by its own module: a value out of its range or
// not a number gives the documented default and one line; the keys the game
// itself clamps keep their clamping. None wraps round. Settings are read once per
// process, so each row runs in a child of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/edition.h"
#include "host/gpu/hires_vram.h"
#include "host/gpu/raster_queue.h"
#include "host/platform/verbose.h"
#include "host/present/window.h"
#include "pc/diag/soak_run.h"

#define Settings KS_EDITION_NAME(Settings)

namespace KS_EDITION_NS {
namespace {

// What the module made of the setting, as a small exit status.
using Reader = int (*)();

int SoakOn() { return gSoakRun.seconds = -1, PC_SoakCheck(); }
int Verbose() { return PC_Verbose(); }
int InternalScale() { return PC_GetInternalScale(); }
int RasterThreads() { return PC_RasterThreadCountQuiet(); }

// An extended regular expression matching `text` exactly.
std::string Literal(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::string(".[]{}()*+?^$|\\").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

TEST(Settings, OutOfRangeOrNotANumberTakesTheDefaultOrTheNearestEnd) {
  // The readers are the same in both copies: one edition's run is enough.
  if (kJapanese) GTEST_SKIP();
  const int cpus = std::clamp(PC_GetCpuCount(), 1, kRasterMaxThreads);
  struct Case {
    const char* key;
    const char* value;
    Reader read;
    int expected;
    const char* line;  // after "PC_Config: KEY=VALUE "; empty: the value is taken
  } cases[] = {
      // A run length: atoi would have made a soak of 2147483647 s, or of 1 s.
      {"KS_SOAK", "-2147483649", SoakOn, 0, "is not a whole number from 0 to 604800 -- 0 is used"},
      {"KS_SOAK", "30", SoakOn, 1, ""},
      // A switch: a whole number, 0 off.
      {"KS_VERBOSE", "99999999999", Verbose, 0, "is not a whole number (0 off, any other on) -- off is used"},
      {"KS_VERBOSE", "-3", Verbose, 1, ""},
      // A scale the game clamps: the number at the start of the text, held
      // to the int range (never wrapped round), then to 1 to 4, silently.
      {"KS_INTERNAL_SCALE", "5", InternalScale, 4, ""},
      {"KS_INTERNAL_SCALE", "99999999999999999999", InternalScale, 4, ""},
      {"KS_INTERNAL_SCALE", "-99999999999999999999", InternalScale, 1, ""},
      {"KS_INTERNAL_SCALE", "3", InternalScale, 3, ""},
      // A count the game clamps to 32; 0, negative or not a number is one
      // thread a CPU.
      {"KS_RASTER_THREADS", "4294967299", RasterThreads, kRasterMaxThreads, ""},
      {"KS_RASTER_THREADS", "-4294967295", RasterThreads, cpus, ""},
      {"KS_RASTER_THREADS", "3", RasterThreads, 3, ""},
  };
  for (const Case& c : cases) {
    const std::string said = *c.line ? std::string("PC_Config: ") + c.key + "=" + c.value + " " + c.line + "\n" : "";
    EXPECT_EXIT(
        {
          setenv(c.key, c.value, 1);
          setenv("KS_SMOKE", "1", 1);
          std::exit(c.read());
        },
        testing::ExitedWithCode(c.expected), Literal(said))
        << c.key << "=" << c.value;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
