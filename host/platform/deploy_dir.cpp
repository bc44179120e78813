/*
 * Locates the deployment folder at full length into a local buffer, reports it (or null) to
 * gDeployDirFound, and only then copies it to the caller. After UseNoDeployDir, every search fails
 * at once.
 */
#include "host/platform/deploy_dir.h"

#include <cstdlib>
#include <cstring>

#include "host/platform/platform.h"

namespace {

bool gNoDeployDir = false;

int CopyFits(char* buffer, std::size_t size, const char* text) {
  std::size_t n = strlen(text);
  // The length plus 1 counts the terminator: 9 characters need a size of 10. When it does not fit,
  // nothing is written.
  if (n + 1 > size) return 0;
  memcpy(buffer, text, n + 1);
  return 1;
}

int Locate(char* buffer, std::size_t size) {
  const char* dir = getenv("KS_DEPLOY_DIR");
  if (dir && *dir) return CopyFits(buffer, size, dir);
  const char* app = getenv("APPIMAGE");
  if (app && *app && strchr(app, '/')) {
    if (!CopyFits(buffer, size, app)) return 0;
    *strrchr(buffer, '/') = '\0';
    return 1;
  }
  if (!platform::SelfExePath(buffer, size)) return 0;
  char* slash = strrchr(buffer, '/');
  char* back = strrchr(buffer, '\\');
  // Cuts at whichever separator comes later, '/' or '\\'. A path with neither fails.
  char* cut = slash > back ? slash : back;
  if (!cut) return 0;
  *cut = '\0';
  return 1;
}

}  // namespace

int DeployDirNamed() {
  const char* dir = getenv("KS_DEPLOY_DIR");
  return dir && *dir ? 1 : 0;
}

void UseNoDeployDir() { gNoDeployDir = true; }

int FindDeployDir(char* buffer, std::size_t size) {
  if (!buffer || size == 0 || gNoDeployDir) return 0;
  // Found at full length first: a caller with a short buffer still mounts
  // the deployment's files as inputs.
  char found[4096];
  const int ok = Locate(found, sizeof found);
  if (gDeployDirFound) gDeployDirFound(ok ? found : nullptr);
  return ok && CopyFits(buffer, size, found);
}
