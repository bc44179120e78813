#include "host/start/config_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/platform/file_ops.h"
#include "host/start/config.h"
#include "host/start/deploy_dir.h"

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

// The whole of kestrune.ini through the file table; false when it is there
// but cannot be read as one (a FIFO, a device, one past the reader's limit,
// a read error). *present is false when there is no file.
bool ReadOldFile(const std::string& path, std::string* text, bool* present) {
  *present = false;
  FILE* in = platform::FileOpen(path.c_str(), platform::FileMode::Read);
  if (!in) return errno == ENOENT;
  *present = true;
  struct stat st;
  bool ok = fstat(fileno(in), &st) == 0 && st.st_size <= kIniMaxBytes;
  char buffer[8192];
  long n = 0;
  while (ok && (n = platform::FileRead(in, buffer, sizeof buffer)) > 0) {
    text->append(buffer, static_cast<std::size_t>(n));
    ok = static_cast<std::int64_t>(text->size()) <= kIniMaxBytes;  // it may have grown meanwhile
  }
  if (n < 0) ok = false;
  if (platform::FileClose(in) != 0) ok = false;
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
  // A file that is there but cannot be read as one is not replaced by a file
  // of one key.
  std::string old;
  bool present = false;
  if (!ReadOldFile(path, &old, &present)) return 0;
  // The old lines are walked twice, from memory, by the reader's own rules.
  auto walk = [&](auto&& visit) {
    if (old.empty()) return true;
    FILE* lines = fmemopen(old.data(), old.size(), "r");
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
  if (!scanned) return 0;

  Out out;
  const std::string header = section.empty() ? std::string() : "\n[" + section + "]\n";
  if (!present) {
    out.Put(header);
    out.Put(KeyLine(key, value, nullptr));
  } else {
    bool written = false, inside = false;
    const bool copied = walk([&](IniLineReader& line) {
      const bool carries = !line.TooLong();
      if (keyFound) {
        const char* comment = nullptr;
        if (carries && !written && !PC_IniSectionName(line.text(), name) &&
            PC_IniLineHasKey(line.text(), key.c_str(), &comment)) {
          out.Put(KeyLine(key, value, comment));
          written = true;
          return;
        }
      } else if (sectionFound && carries && PC_IniSectionName(line.text(), name)) {
        if (inside && !written) {
          out.StartOwnLine();
          out.Put(KeyLine(key, value, nullptr));
          written = true;
        }
        inside = strcasecmp(name, wanted.c_str()) == 0;
      }
      out.PutBytes(line.text(), line.size());
    });
    if (!copied) return 0;
    if (!keyFound && sectionFound && inside && !written) {
      out.StartOwnLine();
      out.Put(KeyLine(key, value, nullptr));
    } else if (!keyFound && !sectionFound) {
      out.StartOwnLine();
      out.Put(header);
      out.Put(KeyLine(key, value, nullptr));
    }
  }
  // The new file must be complete on disk before it replaces the old one, so
  // a full disk or a crash never leaves a damaged or empty configuration.
  FILE* outFile = platform::FileOpen(tmp.c_str(), platform::FileMode::Write);
  if (!outFile) return 0;
  const bool ok = out.text.empty() ||
                  platform::FileWrite(outFile, out.text.data(), out.text.size()) == static_cast<long>(out.text.size());
  int err = 0;
  return platform::CommitTemporary(outFile, ok, tmp.c_str(), path.c_str(), &err) == 0 ? 1 : 0;
}

int PC_ConfigWriteKey(const char* section, const char* key, const char* value) {
  if (!key || !value) return 0;
  return PC_ConfigWriteKeyView(section ? section : "", key, value);
}

}  // namespace KS_EDITION_NS
