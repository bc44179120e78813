// ks-xa-render: decodes raw 2,352-byte sectors with the game's XA stream and
// writes what it queues to a WAV file.
//
//   ks-xa-render IN OUT.wav [--file F] [--channel C]
//
// Every sector of IN (sync and address are not checked) goes to
// PC_XaQueueSector with the file and channel given (default -1, any). The
// WAV takes the rate and channel count of the first decoded sector; a later
// sector of another format ends the render with a line and status 1.
// Status 0 when at least one sector was decoded; on any failure OUT.wav is
// left as it was (docs/input-files.md).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/sound/xa_stream.h"
#include "tools/common/cli_args.h"
#include "tools/common/input_file.h"
#include "tools/tonegen/wav_capture.h"

using namespace KS_EDITION_NS;

namespace {

// More sectors than a disc holds (docs/input-files.md).
constexpr std::int64_t kMaxInputBytes = std::int64_t{1} << 30;

int Usage() {
  fprintf(stderr, "usage: ks-xa-render IN OUT.wav [--file F] [--channel C]\n");
  return 2;
}

// -1 (any) or a file or channel number of a sector's subheader.
bool Number(const char* text, long* out) {
  int v = 0;
  if (!kstools::ParseInt(text, -1, 255, &v)) return false;
  *out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* paths[2] = {};
  int npaths = 0;
  long file = -1, channel = -1;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--file") && i + 1 < argc) {
      if (!Number(argv[++i], &file)) return Usage();
    } else if (!strcmp(argv[i], "--channel") && i + 1 < argc) {
      if (!Number(argv[++i], &channel)) return Usage();
    } else if (argv[i][0] != '-' && npaths < 2) {
      paths[npaths++] = argv[i];
    } else {
      return Usage();
    }
  }
  if (npaths != 2) return Usage();

  kstools::Input input = kstools::OpenInput(paths[0], kMaxInputBytes);
  FILE* in = input.file;
  if (!in) {
    fprintf(stderr, "ks-xa-render: cannot read %s: %s\n", paths[0], input.reason.c_str());
    return kstools::InputFailure(input, 1);
  }
  if (!kscapture::BeginXa(paths[1], paths, 1)) {
    fprintf(stderr, "ks-xa-render: %s\n", kscapture::Error());
    fclose(in);
    return kscapture::Refused() ? 2 : 1;
  }
  static u8 raw[XA_SECTOR_BYTES];
  unsigned long decoded = 0, refused = 0, index = 0;
  int status = 0;
  while (fread(raw, 1, sizeof raw, in) == sizeof raw) {
    if (!PC_XaQueueSector(raw, static_cast<s32>(file), static_cast<s32>(channel))) {
      ++refused;
    } else if (kscapture::MismatchedBuffers() > 0) {
      const XaCoding c = PC_XaCoding(raw[XA_CODING_AT]);
      fprintf(stderr, "ks-xa-render: sector %lu is %d Hz %s, the file is %d Hz %s: stopped\n", index, c.rate,
              c.stereo ? "stereo" : "mono", kscapture::CapturedRate(),
              kscapture::CapturedChannels() == 2 ? "stereo" : "mono");
      status = 1;
      break;
    } else {
      ++decoded;
    }
    ++index;
  }
  const bool readFailed = ferror(in) != 0;
  fclose(in);
  if (readFailed) {
    fprintf(stderr, "ks-xa-render: reading %s failed\n", paths[0]);
    status = 1;
  }
  if (decoded == 0) status = 1;
  // A render that failed leaves OUT as it was.
  if (!kscapture::Finish(status == 0)) {
    if (status == 0) fprintf(stderr, "ks-xa-render: %s\n", kscapture::Error());
    status = 1;
  }
  fprintf(stderr, "ks-xa-render: %lu sectors decoded, %lu refused\n", decoded, refused);
  return status;
}
