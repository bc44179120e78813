// Save backups: any bytes, as a backup in the archive, through the check a
// restore makes and the slot captions the inspect view shows. A file the
// check passes must fold to captions of at most 39 printable characters.
#define KS_EDITION_US 1
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/fuzz_temp.h"
#include "host/start/card.h"
#include "pc/menu/save_backup.h"

namespace {

constexpr const char* kName = "BASLUS-93120KS.20240506-070809";

std::string SetUpArchive() {
  setenv("KS_DEPLOY_DIR", fuzztemp::Folder("ks_fuzz_backup").c_str(), 1);
  const std::string archive = std::string(us::PC_CardSaveDir()) + "/.archive";
  if (mkdir(archive.c_str(), 0755) != 0 && errno != EEXIST) std::abort();
  return archive + "/" + kName;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace us;
  static const std::string path = SetUpArchive();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  u8 directory[128];
  SaveFileLayout layout{};
  const s32 valid = SaveFileValidate(path.c_str(), directory, &layout);
  SaveInspectSlots slots;
  std::memset(&slots, 0x55, sizeof slots);
  if (PC_SaveInspect(kName, &slots) != valid) __builtin_trap();
  if (!valid) return 0;
  if (layout.headerSize != 384 && layout.headerSize != 512) __builtin_trap();
  for (int k = 0; k < BACKUP_SLOTS; ++k) {
    const std::size_t n = strnlen(slots.captions[k], sizeof slots.captions[k]);
    if (n >= sizeof slots.captions[k]) __builtin_trap();
    for (std::size_t i = 0; i < n; ++i)
      if (slots.captions[k][i] < 0x20 || slots.captions[k][i] > 0x7E) __builtin_trap();
  }
  return 0;
}
