// ks-fx effect, the edition side: an effect kind on a battle fixture, a line
// per frame, its events and a summary.
#include <cstdio>
#include <string>

#include "base/edition.h"
#include "tools/battlefixture/battle_fixture.h"
#include "tools/fx/effect_run.h"
#include "tools/fx/fx_tool.h"

namespace KS_EDITION_NS {

namespace {

// 1e9 ns divided by 59.94 is about 16683350. A worst frame of 8341675 ns therefore prints a
// frame-share of 50.0%.
constexpr double kFrameNs = 16683350.0;  // one field at 59.94 Hz

void PrintFrame(const EffectFrame& f) {
  std::printf(
      "frame %d quads %d refused %d live %d hidden %d done %u tint %d,%d,%d cam %d,%d,%ld scale %d,%d,%d,%d draws %d "
      "prims %016llx light %d,%d,%d\n",
      f.frame, f.quads, f.refused, f.live, f.hidden, f.done, f.tint[0], f.tint[1], f.tint[2], f.pitch, f.yaw,
      f.distance, f.scale[0], f.scale[1], f.scale[2], f.scaleEnabled, f.draws,
      static_cast<unsigned long long>(f.hash), f.light[0], f.light[1], f.light[2]);
  for (const std::string& e : f.events) std::printf("frame %d %s\n", f.frame, e.c_str());
}

}  // namespace

int RunEffectTool(const ksfx::Args& args) {
  BattleFixture fixture;
  // A load failure returns the fixture's own status, while a start failure returns 2.
  if (!fixture.LoadFile(args.fixture)) {
    std::fprintf(stderr, "ks-fx: %s: %s\n", args.fixture.c_str(), fixture.Error().c_str());
    return fixture.LoadFailure();
  }
  EffectRun run;
  std::string error;
  if (!run.Start(&fixture, args.effect, &error)) {
    std::fprintf(stderr, "ks-fx: %s\n", error.c_str());
    return 2;
  }
  // peak starts at -1, so the first frame sets peak and peakFrame even with 0 quads. The strict
  // comparison keeps the earliest frame on a tie.
  int peak = -1, peakFrame = 0, refused = 0;
  long cpuMax = 0;
  for (int n = 0; n < args.effectFrames; ++n) {
    const EffectFrame f = run.Step();
    PrintFrame(f);
    if (f.quads > peak) peak = f.quads, peakFrame = f.frame;
    refused += f.refused;
    if (f.cpuNs > cpuMax) cpuMax = f.cpuNs;
    // Each picture is named from the frame number: frame 7 becomes dir + "/frame_0007.ppm". A
    // nonzero write status ends the run at once, with no summary.
    if (!args.ppmDir.empty()) {
      char name[32];
      std::snprintf(name, sizeof name, "/frame_%04d.ppm", f.frame);
      if (const int status = run.WritePicture(args.ppmDir + name)) return status;
    }
  }
  // cpu-us uses integer division, so 16700999 ns prints 16700. With no frames run, peak prints 0
  // at frame 0.
  std::printf("summary peak-quads %d at %d refused %d cpu-us max %ld frame-share %.1f%%\n", peak < 0 ? 0 : peak,
              peakFrame, refused, cpuMax / 1000, 100.0 * static_cast<double>(cpuMax) / kFrameNs);
  return 0;
}

}  // namespace KS_EDITION_NS
