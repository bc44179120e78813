// Disc probe: the input supplies the bytes found at the four places the probe
// reads, in a sparse image that may also be cut short anywhere.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_temp.h"
#include "host/start/disc_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = fuzztemp::Folder("ks-fuzz-probe") + "/image.bin";
  static const off_t kAt[4] = {54120, 1135049, 35750424, 36841105};
  static const std::size_t kLen[4] = {8, 14, 8, 14};
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return 0;
  std::size_t used = 0;
  off_t end = 0;
  for (int i = 0; i < 4 && used < size; ++i) {
    std::size_t n = std::min(kLen[i], size - used);
    if (pwrite(fd, data + used, n, kAt[i]) > 0) end = kAt[i] + static_cast<off_t>(n);
    used += n;
  }
  if (used < size) {
    // A trailing byte cuts the image short somewhere before its end.
    off_t cut = end ? static_cast<off_t>(data[used] * (end / 256 + 1)) : 0;
    if (ftruncate(fd, std::min(cut, end)) != 0) {}
  }
  close(fd);
  char serial[11];
  int r = ProbeDiscImage(path.c_str(), serial);
  if (r != 0 && strlen(serial) != 10) abort();
  return 0;
}
