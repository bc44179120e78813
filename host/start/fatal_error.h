// The only fatal-error path: message on standard error, an error dialog when a
// display is present, exit status 1.
#pragma once

[[noreturn]] void ShowFatalError(const char* title, const char* message, const char* pathTried);
