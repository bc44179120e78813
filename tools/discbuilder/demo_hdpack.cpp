/*
 * Builds each edition's HD pack and writes the demo's settings file. WriteDemoHdPacks turns the
 * releases into editions, builds each edition's demo disc, hands its pictures that don't stay
 * native to the pack writer, then writes the manifest under the edition's serial folder.
 * WriteDemoIni writes only when nothing exists at its path.
 */
#include "tools/discbuilder/demo_hdpack.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_town.h"
#include "tools/discbuilder/disc_builder.h"
#include "tools/hdpack/hdpack_writer.h"

namespace ksdisc {

const char* DemoHdPackSerial(int edition) { return edition == 2 ? "SLPM-99214" : "SLUS-93120"; }

std::string DemoHdPackDir(const std::string& dir, int edition) {
  return dir + "/hdpacks/" + DemoHdPackSerial(edition);
}

bool WriteDemoHdPacks(const std::string& dir, const std::vector<Release>& releases, std::string* err) {
  std::set<int> editions;
  // Japan maps to edition 2 and every other release to 1; the set makes two releases of one
  // edition write a single pack.
  for (Release r : releases) editions.insert(r == Release::Japan ? 2 : 1);
  for (int edition : editions) {
    const std::string pack = DemoHdPackDir(dir, edition);
    std::vector<std::vector<std::uint8_t>> files;
    for (DemoFile& f : DemoDiscFiles(edition)) {
      if (DemoPictureStaysNative(f.row)) continue;
      files.push_back(std::move(f.bytes));
    }
    // A negative result returns before the manifest is written.
    if (kshdpack::WritePicturesFromTims(pack, files, err) < 0) return false;
    if (!kshdpack::WriteManifest(pack, DemoHdPackSerial(edition), err)) return false;
  }
  return true;
}

bool WriteDemoIni(const std::string& dir, std::string* err) {
  const std::string path = dir + "/kestrune.ini";
  // Whatever is at the name already (the player's own settings) stays.
  std::error_code ec;
  // symlink_status sees the link itself, so a dangling link also counts as existing and is left
  // alone.
  if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found) return true;
  return WriteWholeFile(path, kDemoIniText, std::strlen(kDemoIniText), err);
}

}  // namespace ksdisc
