// The files a tool is given, opened as the game opens its own inputs
// (platform::OpenInputFile): a FIFO or a device such as /dev/zero is refused
// at once instead of blocking the tool or filling its memory, and a file past
// its format's bound (docs/input-files.md) is not read at all. A refusal is
// the caller's mistake, like a bad argument: tools end with status 2 on it.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/platform/platform.h"

namespace kstools {

enum class InputStatus { Read, Unreadable, Refused };

struct Input {
  std::FILE* file = nullptr;
  InputStatus status = InputStatus::Unreadable;
  std::string reason;  // why it was not opened, for the tool's own message
  std::int64_t size = 0;
};

// Opens `path` when it is a regular file of at most `maxBytes`.
inline Input OpenInput(const std::string& path, std::int64_t maxBytes) {
  Input in;
  in.file = platform::OpenInputFile(path.c_str(), platform::InputKind::RegularFile, &in.size);
  if (!in.file) {
    in.status = errno == EINVAL ? InputStatus::Refused : InputStatus::Unreadable;
    in.reason = errno == EINVAL ? "not a regular file" : std::strerror(errno);
    return in;
  }
  if (in.size > maxBytes) {
    std::fclose(in.file);
    in.file = nullptr;
    in.status = InputStatus::Refused;
    in.reason = "larger than " + std::to_string(maxBytes) + " bytes";
    return in;
  }
  in.status = InputStatus::Read;
  return in;
}

// The exit status for an input that was not read: 2 for a refusal, else
// `unreadable` (what the tool has always said for a missing file).
inline int InputFailure(const Input& in, int unreadable) { return in.status == InputStatus::Refused ? 2 : unreadable; }

// Reads all of an opened input into `out`, closing it; false on a read error.
inline bool ReadAll(Input& in, std::vector<std::uint8_t>* out) {
  out->assign(static_cast<std::size_t>(in.size), 0);
  const std::size_t got = out->empty() ? 0 : std::fread(out->data(), 1, out->size(), in.file);
  const bool ok = !std::ferror(in.file);
  std::fclose(in.file);
  in.file = nullptr;
  out->resize(got);  // a file that shrank meanwhile gives what it held
  return ok;
}

}  // namespace kstools
