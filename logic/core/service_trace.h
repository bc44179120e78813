// An optional observer of the services that screens call: sound commands,
// music, fades, the dialog shade, window calls, pictures, message files and
// disc loads. Each service names itself and its arguments as it runs,
// whether it is a default or the real thing, so a test or a tool can follow
// a screen without looking inside the services. Nothing listens unless a
// listener is installed.
#pragma once

#include <initializer_list>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int SERVICE_CALL_MAX_ARGS = 10;

struct ServiceCall {
  const char* name;  // the service's name in the code ("OpenWindow", "IssueSoundCommand", ...)
  int argCount;
  s32 args[SERVICE_CALL_MAX_ARGS];
  const char* text;  // the text a print call prints, else null
};

using ServiceListener = void (*)(const ServiceCall& call);
extern ServiceListener gServiceListener;

inline void TraceService(const char* name, std::initializer_list<s32> args, const char* text = nullptr) {
  if (!gServiceListener) return;
  ServiceCall call{name, 0, {}, text};
  for (s32 a : args) {
    if (call.argCount == SERVICE_CALL_MAX_ARGS) break;
    call.args[call.argCount++] = a;
  }
  gServiceListener(call);
}

}  // namespace KS_EDITION_NS
