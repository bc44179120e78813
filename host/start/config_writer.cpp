#include "host/start/config_writer.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/platform/deploy_dir.h"
#include "host/platform/file_ops.h"
#include "host/platform/input_registry.h"
#include "host/start/config.h"

namespace KS_EDITION_NS {

namespace {

// A CR, LF or NUL would let a value start a line of its own, which the next
// start would read as another setting.
bool SafeText(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

// The new file's text, built whole before it is written in one piece.
struct Out {
  std::string text;
  void Put(const std::string& s) { text += s; }
  void PutBytes(const char* s, std::size_t n) { text.append(s, n); }
  void StartOwnLine() {
    if (!text.empty() && text.back() != '\n') text += '\n';
  }
};

// The whole of kestrune.ini through the file table; false, with *err, when
// it is there but cannot be read as one (a FIFO, a device, one past the
// reader's limit, a read error). *present is false when there is no file.
bool ReadOldFile(const std::string& path, std::string* text, bool* present, int* err) {
  *present = false;
  // Its lines go into the new file: a link in its place is not followed, so
  // no other file of the player's is ever copied into the deployment.
  FILE* in = platform::FileOpen(path.c_str(), platform::FileMode::ReadHere);
  if (!in) {
    *err = errno;
    return errno == ENOENT;
  }
  *present = true;
  *err = 0;
  struct stat st;
  bool ok = fstat(fileno(in), &st) == 0 && st.st_size <= kIniMaxBytes;
  if (!ok) *err = EFBIG;
  char buffer[8192];
  long n = 0;
  while (ok && (n = platform::FileRead(in, buffer, sizeof buffer)) > 0) {
    text->append(buffer, static_cast<std::size_t>(n));
    ok = static_cast<std::int64_t>(text->size()) <= kIniMaxBytes;  // it may have grown meanwhile
    if (!ok) *err = EFBIG;
  }
  if (n < 0) {
    ok = false;
    *err = errno;
  }
  if (platform::FileClose(in) != 0 && ok) {
    ok = false;
    *err = errno;
  }
  return ok;
}

// The comment is kept only while the line stays short enough to be read.
std::string KeyLine(const std::string& key, const std::string& value, const char* comment) {
  std::string line = key + "=" + value;
  if (comment) {
    std::string c(comment, strnlen(comment, 255));
    std::size_t end = c.find_first_of("\r\n");
    if (end != std::string::npos) c.resize(end);
    while (!c.empty() && (c.back() == ' ' || c.back() == '\t')) c.pop_back();
    if (line.size() + 4 + c.size() <= static_cast<std::size_t>(kIniLineMax)) line += "    " + c;
  }
  return line + "\n";
}

// `old` (the file's text; `present` false when there is none) with `key`
// set to `value` by the writer's rules, into *out; false when the old lines
// cannot be walked.
bool SetKeyInText(const std::string& old, bool present, const std::string& section, const std::string& key,
                  const std::string& value, std::string* out) {
  char name[128];
  std::string wanted = section.substr(0, 127);
  bool keyFound = false, sectionFound = false;
  // The old lines are walked twice, from memory, by the reader's own rules.
  auto walk = [&](auto&& visit) {
    if (old.empty()) return true;
    FILE* lines = fmemopen(const_cast<char*>(old.data()), old.size(), "r");
    if (!lines) return false;
    {
      IniLineReader line(lines);
      while (line.Next()) visit(line);
    }
    fclose(lines);
    return true;
  };
  // Lines too long for the reader carry nothing for the writer either: they
  // are copied as they are.
  const bool scanned = walk([&](IniLineReader& line) {
    if (line.TooLong()) return;
    if (PC_IniSectionName(line.text(), name)) {
      if (!wanted.empty() && strcasecmp(name, wanted.c_str()) == 0) sectionFound = true;
    } else if (PC_IniLineHasKey(line.text(), key.c_str(), nullptr)) {
      keyFound = true;
    }
  });
  if (!scanned) return false;

  Out o;
  const std::string header = section.empty() ? std::string() : "\n[" + section + "]\n";
  if (!present) {
    o.Put(header);
    o.Put(KeyLine(key, value, nullptr));
  } else {
    bool written = false, inside = false;
    const bool copied = walk([&](IniLineReader& line) {
      const bool carries = !line.TooLong();
      if (keyFound) {
        const char* comment = nullptr;
        if (carries && !written && !PC_IniSectionName(line.text(), name) &&
            PC_IniLineHasKey(line.text(), key.c_str(), &comment)) {
          o.Put(KeyLine(key, value, comment));
          written = true;
          return;
        }
      } else if (sectionFound && carries && PC_IniSectionName(line.text(), name)) {
        if (inside && !written) {
          o.StartOwnLine();
          o.Put(KeyLine(key, value, nullptr));
          written = true;
        }
        inside = strcasecmp(name, wanted.c_str()) == 0;
      }
      o.PutBytes(line.text(), line.size());
    });
    if (!copied) return false;
    if (!keyFound && sectionFound && inside && !written) {
      o.StartOwnLine();
      o.Put(KeyLine(key, value, nullptr));
    } else if (!keyFound && !sectionFound) {
      o.StartOwnLine();
      o.Put(header);
      o.Put(KeyLine(key, value, nullptr));
    }
  }
  *out = std::move(o.text);
  return true;
}

// One line on standard error and the errno for the caller; kConfigNotWritten.
[[gnu::format(printf, 3, 4)]] int NotWritten(int* error, int err, const char* format, ...) {
  char why[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(why, sizeof why, format, args);
  va_end(args);
  std::fprintf(stderr, "PC_Config: kestrune.ini not written: %s\n", why);
  if (error) *error = err;
  return kConfigNotWritten;
}

}  // namespace

int PC_ConfigWriteKeys(std::string_view sectionView, const ConfigSetting* settings, int count, int* error) {
  if (error) *error = 0;
  if (!settings || count < 1 || !SafeText(sectionView))
    return NotWritten(error, EINVAL, "a section name with a line break or NUL, or no key");
  for (int i = 0; i < count; ++i) {
    const ConfigSetting& s = settings[i];
    if (s.key.empty() || !SafeText(s.key) || !SafeText(s.value))
      return NotWritten(error, EINVAL, "a key or value that is empty or holds a line break or NUL");
    // A longer line would be ignored whole at the next start.
    if (s.key.size() + 1 + s.value.size() > static_cast<std::size_t>(kIniLineMax))
      return NotWritten(error, EINVAL, "a line longer than %d characters", kIniLineMax);
  }
  char dir[4096];
  if (!FindDeployDir(dir, sizeof dir)) return NotWritten(error, ENOENT, "no deployment folder");
  const std::string path = std::string(dir) + "/kestrune.ini";
  // Named after the process: no other writer shares it, so a file of ours
  // there is a crash's leftover.
  const std::string tmpName = ".kestrune.ini.tmp." + std::to_string(static_cast<long>(getpid()));
  const std::string tmp = std::string(dir) + "/" + tmpName;

  // A file that is there but cannot be read as one is not replaced by a file
  // of one key.
  std::string text;
  bool present = false;
  int err = 0;
  if (!ReadOldFile(path, &text, &present, &err)) {
    if (err == ELOOP) return NotWritten(error, err, "it is a link (not followed)");
    return NotWritten(error, err, "the file there cannot be read as settings: %s", std::strerror(err));
  }
  const std::string section(sectionView);
  for (int i = 0; i < count; ++i) {
    std::string next;
    if (!SetKeyInText(text, present, section, std::string(settings[i].key), std::string(settings[i].value), &next))
      return NotWritten(error, errno, "%s", std::strerror(errno));
    text = std::move(next);
    present = true;
  }
  // The new file must be complete on disk before it replaces the old one, so
  // a full disk or a crash never leaves a damaged or empty configuration.
  // An ended run's temporary files would otherwise stay for good: each
  // run has its own name.
  platform::RemoveStaleTemporaries(dir, "kestrune.ini");
  // The new file keeps the old one's permissions; a file its user may not
  // write stays as it is.
  platform::TemporaryFault fault;
  FILE* outFile = platform::OpenTemporary(tmp.c_str(), path.c_str(), &fault);
  if (!outFile && fault.inTheWay)
    return NotWritten(error, EEXIST, "its temporary file %s is %s (refused)", tmpName.c_str(), fault.inTheWay);
  if (!outFile && fault.targetDenied) return NotWritten(error, errno, "%s", std::strerror(errno));
  if (!outFile) return NotWritten(error, errno, "%s: %s", tmpName.c_str(), std::strerror(errno));
  bool ok = true;
  if (!text.empty() && platform::FileWrite(outFile, text.data(), text.size()) != static_cast<long>(text.size())) {
    ok = false;
    err = errno;
  }
  int commitErr = 0;
  // The settings file read at start is the one the options write back to.
  platform::NoteProcessUpdate(path.c_str());
  const int done = platform::CommitTemporary(outFile, ok, tmp.c_str(), path.c_str(), &commitErr);
  if (done == platform::kReplaced) return kConfigWritten;
  if (!ok) commitErr = err;
  if (commitErr == 0) commitErr = EIO;
  if (done == platform::kReplacedNotDurable) {
    std::fprintf(stderr, "PC_Config: kestrune.ini written, but not made durable: %s: %s\n", dir,
                 std::strerror(commitErr));
    if (error) *error = commitErr;
    return kConfigWrittenNotDurable;
  }
  return NotWritten(error, commitErr, "%s: %s", tmpName.c_str(), std::strerror(commitErr));
}

int PC_ConfigWriteKeyView(std::string_view section, std::string_view key, std::string_view value, int* error) {
  const ConfigSetting setting{key, value};
  return PC_ConfigWriteKeys(section, &setting, 1, error);
}

int PC_ConfigWriteKey(const char* section, const char* key, const char* value, int* error) {
  if (!key || !value) {
    if (error) *error = EINVAL;
    return kConfigNotWritten;
  }
  return PC_ConfigWriteKeyView(section ? section : "", key, value, error);
}

}  // namespace KS_EDITION_NS
