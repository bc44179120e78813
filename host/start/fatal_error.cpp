/*
 * Reports a fatal start-up error on standard error and in a platform error dialog, then ends the
 * process with exit status 1.
 */
#include "host/start/fatal_error.h"

#include <cstdio>
#include <cstdlib>

#include "host/platform/platform.h"

void ShowFatalError(const char* title, const char* message, const char* pathTried) {
  fprintf(stderr, "\n*** %s ***\n%s\nDisc path tried: %s\n", title, message, pathTried);
  fflush(stderr);
  char dialog[772];
  snprintf(dialog, sizeof dialog, "%s\n\nDisc path tried:\n%s", message, pathTried);
  platform::ErrorDialog(title, dialog);
  exit(1);
}
