// Arbitrary sector contents through the movie frame scan: the input fills
// the user data of a short run of sectors (the first byte of each input
// sector picks the submode); a fake decoder takes any frame. The
// scan must neither read outside its buffers nor hand the decoder a size
// or picture size out of range.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_temp.h"
#include "host/start/disc_image.h"
#include "host/start/movie_feeder.h"
#include "host/start/xa_pump.h"
#include "tools/discbuilder/disc_builder.h"
#include "tools/discbuilder/streams.h"

namespace {

using namespace us;

constexpr std::uint32_t kStart = 100;
constexpr std::size_t kSectors = 40;

int CheckingDecode(const u8*, s32 size, s32 width, s32 height, u16*) {
  if (size < 8 || size > MOVIE_FRAME_DATA_BYTES || width < 1 || width > 320 || height < 1 || height > 240) std::abort();
  return 0;
}
int NoSector(const u8*, s32, s32) { return 0; }
int NoneQueued() { return 0; }
void Nothing() {}
int Stopped() { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = fuzztemp::Folder("ks_fuzz_scan") + "/scan.bin";
  ksdisc::DiscBuilder disc;
  const std::size_t per = 1 + ksdisc::kSectorDataSize;
  for (std::size_t i = 0; i < kSectors; ++i) {
    const std::size_t at = i * per;
    const std::uint8_t submode = at < size ? data[at] : 0x08;
    std::uint8_t bytes[ksdisc::kSectorDataSize] = {};
    for (std::size_t k = 0; k < ksdisc::kSectorDataSize && at + 1 + k < size; ++k) bytes[k] = data[at + 1 + k];
    disc.PutData(kStart + static_cast<std::uint32_t>(i), bytes, sizeof bytes, submode);
  }
  // A sector of a frame no scan asks for ends every scan after the run.
  ksdisc::VideoSector stop;
  stop.frame = 0x7FFFFFFF;
  ksdisc::PutVideoSector(&disc, kStart + kSectors, stop);
  std::string err;
  if (!disc.Write(path, &err) || !PC_OpenDiscImage(path.c_str())) return 0;
  gMovieOutput.decode = CheckingDecode;
  gMovieOutput.hdOpen = [](const char*) { return 0; };
  gXaOutput = {NoSector, NoneQueued, Nothing, Nothing, Nothing, Stopped};
  gDiscImage.sector = kStart;
  CdRead2(0x1C0);
  for (s32 n = 2; n <= 6; ++n) PC_ReadMovieFrame(n);
  PC_ReadMovieFrame(3);  // a rewind
  return 0;
}
