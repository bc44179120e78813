#include "tools/discbuilder/demo_saves.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>

namespace ksdisc {

namespace {

bool WriteIfMissing(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* err) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return true;  // the player's own saves are never replaced
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    if (err) *err = "cannot write " + path;
    return false;
  }
  return true;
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
