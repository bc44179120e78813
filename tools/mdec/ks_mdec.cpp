// ks-mdec FRAME W H OUT.ppm: decodes one compressed movie frame with the
// game's decoder at W x H, prints "result N" and, for result 0, writes the
// picture as a binary PPM whose channels are the 5-bit values x 8.
// Exit status 0 only for result 0.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/movie/mdec.h"
#include "host/platform/output_file.h"
#include "tools/common/cli_args.h"
#include "tools/common/input_file.h"

namespace {

constexpr int kMaxSide = 4096;
// A compressed frame of the largest picture stays far below this
// (docs/input-files.md).
constexpr std::int64_t kMaxFrameBytes = std::int64_t{64} << 20;

bool ParseSide(const char* s, int* out) { return kstools::ParseInt(s, 1, kMaxSide, out); }

}  // namespace

int main(int argc, char** argv) {
  int w = 0, h = 0;
  if (argc != 5 || !ParseSide(argv[2], &w) || !ParseSide(argv[3], &h)) {
    std::fprintf(stderr, "usage: ks-mdec FRAME W H OUT.ppm  (W and H 1..%d)\n", kMaxSide);
    return 2;
  }
  kstools::Input in = kstools::OpenInput(argv[1], kMaxFrameBytes);
  if (!in.file) {
    std::fprintf(stderr, "ks-mdec: cannot open %s: %s\n", argv[1], in.reason.c_str());
    return kstools::InputFailure(in, 1);
  }
  std::vector<unsigned char> frame;
  if (!kstools::ReadAll(in, &frame)) {
    std::fprintf(stderr, "ks-mdec: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<unsigned short> pixels(static_cast<std::size_t>(w) * h, 0);
  const int result = us::PC_MdecDecodeFrame(frame.data(), static_cast<int>(frame.size()), w, h, pixels.data());
  std::printf("result %d\n", result);
  if (result != 0) return 1;

  const std::string head = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  std::vector<unsigned char> rgb(head.begin(), head.end());
  rgb.reserve(head.size() + pixels.size() * 3);
  for (unsigned short p : pixels) {
    rgb.push_back(static_cast<unsigned char>((p & 31) * 8));
    rgb.push_back(static_cast<unsigned char>((p >> 5 & 31) * 8));
    rgb.push_back(static_cast<unsigned char>((p >> 10 & 31) * 8));
  }
  const char* inputs[] = {argv[1]};
  platform::OutputFile out;
  const int status = platform::WriteOutputFile(&out, argv[4], rgb.data(), rgb.size(), inputs, 1);
  if (status != 0) std::fprintf(stderr, "ks-mdec: %s\n", out.error);
  return status;
}
