// ks_hdpack_manifest: writes an HD pack folder's manifest.json from the
// files it holds, for the pack format this program reads.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/hdpack/hdpack_writer.h"

namespace {

// Bad arguments end with status 2.
int Usage() {
  fprintf(stderr,
          "usage: ks_hdpack_manifest PACK_FOLDER [--game SERIAL]\n"
          "  writes PACK_FOLDER/manifest.json (\"packVersion\" 2) counting backgrounds/ and videos/;\n"
          "  SERIAL defaults to the folder's name (SLUS-93120 or SLPM-99214)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, serial;
  // Only the first argument not starting with '-' is taken as the folder; a second such argument,
  // or an unknown option, gives the usage.
  for (int i = 1; i < argc; i++) {
    if (!strcmp(argv[i], "--game") && i + 1 < argc) {
      serial = argv[++i];
    } else if (argv[i][0] != '-' && folder.empty()) {
      folder = argv[i];
    } else {
      return Usage();
    }
  }
  if (folder.empty()) return Usage();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (serial.empty()) serial = std::filesystem::path(folder).filename().string();
  if (serial != "SLUS-93120" && serial != "SLPM-99214") {
    fprintf(stderr, "ks_hdpack_manifest: '%s' is not a serial this program knows; give --game SLUS-93120 or SLPM-99214\n",
            serial.c_str());
    return 2;
  }
  if (!std::filesystem::is_directory(folder)) {
    fprintf(stderr, "ks_hdpack_manifest: %s is not a folder\n", folder.c_str());
    return 1;
  }
  std::string err;
  int status = 0;
  // status is WriteManifest's: 2 when the name is refused, else 1.
  if (!kshdpack::WriteManifest(folder, serial, &err, &status)) {
    fprintf(stderr, "ks_hdpack_manifest: %s\n", err.c_str());
    return status;
  }
  // Counts the folder again for the report, separately from the count written into the manifest.
  const kshdpack::PackContents c = kshdpack::CountPackFiles(folder);
  printf("%s/manifest.json: game %s, packVersion 2, %d backgrounds, %d videos\n", folder.c_str(), serial.c_str(),
         c.backgrounds, c.videos);
  return 0;
}
