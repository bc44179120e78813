// HD pack discovery. The pack is looked for once per run, in
// hdpacks/<serial>/ and then hdpacks/ under the deployment folder; its
// manifest is searched as plain text for the few keys it needs.
#include "host/gpu/hd_pack.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/gpu/frame_hooks.h"
#include "host/gpu/hd_file.h"
#include "host/platform/deploy_dir.h"
#include "host/platform/switches.h"

namespace KS_EDITION_NS {

s32 gHdPackOption;

HdPackState gHdPack;

namespace {

// atoi of the text after the first colon that follows the quoted key; the
// value is left alone when the key or its colon is missing.
void ReadIntKey(const char* text, const char* quotedKey, s32* value) {
  const char* key = strstr(text, quotedKey);
  if (!key) return;
  const char* colon = strchr(key + strlen(quotedKey), ':');
  if (!colon) return;
  // atoi's reading, kept inside the s32 range.
  const long v = strtol(colon + 1, nullptr, 10);
  *value = static_cast<s32>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
}

// Movies in the videos folder: every entry whose name contains ".mp4".
int CountMovies(const char* dir) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  int count = 0;
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->path().filename().string().find(".mp4") != std::string::npos) count++;
  }
  return count;
}

}  // namespace

int PC_HdParseManifest(const char* text, char* game) {
  game[0] = '\0';
  gHdPack.manifestCount = 0;
  // Each manifest stands alone: no value carries over from one read before.
  gHdPack.packVersion = 0;
  gHdPack.manifestVideos = 0;
  if (const char* key = strstr(text, "\"game\"")) {
    const char* colon = strchr(key + 6, ':');
    const char* quote = colon ? strchr(colon + 1, '"') : nullptr;
    if (quote) {
      int i = 0;
      for (const char* p = quote + 1; *p && *p != '"' && i < kHdGameSize - 1; p++) game[i++] = *p;
      game[i] = '\0';
    }
  }
  ReadIntKey(text, "\"count\"", &gHdPack.manifestCount);
  ReadIntKey(text, "\"packVersion\"", &gHdPack.packVersion);
  ReadIntKey(text, "\"videos\"", &gHdPack.manifestVideos);
  return game[0] != '\0';
}

int PC_HdReadManifest(const char* path, char* game) {
  char text[kHdManifestMax + 1] = "";
  size_t size;
  if (FILE* f = PC_HdOpenRegular(path, &size)) {
    text[fread(text, 1, kHdManifestMax, f)] = '\0';
    fclose(f);
  }
  return PC_HdParseManifest(text, game);
}

void PC_HdPackProbe() {
  if (gHdPack.probed) return;
  gHdPack.probed = 1;
  char deploy[1024];
  if (!FindDeployDir(deploy, sizeof deploy)) return;
  char folder[1056], manifest[1088];
  bool found = PC_HdFormatPath(folder, sizeof folder, "%s/hdpacks/%s", deploy, kHdSerial) &&
               PC_HdFormatPath(manifest, sizeof manifest, "%s/manifest.json", folder) &&
               PC_HdReadManifest(manifest, gHdPack.game);
  if (!found) {
    found = PC_HdFormatPath(folder, sizeof folder, "%s/hdpacks", deploy) &&
            PC_HdFormatPath(manifest, sizeof manifest, "%s/manifest.json", folder) &&
            PC_HdReadManifest(manifest, gHdPack.game);
  }
  if (!found) return;
  gHdPack.present = 1;
  if (strcmp(gHdPack.game, kHdSerial) != 0) {
    fprintf(stderr, "[HD] pack present but for '%s' (this build is %s) -> HD PACK unavailable\n", gHdPack.game,
            kHdSerial);
    return;
  }
  if (gHdPack.packVersion < 2) {
    fprintf(stderr,
            "[HD] pack manifest is v%d; this build needs v2 -- regenerate it with tools/hdpack/ks_hdpack_manifest (or "
            "download the current pack)\n",
            gHdPack.packVersion);
    return;
  }
  if (!PC_HdFormatPath(gHdPack.backgroundsDir, sizeof gHdPack.backgroundsDir, "%s/backgrounds", folder) ||
      !PC_HdFormatPath(gHdPack.videosDir, sizeof gHdPack.videosDir, "%s/videos", folder)) {
    return;  // cannot happen with the sizes above; a cut path would name another folder
  }
  gHdPack.valid = 1;
  const int movies = CountMovies(gHdPack.videosDir);
  if (movies != gHdPack.manifestVideos) {
    fprintf(stderr, "[HD] videos/: %d file(s) but the manifest declares %d -- FMVs missing from the pack?\n", movies,
            gHdPack.manifestVideos);
  }
  // Unset is on; a value set, even an empty one, is read as a number, so an
  // empty value is off like "0".
  const char* option = ks::EnvValue("KS_HDPACK");
  const bool on = !option || ks::LeadingInt(option) != 0;
  gHdPackOption = on ? 1 : 0;
  fprintf(stderr, "[HD] pack detected + valid: %s (%d backgrounds, %d videos)%s\n", gHdPack.backgroundsDir,
          gHdPack.manifestCount, gHdPack.manifestVideos, on ? " -> ON" : " (off, persisted)");
}

const char* PC_HdPackEnvDir() {
  if (!gHdPack.hdPackEnvRead) {
    gHdPack.hdPackEnv = ks::EnvValue("KS_HD_PACK");
    gHdPack.hdPackEnvRead = 1;
  }
  return gHdPack.hdPackEnv;
}

s32 PC_HdPackEnabled() {
  const char* dir = PC_HdPackEnvDir();
  if (dir && *dir) return 1;
  PC_HdPackProbe();
  return gHdPack.valid && gHdPackOption ? 1 : 0;
}

s32 PC_HdAnySource() { return PC_HdPackEnabled() || gGpuLangBackgroundsDir() ? 1 : 0; }

s32 PC_HdPackValid() {
  PC_HdPackProbe();
  return gHdPack.valid;
}

const char* PC_HdPackStatusText() {
  PC_HdPackProbe();
  if (gHdPack.valid) return nullptr;
  if (!gHdPack.present) return "NO PACK";
  return strcmp(gHdPack.game, kHdSerial) != 0 ? "WRONG GAME" : "OUTDATED PACK";
}

const char* PC_HdVideosDir() {
  if (ks::EnvNonEmpty("KS_HD_VIDEOS")) return ks::EnvValue("KS_HD_VIDEOS");
  if (!gHdPackOption) return nullptr;
  PC_HdPackProbe();
  return gHdPack.valid ? gHdPack.videosDir : nullptr;
}

}  // namespace KS_EDITION_NS
