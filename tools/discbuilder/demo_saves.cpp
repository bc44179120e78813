#include "tools/discbuilder/demo_saves.h"

#include <sys/stat.h>

#include <cerrno>

#include "tools/discbuilder/disc_builder.h"

namespace ksdisc {

namespace {

bool WriteIfMissing(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* err) {
  // Whatever is at the name (the player's own saves, a link the player made)
  // stays as it is: never replaced, never written through.
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) return true;
  return WriteWholeFile(path, bytes.data(), bytes.size(), err);
}

}  // namespace

bool WriteDemoSaves(const std::string& dir, std::string* err) {
  const std::string saves = dir + "/saves";
  if (mkdir(saves.c_str(), 0755) != 0 && errno != EEXIST) {
    if (err) *err = "cannot make " + saves;
    return false;
  }
  return WriteIfMissing(saves + "/" + us::DemoSaveFileName(), us::DemoSaveFileBytes(), err) &&
         WriteIfMissing(saves + "/" + jp::DemoSaveFileName(), jp::DemoSaveFileBytes(), err);
}

}  // namespace ksdisc
