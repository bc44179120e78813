#include "host/start/config_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>

#include "host/platform/platform.h"
#include "host/start/config.h"
#include "host/start/deploy_dir.h"

namespace KS_EDITION_NS {

namespace {

// A CR, LF or NUL would let a value start a line of its own, which the next
// start would read as another setting.
bool SafeText(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

// Output with every write checked; the first failure sticks.
struct Out {
  FILE* f;
  bool ok = true;
  bool lastHadBreak = true;
  void Put(const char* s) { PutBytes(s, strlen(s)); }
  void PutBytes(const char* s, std::size_t n) {
    if (n == 0) return;
    if (fwrite(s, 1, n, f) != n) ok = false;
    lastHadBreak = s[n - 1] == '\n';
  }
  void StartOwnLine() {
    if (!lastHadBreak) Put("\n");
  }
};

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

}  // namespace

int PC_ConfigWriteKeyView(std::string_view sectionView, std::string_view keyView, std::string_view valueView) {
  if (keyView.empty() || !SafeText(sectionView) || !SafeText(keyView) || !SafeText(valueView)) return 0;
  // A longer line would be ignored whole at the next start.
  if (keyView.size() + 1 + valueView.size() > static_cast<std::size_t>(kIniLineMax)) return 0;
  const std::string section(sectionView), key(keyView), value(valueView);
  char dir[4096];
  if (!FindDeployDir(dir, sizeof dir)) return 0;
  const std::string path = std::string(dir) + "/kestrune.ini";
  const std::string tmp = std::string(dir) + "/kestrune.ini.tmp";

  char name[128];
  std::string wanted = section.substr(0, 127);
  bool keyFound = false, sectionFound = false;
  // A file that is there but cannot be read as one (a FIFO, a device, one
  // past the reader's limit) is not replaced by a file of one key.
  std::int64_t size = 0;
  FILE* in = platform::OpenInputFile(path.c_str(), platform::InputKind::RegularFile, &size);
  if (!in && errno != ENOENT) return 0;
  if (in && size > kIniMaxBytes) {
    fclose(in);
    return 0;
  }
  if (in) {
    // Lines too long for the reader carry nothing for the writer either: they
    // are copied as they are.
    IniLineReader line(in);
    while (line.Next()) {
      if (line.TooLong()) continue;
      if (PC_IniSectionName(line.text(), name)) {
        if (!wanted.empty() && strcasecmp(name, wanted.c_str()) == 0) sectionFound = true;
      } else if (PC_IniLineHasKey(line.text(), key.c_str(), nullptr)) {
        keyFound = true;
      }
    }
    if (ferror(in) || fseeko(in, 0, SEEK_SET) != 0) {
      fclose(in);
      return 0;
    }
  }

  FILE* outFile = fopen(tmp.c_str(), "w");
  if (!outFile) {
    if (in) fclose(in);
    return 0;
  }
  Out out{outFile};
  const std::string header = section.empty() ? std::string() : "\n[" + section + "]\n";
  if (!in) {
    out.Put(header.empty() ? "" : header.c_str());
    out.Put(KeyLine(key, value, nullptr).c_str());
  } else {
    bool written = false, inside = false;
    IniLineReader line(in);
    while (line.Next()) {
      const bool carries = !line.TooLong();
      if (keyFound) {
        const char* comment = nullptr;
        if (carries && !written && !PC_IniSectionName(line.text(), name) &&
            PC_IniLineHasKey(line.text(), key.c_str(), &comment)) {
          out.Put(KeyLine(key, value, comment).c_str());
          written = true;
          continue;
        }
      } else if (sectionFound && carries && PC_IniSectionName(line.text(), name)) {
        if (inside && !written) {
          out.StartOwnLine();
          out.Put(KeyLine(key, value, nullptr).c_str());
          written = true;
        }
        inside = strcasecmp(name, wanted.c_str()) == 0;
      }
      out.PutBytes(line.text(), line.size());
    }
    if (ferror(in)) out.ok = false;
    fclose(in);
    if (!keyFound && sectionFound && inside && !written) {
      out.StartOwnLine();
      out.Put(KeyLine(key, value, nullptr).c_str());
    } else if (!keyFound && !sectionFound) {
      out.StartOwnLine();
      out.Put(header.c_str());
      out.Put(KeyLine(key, value, nullptr).c_str());
    }
  }
  // The new file must be complete on disk before it replaces the old one, so
  // a full disk or a crash never leaves a damaged or empty configuration.
  if (fflush(outFile) != 0 || platform::SyncFd(fileno(outFile)) != 0) out.ok = false;
  if (fclose(outFile) != 0) out.ok = false;
  int err = 0;
  if (!out.ok || platform::DurableReplace(tmp.c_str(), path.c_str(), &err) != 0) {
    unlink(tmp.c_str());
    return 0;
  }
  return 1;
}

int PC_ConfigWriteKey(const char* section, const char* key, const char* value) {
  if (!key || !value) return 0;
  return PC_ConfigWriteKeyView(section ? section : "", key, value);
}

}  // namespace KS_EDITION_NS
